#include <gtest/gtest.h>

#include "document/undo_ring.h"
#include "document/working_document.h"
#include "support/test_support.h"

namespace {
TFastDIB Marked(int v, int w = 3, int h = 3) { return Flat(w, h, MakePixel(v, v, v)); }
int Mark(const TFastDIB& d) { return d.PixelAt(0, 0).r; }
}  // namespace

TEST(UndoRing, ThreeSlotsFourChangesThreeUndos) {
    UndoRing ring(3);
    TFastDIB work = Marked(0);
    for (int change = 1; change <= 4; ++change) {
        ring.PushSnapshot(work);
        work = Marked(change);
    }
    EXPECT_TRUE(ring.UndoFull());
    EXPECT_EQ(ring.UndoCount(), 3);
    for (int expected : {3, 2, 1}) {
        ASSERT_TRUE(ring.RestoreSnapshot(work));
        EXPECT_EQ(Mark(work), expected);
    }
    EXPECT_TRUE(ring.UndoEmpty());
    EXPECT_FALSE(ring.RestoreSnapshot(work));  // a fourth undo does nothing
    EXPECT_EQ(Mark(work), 1);
}

TEST(UndoRing, SlotsFollowTheRingOrder) {
    UndoRing ring(3);
    TFastDIB work = Marked(0);
    ring.PushSnapshot(work);
    ring.PushSnapshot(work);
    ring.PushSnapshot(work);
    EXPECT_EQ(ring.Order(), (std::vector<int>{0, 1, 2}));
    ring.PushSnapshot(work);  // full: the oldest slot is reused as the newest
    EXPECT_EQ(ring.Order(), (std::vector<int>{1, 2, 0}));
    ring.RestoreSnapshot(work);
    EXPECT_FALSE(ring.UndoFull());
    EXPECT_EQ(ring.Order(), (std::vector<int>{1, 2}));
    ring.PushSnapshot(Marked(77));  // appends in the slot just freed
    EXPECT_EQ(ring.Order(), (std::vector<int>{1, 2, 0}));
    ring.RestoreSnapshot(work);
    EXPECT_EQ(Mark(work), 77);
}

TEST(UndoRing, OneSlotRingKeepsTheNewest) {
    UndoRing ring(1);
    TFastDIB work;
    ring.PushSnapshot(Marked(5));
    ring.PushSnapshot(Marked(6));
    EXPECT_EQ(ring.Order(), (std::vector<int>{0}));
    ASSERT_TRUE(ring.RestoreSnapshot(work));
    EXPECT_EQ(Mark(work), 6);
    EXPECT_FALSE(ring.RestoreSnapshot(work));
}

TEST(UndoRing, RestoresSizeAndEveryPixelOfAPaddedPicture) {
    UndoRing ring;
    const TFastDIB before = Gradient(17, 13);
    ring.PushSnapshot(before);
    EXPECT_EQ(ring.BytesHeld(), 17u * 13u * 3u);  // packed, no padding kept
    TFastDIB work = Marked(1, 256, 256);
    ring.RestoreSnapshot(work);
    ASSERT_EQ(work.Width(), 17);
    ASSERT_EQ(work.Height(), 13);
    for (int y = 0; y < 13; ++y)
        for (int x = 0; x < 17; ++x) ASSERT_EQ(work.PixelAt(y, x), before.PixelAt(y, x));
    EXPECT_EQ(ring.BytesHeld(), 0u);
}

TEST(UndoRing, ResetDropsEverything) {
    UndoRing ring(15);
    ring.PushSnapshot(Marked(1));
    ring.Reset(0);  // below 1 is taken as 1
    EXPECT_EQ(ring.MaxUndo(), 1);
    EXPECT_TRUE(ring.UndoEmpty());
    TFastDIB work = Marked(9);
    EXPECT_FALSE(ring.RestoreSnapshot(work));
}

