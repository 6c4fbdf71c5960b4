#include <functional>

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/colour.h"
#include "commands/dispatch.h"
#include "commands/session_commands.h"
#include "effects/colour.h"
#include "effects/colour_commands.h"
#include "support/test_support.h"

namespace {

TFastDIB OnePixel(TPixel24 p) { return Flat(1, 1, p); }

// Every byte a scrambled value, padding included.
TFastDIB Busy(int w, int h, std::uint32_t seed = 7) {
    TFastDIB d(w, h);
    for (int i = 0; i < d.ImageBytes(); ++i) {
        // Unsigned arithmetic wraps modulo 2^32, so the same seed gives the same bytes on each
        // run. The shift drops the low bits, which repeat soonest in a generator of this kind.
        seed = seed * 1103515245u + 12345u;
        d.Bits()[i] = static_cast<std::uint8_t>(seed >> 23);
    }
    return d;
}

// Stricter than a pixel comparison, because row padding counts too. The sizes are compared first
// and && stops on a mismatch, so memcmp runs only when both buffers have the same layout.
bool SameBytes(const TFastDIB& a, const TFastDIB& b) {
    return a.Width() == b.Width() && a.Height() == b.Height() &&
           std::memcmp(a.Bits(), b.Bits(), static_cast<std::size_t>(a.ImageBytes())) == 0;
}

struct PixelCase {
    const char* what;
    TPixel24 in, out;
};

void ExpectCases(void (*effect)(TFastDIB&), const std::vector<PixelCase>& cases) {
    for (const auto& c : cases) {
        TFastDIB pic = OnePixel(c.in);
        effect(pic);
        EXPECT_EQ(pic.PixelAt(0, 0), c.out) << c.what;
    }
}

// Applies `perPixel` to every pixel of a copy, one at a time.
template <class F>
TFastDIB PixelByPixel(const TFastDIB& src, F perPixel) {
    TFastDIB out = src;
    for (int y = 0; y < out.Height(); ++y)
        for (int x = 0; x < out.Width(); ++x) out.PutPixel(y, x, perPixel(out.PixelAt(y, x)));
    return out;
}

}  // namespace

TEST(Brighten, GivenValuesAndHalvesToEven) {
    // Each channel gains a twentieth of itself, with ties going to the even number: 30 / 20 = 1.5
    // adds 2, 50 / 20 = 2.5 also adds 2, and 10 / 20 = 0.5 adds nothing. White would reach 255 +
    // 13 = 268 without the cap.
    ExpectCases(Brighten, {
                              {"mixed", MakePixel(10, 30, 243), MakePixel(10, 32, 255)},
                              {"black", MakePixel(0, 0, 0), MakePixel(0, 0, 0)},
                              {"halves", MakePixel(50, 70, 242), MakePixel(52, 74, 254)},
                              {"white", MakePixel(255, 255, 255), MakePixel(255, 255, 255)},
                          });
}

TEST(Brighten, EveryValueFollowsTheIntegerRule) {
    // v / 20 rounded half to even, in integers.
    TFastDIB pic(256, 1);
    // Green runs against red and blue, so one row of 256 pixels covers all byte values in each
    // channel and also shows up a mix-up between green and the other two.
    for (int v = 0; v < 256; ++v) pic.PutPixel(0, v, MakePixel(v, 255 - v, v));
    Brighten(pic);
    auto rule = [](int v) {
        int q = v / 20;
        const int rem = v % 20;
        // Exactly on the half, only an odd quotient goes up: v = 70 has q = 3 and rem = 10 and
        // gives 74, while v = 50 keeps q = 2 and gives 52.
        if (rem > 10 || (rem == 10 && q % 2 == 1)) ++q;
        return std::min(255, v + q);
    };
    for (int v = 0; v < 256; ++v) {
        EXPECT_EQ(pic.PixelAt(0, v), MakePixel(rule(v), rule(255 - v), rule(v))) << v;
    }
}

TEST(Lighten, UsesTheDocumentTable) {
    const auto table = BuildLightenTable();
    const std::pair<int, int> points[] = {{0, 0},     {1, 2},     {2, 4},     {3, 6},
                                          {4, 7},     {5, 9},     {64, 79},   {128, 142},
                                          {192, 200}, {254, 254}, {255, 255}};
    for (auto [i, v] : points) EXPECT_EQ(table[static_cast<std::size_t>(i)], v) << i;
    // No entry may lie below its index, so the table never darkens a channel. The points above
    // cannot show that for the values between them.
    for (int i = 0; i < 256; ++i) EXPECT_GE(table[static_cast<std::size_t>(i)], i) << i;

    TFastDIB pic = OnePixel(MakePixel(0, 128, 255));
    Lighten(pic, table);
    EXPECT_EQ(pic.PixelAt(0, 0), MakePixel(0, 142, 255));
}

TEST(Negative, InvertsEveryByteAndTwiceGivesThePictureBack) {
    const TFastDIB start = Busy(17, 13);  // 51 bytes of pixels, 1 byte of padding a row
    TFastDIB pic = start;
    Negative(pic);
    // ImageBytes includes the padding, so this covers 52 * 13 = 676 bytes. The padding has to be
    // inverted like the pixels, and the second call has to restore it for SameBytes to hold.
    for (int i = 0; i < pic.ImageBytes(); ++i)
        ASSERT_EQ(pic.Bits()[i], 255 - start.Bits()[i]) << "byte " << i;
    Negative(pic);
    EXPECT_TRUE(SameBytes(pic, start));
}

TEST(GrayScale, WeightsAddUpTo256) {
    // The weights are 77, 151 and 28 out of 256, and the fraction is dropped: red gives 77 * 255 /
    // 256 = 76.7, so 76. White stays at 255 only because the weights add up to 256; with a sum of
    // 255 it would fall to 254.
    ExpectCases(GrayScale, {
                               {"red", MakePixel(255, 0, 0), MakePixel(76, 76, 76)},
                               {"green", MakePixel(0, 255, 0), MakePixel(150, 150, 150)},
                               {"blue", MakePixel(0, 0, 255), MakePixel(27, 27, 27)},
                               {"white", MakePixel(255, 255, 255), MakePixel(255, 255, 255)},
                           });
}

// Each output channel is the tint's channel times the brightest input channel, divided by 255, so
// the input's own hue is lost. The first case has 200 as its brightest channel and ends as red 200
// with nothing in green and blue.
TEST(TintWith, HueOfTheTintAtTheBrightestChannel) {
    const struct {
        const char* what;
        TPixel24 tint, in, out;
    } cases[] = {
        {"red tint", MakePixel(255, 0, 0), MakePixel(10, 200, 50), MakePixel(200, 0, 0)},
        {"black stays", MakePixel(255, 0, 0), MakePixel(0, 0, 0), MakePixel(0, 0, 0)},
        {"white takes the tint", MakePixel(40, 90, 170), MakePixel(255, 255, 255), MakePixel(40, 90, 170)},
        // 100 * 128 / 255 = 50.2, 50 * 128 / 255 = 25.1, 3 * 128 / 255 = 1.506
        {"rounds to nearest", MakePixel(100, 50, 3), MakePixel(0, 128, 7), MakePixel(50, 25, 2)},
    };
    for (const auto& c : cases) {
        TFastDIB pic = OnePixel(c.in);
        TintWith(pic, c.tint.r, c.tint.g, c.tint.b);
        EXPECT_EQ(pic.PixelAt(0, 0), c.out) << c.what;
    }
}

// The pixel acts as a 24-bit number with red in the low byte and blue in the high byte, rotated
// left. By 1 bit, red 128 moves from bit 7 to bit 8 and becomes green 1, while blue 128 leaves bit
// 23 and comes back at bit 0 as red 1. A count of 25 acts as 1; 0 and the negative count leave the
// pixel alone.
TEST(ColorRotate, RotatesWithin24Bits) {
    const struct {
        int bits;
        TPixel24 in, out;
    } cases[] = {
        {8, MakePixel(255, 0, 0), MakePixel(0, 255, 0)},
        {8, MakePixel(0, 0, 255), MakePixel(255, 0, 0)},
        {8, MakePixel(1, 2, 3), MakePixel(3, 1, 2)},
        {1, MakePixel(128, 0, 0), MakePixel(0, 1, 0)},
        {1, MakePixel(0, 0, 128), MakePixel(1, 0, 0)},
        {16, MakePixel(1, 2, 3), MakePixel(2, 3, 1)},
        {24, MakePixel(1, 2, 3), MakePixel(1, 2, 3)},
        {25, MakePixel(128, 0, 0), MakePixel(0, 1, 0)},
        {0, MakePixel(1, 2, 3), MakePixel(1, 2, 3)},
        {-5, MakePixel(1, 2, 3), MakePixel(1, 2, 3)},
    };
    for (const auto& c : cases) {
        TFastDIB pic = OnePixel(c.in);
        ColorRotate(pic, c.bits);
        EXPECT_EQ(pic.PixelAt(0, 0), c.out) << "bits " << c.bits;
    }
}