TEST(ChangeUndoQuantity, AsksConfirmsAndRebuilds) {
    ScriptedHost host;
    WorkingDocument doc(host);
    doc.BeginChange();
    doc.EndChange();
    host.textAnswers = {std::string("4")};
    host.confirmAnswers = {true};
    doc.ChangeUndoQuantity();
    ASSERT_EQ(host.prompts.size(), 1u);
    EXPECT_EQ(host.prompts[0], "Enter a New Maximum Undo: |15");
    ASSERT_EQ(host.confirms.size(), 1u);
    EXPECT_EQ(host.confirms[0],
              " This will clear current Undo buffers \rand reset all pointers.  Continue with \r          Undo modification?");
    EXPECT_EQ(doc.Undo.MaxUndo(), 4);
    EXPECT_TRUE(doc.Undo.UndoEmpty());
    EXPECT_FALSE(host.undoAvailable);
}

TEST(ChangeUndoQuantity, SameValueNoAndBadAnswersChangeNothing) {
    struct Case { const char* answer; bool confirm; int confirms; int errors; };
    const Case cases[] = {{"15", true, 0, 0}, {"7", false, 1, 0}, {"abc", true, 0, 1}, {"0", true, 0, 1}, {"-3", true, 0, 1}};
    for (const auto& c : cases) {
        ScriptedHost host;
        WorkingDocument doc(host);
        doc.PushSnapshot();
        host.textAnswers = {std::string(c.answer)};
        host.confirmAnswers = {c.confirm};
        doc.ChangeUndoQuantity();
        EXPECT_EQ(doc.Undo.MaxUndo(), 15) << c.answer;
        EXPECT_EQ(doc.Undo.UndoCount(), 1) << c.answer;
        EXPECT_EQ(static_cast<int>(host.confirms.size()), c.confirms) << c.answer;
        EXPECT_EQ(static_cast<int>(host.errors.size()), c.errors) << c.answer;
    }
}

// A slot keeps its memory after its snapshot is undone or overwritten, and
// the pictures that later reuse it (smaller, padded, then larger) come back
// exactly.
TEST(UndoRing, ReusedSlotsGiveBackExactPictures) {
    UndoRing ring(2);
    TFastDIB work;
    const TFastDIB big = Gradient(40, 30), small = Gradient(17, 13), bigger = Gradient(41, 33);
    ring.PushSnapshot(big);
    ASSERT_TRUE(ring.RestoreSnapshot(work));
    EXPECT_EQ(ring.BytesHeld(), 0u);
    const std::size_t kept = ring.BytesReserved();
    EXPECT_GE(kept, 40u * 30u * 3u);  // the undone snapshot's memory stays
    for (const TFastDIB* picture : {&small, &bigger, &big}) {
        ring.PushSnapshot(*picture);
        EXPECT_EQ(ring.BytesHeld(), 3u * picture->Width() * picture->Height());
        ASSERT_TRUE(ring.RestoreSnapshot(work));
        ASSERT_EQ(work.Width(), picture->Width());
        ASSERT_EQ(work.Height(), picture->Height());
        for (int y = 0; y < work.Height(); ++y)
            for (int x = 0; x < work.Width(); ++x) ASSERT_EQ(work.PixelAt(y, x), picture->PixelAt(y, x));
    }
    // Overwriting the oldest snapshot of a full ring reuses its slot.
    ring.PushSnapshot(Marked(1, 40, 30));
    ring.PushSnapshot(Marked(2, 40, 30));
    const std::size_t full = ring.BytesReserved();
    ring.PushSnapshot(Marked(3, 40, 30));
    EXPECT_EQ(ring.BytesReserved(), full);
    ASSERT_TRUE(ring.RestoreSnapshot(work));
    EXPECT_EQ(Mark(work), 3);
    ASSERT_TRUE(ring.RestoreSnapshot(work));
    EXPECT_EQ(Mark(work), 2);
}

// A slot whose memory is far larger than the next snapshot needs gives it
// back rather than keep a whole large picture for a small one.
TEST(UndoRing, ASmallSnapshotGivesBackALargeBlock) {
    UndoRing ring(1);
    TFastDIB work;
    ring.PushSnapshot(Marked(1, 2048, 1024));
    EXPECT_GE(ring.BytesReserved(), 2048u * 1024u * 3u);
    ring.PushSnapshot(Marked(2));
    EXPECT_LT(ring.BytesReserved(), 2048u * 1024u * 3u);
    ASSERT_TRUE(ring.RestoreSnapshot(work));
    EXPECT_EQ(Mark(work), 2);
    ring.Reset(1);
    EXPECT_EQ(ring.BytesReserved(), 0u);
}