// A pixel changes only if all three channels are in range, ends included. For 10, 20, 30 at
// tolerance 25 the ranges are 0 to 35, 0 to 45 and 5 to 55, so blue 5 is taken and blue 4 is not.
// The clamp matters at 250 + 10 = 260, which would wrap to 4 in a byte and shut out 255.
TEST(ExchangeColor, ToleranceBoundsAreClampedPerChannel) {
    const struct {
        const char* what;
        TColor from;
        int tolerance;
        TPixel24 in;
        bool changed;
    } cases[] = {
        {"exact at 0", RGBColour(10, 20, 30), 0, MakePixel(10, 20, 30), true},
        {"off by one at 0", RGBColour(10, 20, 30), 0, MakePixel(10, 20, 31), false},
        {"upper corner at 25", RGBColour(10, 20, 30), 25, MakePixel(35, 45, 55), true},
        {"red too high at 25", RGBColour(10, 20, 30), 25, MakePixel(36, 20, 30), false},
        {"lower bound clamped to 0", RGBColour(10, 20, 30), 25, MakePixel(0, 0, 5), true},
        {"blue too low", RGBColour(10, 20, 30), 25, MakePixel(10, 20, 4), false},
        {"upper bound clamped to 255", RGBColour(250, 5, 128), 10, MakePixel(255, 0, 138), true},
        {"green too high", RGBColour(250, 5, 128), 10, MakePixel(255, 16, 128), false},
        {"255 takes everything", RGBColour(10, 20, 30), 255, MakePixel(255, 255, 0), true},
        {"65535 takes everything", RGBColour(200, 20, 30), 65535, MakePixel(0, 255, 0), true},
    };
    const TColor to = RGBColour(1, 2, 3);
    for (const auto& c : cases) {
        TFastDIB pic = OnePixel(c.in);
        ExchangeColor(pic, c.from, to, static_cast<std::uint16_t>(c.tolerance));
        EXPECT_EQ(pic.PixelAt(0, 0), c.changed ? PixelOf(to) : c.in) << c.what;
    }
}

TEST(EraseToBlack, KeepsTheSize) {
    TFastDIB pic = Busy(300, 200);
    EraseToBlack(pic);
    ASSERT_EQ(pic.Width(), 300);
    ASSERT_EQ(pic.Height(), 200);
    EXPECT_TRUE(SameImage(pic, Flat(300, 200, MakePixel(0, 0, 0))));
}

TEST(AddNoise, SequenceFromSeedZeroInMemoryOrder) {
    // Draws below 50 from seed 0: 0, 1, 43, 10, 13, 33, ... (blue, green, red
    // of pixel 0, then pixel 1, row 0 first); each minus 25.
    const int expected[18] = {75, 76, 118, 85, 88, 108, 90, 83, 93,
                              96, 79, 98,  78, 117, 77, 89, 120, 93};
    // A start of 100 keeps the noise, from -25 to 24, well away from the clamps, so each expected
    // byte is 75 plus its draw, as in 75 + 43 = 118.
    TFastDIB pic = Flat(3, 2, MakePixel(100, 100, 100));
    TRandom random;
    AddNoise(pic, 50, false, random);
    int i = 0;
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 9; ++x, ++i) EXPECT_EQ(pic.Row(y)[x], expected[i]) << "byte " << i;
    // The seed shows that there is one draw for each of the 18 channel bytes and none for the
    // padding at the end of a row, even after the last pixel.
    EXPECT_EQ(random.Seed(), 1580146294u);  // eighteen steps
}

TEST(AddNoise, SmallAmountsAndClamping) {
    const TFastDIB start = Busy(17, 13);
    {
        TFastDIB pic = start;
        TRandom random;
        // Amount 1 can only draw 0, and its half in integers is 0 as well, so nothing is added.
        AddNoise(pic, 1, false, random);
        EXPECT_TRUE(SameBytes(pic, start)) << "amount 1";
    }
    {
        TFastDIB pic = start;
        TRandom random;
        // Amount 2 draws 0 or 1 and takes 1 away, so a byte stays or drops by one, and a byte at 0
        // is held there by the clamp. Since no change is allowed too, sawMinusOne proves that the
        // effect did something.
        AddNoise(pic, 2, false, random);
        bool sawMinusOne = false;
        for (int y = 0; y < 13; ++y)
            for (int x = 0; x < 51; ++x) {
                const int before = start.Row(y)[x], after = pic.Row(y)[x];
                const int d = after - before;
                EXPECT_TRUE(d == 0 || d == -1) << y << "," << x;
                sawMinusOne |= d == -1;
            }
        EXPECT_TRUE(sawMinusOne);
    }
    {
        TFastDIB black = Flat(40, 1, MakePixel(0, 0, 0));
        TFastDIB white = Flat(40, 1, MakePixel(255, 255, 255));
        // White continues the sequence where black left it. With clamping, black can show only
        // positive noise and white only negative, so each picture needs its own flag.
        TRandom random;
        AddNoise(black, 255, false, random);
        AddNoise(white, 255, false, random);
        bool changedBlack = false, changedWhite = false;
        for (int x = 0; x < 120; ++x) {
            changedBlack |= black.Row(0)[x] != 0;
            changedWhite |= white.Row(0)[x] != 255;
        }
        EXPECT_TRUE(changedBlack && changedWhite);  // clamped, not wrapped: no UB either way
    }
}

TEST(AddNoise, MonoAddsOneDrawToAllChannels) {
    TFastDIB pic = Flat(4, 1, MakePixel(100, 100, 100));
    TRandom random;
    AddNoise(pic, 50, true, random);
    const int draws[4] = {0, 1, 43, 10};
    for (int x = 0; x < 4; ++x) EXPECT_EQ(pic.PixelAt(0, x), MakePixel(75 + draws[x], 75 + draws[x], 75 + draws[x]));
    // Each Below call moves the seed one step whatever its limit, so Below(2) can count the four
    // steps that the effect made with a limit of 50.
    EXPECT_EQ(random.Seed(), [] { TRandom r; for (int i = 0; i < 4; ++i) r.Below(2); return r.Seed(); }());
}

TEST(ColourEffects, LargePictureMatchesPixelByPixel) {
    // Rows are split across threads; the result must be that of one pixel at
    // a time.
    const TFastDIB start = Busy(257, 131, 99);
    {
        TFastDIB pic = start;
        GrayScale(pic);
        EXPECT_TRUE(SameImage(pic, PixelByPixel(start, [](TPixel24 p) {
            const auto g = static_cast<std::uint8_t>((77 * p.r + 151 * p.g + 28 * p.b) >> 8);
            return TPixel24{g, g, g};
        })));
    }
    {
        TFastDIB pic = start;
        ColorRotate(pic, 8);
        EXPECT_TRUE(SameImage(pic, PixelByPixel(start, [](TPixel24 p) { return MakePixel(p.b, p.r, p.g); })));
    }
    {
        TFastDIB pic = start;
        ExchangeColor(pic, RGBColour(128, 128, 128), RGBColour(1, 2, 3), 60);
        EXPECT_TRUE(SameImage(pic, PixelByPixel(start, [](TPixel24 p) {
            // The bounds are 128 - 60 and 128 + 60, both included, so no clamping takes part in
            // this comparison.
            auto near = [](int v) { return v >= 68 && v <= 188; };
            return near(p.r) && near(p.g) && near(p.b) ? MakePixel(1, 2, 3) : p;
        })));
    }
    {
        TFastDIB pic = start;
        TintWith(pic, 255, 255, 255);  // white tint: every channel the brightest
        EXPECT_TRUE(SameImage(pic, PixelByPixel(start, [](TPixel24 p) {
            const auto m = std::max({p.r, p.g, p.b});
            return TPixel24{m, m, m};
        })));
    }
}

// --- The routines through the document ------------------------------------