// Snapshots of large pictures go into slot memory readied in the background
// while the ring fills; each comes back exactly, and a slot so readied holds
// exactly one snapshot's bytes.
TEST(UndoRing, LargeSnapshotsInReadiedSlotsComeBackExactly) {
    UndoRing ring(3);
    std::vector<TFastDIB> pictures;
    for (int v : {10, 20, 30}) pictures.push_back(Gradient(1400, 1000, v, 2 * v, 3 * v));
    for (const TFastDIB& p : pictures) ring.PushSnapshot(p);
    EXPECT_EQ(ring.BytesHeld(), 3u * 3u * 1400u * 1000u);
    EXPECT_LT(ring.BytesReserved(), 2 * ring.BytesHeld());
    TFastDIB work;
    for (int i = 2; i >= 0; --i) {
        ASSERT_TRUE(ring.RestoreSnapshot(work));
        ASSERT_EQ(work.Width(), 1400);
        EXPECT_TRUE(std::equal(work.Bits(), work.Bits() + work.ImageBytes(), pictures[static_cast<std::size_t>(i)].Bits())) << i;
    }
}

// The next slot is readied ahead only while that is asked for: the command
// line's last command readies nothing that no command would use.
TEST(UndoRing, ReadiesTheNextSlotOnlyWhenAsked) {
    const TFastDIB large = Gradient(1400, 1000);
    UndoRing ahead(3);
    ahead.PushSnapshot(large);
    EXPECT_TRUE(ahead.NextSlotReadying());
    UndoRing last(3);
    last.SetReadyAhead(false);
    last.PushSnapshot(large);
    EXPECT_FALSE(last.NextSlotReadying());
    EXPECT_LT(last.BytesReserved(), 2u * 3u * 1400u * 1000u);  // the one slot in use
    last.SetReadyAhead(true);
    last.PushSnapshot(large);
    EXPECT_TRUE(last.NextSlotReadying());
    TFastDIB work;
    ASSERT_TRUE(last.RestoreSnapshot(work));
    EXPECT_TRUE(SameImage(work, large));
}

// A snapshot that would take the ring past its memory budget gives up the
// oldest snapshots first; the newest ones stay, and so does the new one.
TEST(UndoRing, GivesUpTheOldestSnapshotsToStayWithinItsBudget) {
    // Slots reserve whole 2 MiB pages for large pictures: the budget is set
    // in what the slots really hold.
    UndoRing probe(1);
    probe.SetReadyAhead(false);
    probe.PushSnapshot(Marked(0, 1024, 1024));
    const std::size_t slot = probe.BytesReserved();
    ASSERT_GE(slot, 3u * 1024u * 1024u);

    UndoRing ring(15);
    ring.SetMemoryBudget(3 * slot + slot / 2);
    for (int v = 1; v <= 6; ++v) {
        ring.PushSnapshot(Marked(v, 1024, 1024));
        EXPECT_LE(ring.BytesReserved(), ring.MemoryBudget()) << v;
    }
    EXPECT_EQ(ring.UndoCount(), 3);
    TFastDIB work;
    for (int v = 6; v >= 4; --v) {
        ASSERT_TRUE(ring.RestoreSnapshot(work));
        EXPECT_EQ(Mark(work), v);
    }
    EXPECT_FALSE(ring.RestoreSnapshot(work));
    // A budget smaller than one snapshot still keeps the newest one.
    ring.SetMemoryBudget(slot / 2);
    ring.PushSnapshot(Marked(7, 1024, 1024));
    ring.PushSnapshot(Marked(8, 1024, 1024));
    EXPECT_EQ(ring.UndoCount(), 1);
    ASSERT_TRUE(ring.RestoreSnapshot(work));
    EXPECT_EQ(Mark(work), 8);
    // Small pictures are far within any budget: all fifteen are kept.
    UndoRing small(15);
    for (int v = 0; v < 20; ++v) small.PushSnapshot(Marked(v));
    EXPECT_EQ(small.UndoCount(), 15);
    EXPECT_EQ(small.MemoryBudget(), UndoRing::DefaultMemoryBudget());
    EXPECT_GT(UndoRing::DefaultMemoryBudget(), std::size_t{1} << 28);
}