namespace {

// Gives each test its own host and Session, an empty undo history and a gradient already sent to
// the display. host must stay declared before doc, because members are built in declaration order
// and doc is built from host.
struct DocFixture : ::testing::Test {
    ScriptedHost host;
    Session doc{host};
    void SetUp() override {
        doc.WorkImage = Gradient(17, 13);
        doc.RefreshDisplay(doc.WorkImage);
    }
};

}  // namespace

TEST_F(DocFixture, FullCycleRoutinesTakeOneSnapshotWithTheBusyCursor) {
    const struct {
        const char* what;
        bool (*routine)(WorkingDocument&);
        void (*effect)(TFastDIB&);
    } cases[] = {
        {"Brighten", BrightenRoutine, Brighten},
        {"GrayScale", GrayScaleRoutine, GrayScale},
    };
    for (const auto& c : cases) {
        const TFastDIB start = doc.WorkImage;
        // The cases share one document, so earlier cursor calls are cleared and snapshots are
        // counted from this point. That keeps the cases independent of their order.
        host.busyCalls.clear();
        const int snapshots = doc.Undo.UndoCount();
        ASSERT_TRUE(c.routine(doc)) << c.what;
        TFastDIB expected = start;
        c.effect(expected);
        EXPECT_TRUE(SameImage(doc.WorkImage, expected)) << c.what;
        EXPECT_TRUE(SameImage(doc.Display, doc.WorkImage)) << c.what;
        EXPECT_EQ(doc.Undo.UndoCount(), snapshots + 1) << c.what;
        EXPECT_EQ(host.busyCalls, (std::vector<bool>{true, false})) << c.what;
        // Undo has to bring back the picture from before the effect, which proves that the
        // snapshot was taken first.
        doc.UndoCommand();
        EXPECT_TRUE(SameImage(doc.WorkImage, start)) << c.what;
    }
}

TEST_F(DocFixture, LightenRoutineUsesTheDocumentTable) {
    doc.WorkImage = OnePixel(MakePixel(0, 128, 255));
    ASSERT_TRUE(LightenRoutine(doc));
    EXPECT_EQ(doc.WorkImage.PixelAt(0, 0), MakePixel(0, 142, 255));
    EXPECT_EQ(doc.Undo.UndoCount(), 1);
}

TEST_F(DocFixture, NegativeAndEraseToBlackShowNoBusyCursor) {
    const TFastDIB start = doc.WorkImage;
    ASSERT_TRUE(NegativeRoutine(doc));
    EXPECT_TRUE(host.busyCalls.empty());
    EXPECT_EQ(doc.Undo.UndoCount(), 1);
    // The gradient starts at 10, 20, 30 in this corner, and 255 minus each gives these values.
    EXPECT_EQ(doc.WorkImage.PixelAt(0, 0), MakePixel(245, 235, 225));
    EXPECT_TRUE(SameImage(doc.Display, doc.WorkImage));

    ASSERT_TRUE(ErasetoBlackRoutine(doc));
    EXPECT_TRUE(host.busyCalls.empty());
    EXPECT_EQ(doc.Undo.UndoCount(), 2);
    EXPECT_TRUE(SameImage(doc.WorkImage, Flat(17, 13, MakePixel(0, 0, 0))));
    EXPECT_TRUE(SameImage(doc.Display, doc.WorkImage));

    doc.UndoCommand();
    doc.UndoCommand();
    EXPECT_TRUE(SameImage(doc.WorkImage, start));
}

TEST_F(DocFixture, TintCancelChangesNothing) {
    const TFastDIB start = doc.WorkImage;
    const TColor before = doc.TintColour;
    // An empty answer stands for Cancel. The routine must then return false without a snapshot, a
    // busy cursor or a new stored colour.
    host.colourAnswers.push_back(std::nullopt);
    EXPECT_FALSE(TintRoutine(doc));
    EXPECT_TRUE(SameBytes(doc.WorkImage, start));
    EXPECT_EQ(doc.Undo.UndoCount(), 0);
    EXPECT_TRUE(host.busyCalls.empty());
    EXPECT_EQ(doc.TintColour, before);
}

TEST_F(DocFixture, TintKeepsTheColourLastChosen) {
    doc.WorkImage = Flat(2, 1, MakePixel(10, 200, 50));
    host.colourAnswers.push_back(RGBColour(255, 0, 0));
    ASSERT_TRUE(TintRoutine(doc));
    EXPECT_EQ(doc.WorkImage.PixelAt(0, 1), MakePixel(200, 0, 0));
    EXPECT_EQ(doc.Undo.UndoCount(), 1);
    EXPECT_EQ(TintLogSuffix(doc), ", Color R: 255 G: 0 B: 0");

    // The dialog opens on the last colour; Cancel keeps it.
    host.colourAnswers.push_back(std::nullopt);
    EXPECT_FALSE(TintRoutine(doc));
    // colourInitials records the colour each dialog opened with: black at first, then the red
    // chosen in the first call. The size is asserted because the next lines index into it.
    ASSERT_EQ(host.colourInitials.size(), 2u);
    EXPECT_EQ(host.colourInitials[0], RGBColour(0, 0, 0));
    EXPECT_EQ(host.colourInitials[1], RGBColour(255, 0, 0));
    EXPECT_EQ(doc.TintColour, RGBColour(255, 0, 0));
    EXPECT_EQ(doc.Undo.UndoCount(), 1);
}

TEST_F(DocFixture, ColorRotateTakesItsStoredBits) {
    doc.WorkImage = OnePixel(MakePixel(128, 0, 0));
    doc.Params.EffectVals[30] = 1;
    ASSERT_TRUE(CallEffectRoutine(doc, kEffectColorRotate));
    EXPECT_EQ(doc.WorkImage.PixelAt(0, 0), MakePixel(0, 1, 0));
    doc.Params.EffectVals[30] = -8;  // changes nothing, still one undo step
    ASSERT_TRUE(CallEffectRoutine(doc, kEffectColorRotate));
    EXPECT_EQ(doc.WorkImage.PixelAt(0, 0), MakePixel(0, 1, 0));
    EXPECT_EQ(doc.Undo.UndoCount(), 2);
}

TEST_F(DocFixture, ExchangeColorUsesPenBrushAndTheLow16Bits) {
    const struct {
        std::int32_t stored;
        bool nearChanged;
    } cases[] = {{25, true}, {0, false}, {65536 + 25, true}, {65536, false}};
    for (const auto& c : cases) {
        doc.WorkImage = Flat(2, 1, MakePixel(10, 20, 30));
        doc.WorkImage.PutPixel(0, 1, MakePixel(35, 45, 55));
        doc.PenColor = RGBColour(10, 20, 30);
        doc.BrushColor = RGBColour(200, 100, 0);
        doc.Params.EffectVals[37] = c.stored;
        ASSERT_TRUE(CallEffectRoutine(doc, kEffectExchangeColor));
        EXPECT_EQ(doc.WorkImage.PixelAt(0, 0), MakePixel(200, 100, 0)) << c.stored;
        EXPECT_EQ(doc.WorkImage.PixelAt(0, 1), c.nearChanged ? MakePixel(200, 100, 0) : MakePixel(35, 45, 55))
            << c.stored;
    }
}

TEST_F(DocFixture, ColorNoiseTakesTheLow8BitsAndContinuesTheSequence) {
    // 300 acts as 44: draws below 44 from seed 0 are 0, 1, 37, 8, 12, 29, ...
    doc.WorkImage = Flat(3, 1, MakePixel(100, 100, 100));
    doc.Params.EffectVals[25] = 300;
    ASSERT_TRUE(CallEffectRoutine(doc, kEffectColorNoise));
    const int expected[9] = {78, 79, 115, 86, 90, 107, 92, 85, 94};
    for (int i = 0; i < 9; ++i) EXPECT_EQ(doc.WorkImage.Row(0)[i], expected[i]) << i;
    EXPECT_EQ(host.busyCalls, (std::vector<bool>{true, false}));

    // 256 acts as 0: nothing changes, but three draws a pixel still happen.
    const TFastDIB before = doc.WorkImage;
    TRandom reference;
    reference.SetSeed(doc.Random.Seed());
    for (int i = 0; i < 9; ++i) reference.Below(0);
    doc.Params.EffectVals[25] = 256;
    ASSERT_TRUE(CallEffectRoutine(doc, kEffectColorNoise));
    EXPECT_TRUE(SameBytes(doc.WorkImage, before));
    EXPECT_EQ(doc.Random.Seed(), reference.Seed());
    EXPECT_EQ(doc.Undo.UndoCount(), 2);
}
