#include <cstdlib>
#include <cstring>
#include <functional>

#include <gtest/gtest.h>

#include "effects/effect_numbers.h"

#include "commands/dispatch.h"

#include "core/pixel_math.h"
#include "commands/session_commands.h"
#include "effects/geometry.h"
#include "effects/seamless.h"
#include "effects/geometry_commands.h"
#include "io/sizer_model.h"
#include "support/logged_document.h"
#include "support/refused_value.h"
#include "support/one_thread.h"
#include "support/test_support.h"

// --- SmoothResize -------------------------------------------------------------

TEST(SmoothResize, HalvingNeverReadsTheLastColumn) {
    // Column 254 red, column 255 green, everything else black.
    TFastDIB pic = Flat(256, 4, MakePixel(0, 0, 0));
    // The two marked columns tell the readers apart: red in the result means column 254 was
    // sampled, green would mean that column 255 was.
    for (int y = 0; y < 4; ++y) {
        pic.PutPixel(y, 254, MakePixel(255, 0, 0));
        pic.PutPixel(y, 255, MakePixel(0, 255, 0));
    }
    // The last argument picks the mode. With false the scale is new size / (old size - 1), here
    // 128 / 255; with true it is new size / old size.
    ASSERT_TRUE(SmoothResize(pic, 128, 4, false));
    ASSERT_EQ(pic.Width(), 128);
    // Column 127 samples 127 / (128 / 255) = 253.0078..., between 253 and 254.
    const float sx = static_cast<float>(128 / 255.0L);
    // The scale is narrowed to float before the division and the quotient is narrowed again. Keep
    // both casts: the weight below is the small fraction left after 253, so precision lost here
    // can show in it.
    const float fx = static_cast<float>(127 / static_cast<long double>(sx));
    ASSERT_EQ(static_cast<int>(fx), 253);
    const float w1 = fx - 253;
    // The fraction is about 0.0078, and 255 * 0.0078 = 1.99 rounds to a red of 2. The next check
    // makes sure the expected value is not 0, since black would also match a picture in which
    // column 254 had been ignored.
    const int expectedRed = static_cast<int>(RoundHalfEven(static_cast<float>(255.0 * w1)));
    EXPECT_GT(expectedRed, 0);
    EXPECT_EQ(At(pic, 127, 0), MakePixel(expectedRed, 0, 0));
    // Column 126 samples 126 * 255 / 128 = 251.02, between two black columns, so the red must not
    // spread this far.
    EXPECT_EQ(At(pic, 126, 0), MakePixel(0, 0, 0));
    for (int x = 0; x < 128; ++x) EXPECT_EQ(At(pic, x, 0).g, 0) << x;
}

TEST(SmoothResize, EndPointModeInterpolatesBetweenTheEnds) {
    TFastDIB pic(2, 2);
    for (int y = 0; y < 2; ++y) {
        pic.PutPixel(y, 0, MakePixel(0, 0, 0));
        pic.PutPixel(y, 1, MakePixel(90, 0, 9));
    }
    // The scale is 3 / (2 - 1) = 3, so the three columns sample positions 0, 1/3 and 2/3. Red 90
    // gives 0, 30 and 60: the right end's own value is approached but not reached in this mode.
    ASSERT_TRUE(SmoothResize(pic, 3, 3, false));
    for (int y = 0; y < 3; ++y) {
        EXPECT_EQ(At(pic, 0, y), MakePixel(0, 0, 0));
        EXPECT_EQ(At(pic, 1, y), MakePixel(30, 0, 3));
        EXPECT_EQ(At(pic, 2, y), MakePixel(60, 0, 6));
    }
}

TEST(SmoothResize, ScaleModeRoundsHalvesToEvenAndReadsTheEdgeWhenGrowing) {
    TFastDIB pic(2, 2);
    for (int y = 0; y < 2; ++y) {
        pic.PutPixel(y, 0, MakePixel(0, 0, 0));
        pic.PutPixel(y, 1, MakePixel(5, 7, 200));
    }
    // The scale is 4 / 2 = 2. Plain half-up rounding would turn the 2.5 below into 3, so that
    // value tells the two roundings apart, while 3.5 gives 4 under both.
    ASSERT_TRUE(SmoothResize(pic, 4, 2, true));
    // fx = 0, 0.5, 1, 1.5; the neighbour right of the last column is itself.
    EXPECT_EQ(At(pic, 1, 0), MakePixel(2, 4, 100));  // 2.5 -> 2, 3.5 -> 4
    EXPECT_EQ(At(pic, 2, 1), MakePixel(5, 7, 200));
    EXPECT_EQ(At(pic, 3, 1), MakePixel(5, 7, 200));
}

TEST(SmoothResize, SameSizeChangesNothing) {
    TFastDIB pic = Gradient(17, 13);
    // Copied before the call, since SmoothResize works in place. A request for the present size
    // must still report success.
    const TFastDIB before = pic;
    EXPECT_TRUE(SmoothResize(pic, 17, 13, false));
    EXPECT_TRUE(SameImage(pic, before));
}

TEST(SmoothResize, RefusesWhatItCannotDo) {
    struct Case { const char* what; int w, h, nw, nh; bool scale; };
    // End-point mode divides by the old size less one, which is 0 for a single column or row, so
    // those two are refused. Sizes of zero or below are refused in both modes. A refusal has to
    // leave the picture at its old size with its old pixels.
    const Case cases[] = {{"one column, end-point", 1, 5, 4, 4, false},
                          {"one row, end-point", 5, 1, 4, 4, false},
                          {"width 0", 5, 5, 0, 4, false},
                          {"height 0", 5, 5, 4, 0, true},
                          {"negative", 5, 5, -3, 4, true}};
    for (const Case& c : cases) {
        TFastDIB pic = Gradient(c.w, c.h);
        const TFastDIB before = pic;
        EXPECT_FALSE(SmoothResize(pic, c.nw, c.nh, c.scale)) << c.what;
        EXPECT_TRUE(SameImage(pic, before)) << c.what;
    }
    // Scale mode needs no second column.
    TFastDIB one = Flat(1, 1, MakePixel(9, 8, 7));
    // With a single pixel each neighbour to the right or below is clamped to that same pixel, so
    // both enlarged directions give its colour back unchanged.
    ASSERT_TRUE(SmoothResize(one, 3, 2, true));
    EXPECT_TRUE(SameImage(one, Flat(3, 2, MakePixel(9, 8, 7))));
}

// --- Mirrors and turns -----------------------------------------------------------

TEST(ReverseColumns, MirrorsRowsAndKeepsThePadding) {
    const TFastDIB src = Gradient(17, 13);
    TFastDIB pic = src;
    // 17 pixels take 51 bytes and rows are padded to 52, so index 51 is the one byte that belongs
    // to no pixel. A mirror that reversed the row as raw bytes would move it and also swap blue
    // with red.
    ASSERT_EQ(pic.RowPadding(), 1);
    for (int y = 0; y < 13; ++y) pic.Row(y)[51] = 0xAB;
    ReverseColumns(pic);
    for (int y = 0; y < 13; ++y) {
        EXPECT_EQ(pic.Row(y)[51], 0xAB);
        for (int x = 0; x < 17; ++x) ASSERT_EQ(At(pic, x, y), At(src, 16 - x, y));
    }
    ReverseColumns(pic);
    EXPECT_TRUE(SameImage(pic, src));
    // A single column has no partner to swap with; the routine must cope with that and leave the
    // pixels alone.
    TFastDIB narrow = Gradient(1, 5);
    ReverseColumns(narrow);
    EXPECT_TRUE(SameImage(narrow, Gradient(1, 5)));
}

TEST(RotateFixed, WholeTurnsAreExact) {
    const TFastDIB src = Gradient(17, 13);
    // Whole turns, including a negative double one, must give the source exactly, so no rounding
    // of sine or cosine may shift a sample by a pixel. The centre (8, 6) is the true middle of 17
    // x 13.
    for (long double angle : {0.0L, 360.0L, -720.0L}) {
        TFastDIB target(17, 13);
        RotateFixed(src, target, 8, 6, angle);
        EXPECT_TRUE(SameImage(target, src)) << static_cast<double>(angle);
    }
    // Half a turn about the middle of an odd picture.
    TFastDIB half(17, 13);
    // A half turn about (8, 6) sends x to 2 * 8 - x and y to 2 * 6 - y, which are the 16 - x and
    // 12 - y compared below.
    RotateFixed(src, half, 8, 6, 180);
    for (int y = 0; y < 13; ++y)
        for (int x = 0; x < 17; ++x) ASSERT_EQ(At(half, x, y), At(src, 16 - x, 12 - y));
}

TEST(RotateFixed, QuarterTurnIsRotate90ShiftedOneColumnRight) {
    const TFastDIB src = Gradient(256, 256);
    TFastDIB angle(256, 256), quarter;
    // The centre 128 of an even picture lies half a pixel right of and below its true middle.
    // Column x therefore reads source row 2 * 128 - x = 256 - x, whereas the quarter turn reads
    // 255 - x. Column 0 would read row 256, which wraps to row 0.
    RotateFixed(src, angle, 128, 128, 90);
    ASSERT_TRUE(RotateQuarter(src, quarter));
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            ASSERT_EQ(At(angle, x, y), At(src, y, (256 - x) % 256)) << x << "," << y;
            ASSERT_EQ(At(angle, x, y), At(quarter, (x + 255) % 256, y)) << x << "," << y;
        }
}

TEST(RotateFixed, FortyFiveDegreesFillsTheFrame) {
    // Every pixel of this picture is distinct and none is black, so an empty
    // corner would show.
    TFastDIB src(64, 64);
    // Red holds the column plus one and green the row plus one, so both stay in 1 to 64 and a
    // sample's origin can be read from its colour. Blue is a constant 7.
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) src.PutPixel(y, x, MakePixel(x + 1, y + 1, 7));
    TFastDIB target = Flat(64, 64, MakePixel(0, 0, 0));
    RotateFixed(src, target, 32, 32, 45);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            // At 45 degrees the corners map outside the source. Colours still within range show
            // that such positions are filled from the picture instead of keeping the target's
            // black.
            const TPixel24 p = At(target, x, y);
            ASSERT_TRUE(p.r >= 1 && p.r <= 64 && p.g >= 1 && p.g <= 64 && p.b == 7) << x << "," << y;
        }
    // The centre maps onto itself up to the fixed point's floor: the pixel
    // there comes from within one pixel of it.
    const TPixel24 c = At(target, 32, 32);
    // The source pixel at (32, 32) holds 32 + 1 = 33 in red and green, so a difference of one here
    // is a shift of one column or row.
    EXPECT_LE(std::abs(c.r - 33), 1);
    EXPECT_LE(std::abs(c.g - 33), 1);
}

TEST(GeometryThreads, ParallelRowsMatchOneThread) {
    const TFastDIB src = Gradient(257, 131);
    using Run = std::function<TFastDIB()>;
    // Each entry builds its result from scratch, because the check runs it more than once.
    // Operations that work in place start from a copy of src, and the others write to a new
    // target, so no run sees another's output.
    const std::pair<const char*, Run> runs[] = {
        {"shrink", [&] { TFastDIB p = src; SmoothResize(p, 100, 77, false); return p; }},
        {"grow", [&] { TFastDIB p = src; SmoothResize(p, 600, 301, false); return p; }},
        {"scale", [&] { TFastDIB p = src; SmoothResize(p, 129, 65, true); return p; }},
        {"rotate", [&] { TFastDIB t(257, 131); RotateFixed(src, t, 128, 65, 33); return t; }},
        {"quarter", [&] { TFastDIB t; RotateQuarter(src, t); return t; }},
        {"mirror l/r", [&] { TFastDIB p = src; ReverseColumns(p); return p; }},
        {"mirror u/d", [&] { TFastDIB p = src; MirrorRows(p); return p; }},
        {"wrap shift", [&] { TFastDIB p = src; WrapShift(p, 70, -9); return p; }},
        {"wrap columns", [&] { TFastDIB p = src; WrapShift(p, -70, 0); return p; }},
        {"nearest up", [&] { TFastDIB t(600, 301); NearestResizeTo(src, t, 600, 301); return t; }},
        {"nearest down", [&] { TFastDIB t(100, 77); NearestResizeTo(src, t, 100, 77); return t; }},
    };
    for (const auto& [what, run] : runs) ExpectSameOnOneThread(run, what);
}

// ReSize Fast's rows in parallel give the nearest-neighbour stretch's bytes,
// growing, shrinking and both at once.
TEST(NearestResize, GivesTheStretchBytes) {
    const TFastDIB src = Gradient(17, 13);
    // The sizes include mixed cases: 34 x 7 doubles the width while it shrinks the height, and 3 x
    // 40 does the reverse. 17 x 13 keeps the size and 1 x 1 reduces the picture to one sample.
    for (auto [w, h] : {std::pair{40, 31}, {5, 4}, {34, 7}, {3, 40}, {17, 13}, {1, 1}}) {
        TFastDIB got(w, h), want(w, h);
        NearestResizeTo(src, got, w, h);
        src.StretchTo(want, 0, 0, w, h);
        // The raw image bytes are compared, not the pixels one by one, so both targets must be
        // created with the same size and layout.
        EXPECT_TRUE(std::equal(got.Bits(), got.Bits() + got.ImageBytes(), want.Bits())) << w << " x " << h;
    }
}

// Mirror U/D swaps whole rows, padding bytes too, as ReverseRows does, for
// odd and even heights; Mirror L/R leaves the padding where it is.
TEST(Mirrors, RowsSwapWholeAndColumnsKeepThePadding) {
    // Height 1 has nothing to swap, 13 has a middle row that stays put, and 2 and 14 pair up all
    // their rows.
    for (int h : {1, 2, 13, 14}) {
        TFastDIB a = Gradient(17, h);
        // Each row gets its own padding value, from 0xA0 upward, so the byte comparison also shows
        // which row a padding byte came from.
        for (int y = 0; y < h; ++y) a.Row(y)[51] = static_cast<std::uint8_t>(0xA0 + y);
        TFastDIB b = a;
        MirrorRows(a);
        b.ReverseRows();
        EXPECT_TRUE(std::equal(a.Bits(), a.Bits() + a.ImageBytes(), b.Bits())) << h;
        if (h > 1) {
            EXPECT_FALSE(std::equal(a.Bits(), a.Bits() + a.ImageBytes(), Gradient(17, h).Bits())) << h;
        }
        TFastDIB c = Gradient(17, h);
        for (int y = 0; y < h; ++y) c.Row(y)[51] = static_cast<std::uint8_t>(0xA0 + y);
        ReverseColumns(c);
        for (int y = 0; y < h; ++y) {
            // The padding still carries its own row's number after the columns are reversed, while
            // the pixels beside it have moved from x to 16 - x.
            EXPECT_EQ(c.Row(y)[51], 0xA0 + y);
            for (int x = 0; x < 17; ++x) ASSERT_EQ(c.PixelAt(y, x), Gradient(17, h).PixelAt(y, 16 - x));
        }
    }
}

// --- The commands -------------------------------------------------------------------

namespace {

// A size dialog answer: types the size as a custom size and presses OK.
std::function<bool(SizerModel&)> TypeSize(const char* w, const char* h) {
    // The lambda copies the pointers and not the text, so the strings must outlive the dialog; the
    // tests pass literals. Each field is entered, typed into and left in that order, as a user
    // would do it, and the final true stands for OK.
    return [=](SizerModel& m) {
        m.EnterField();
        EXPECT_TRUE(m.TypeWidth(w));
        EXPECT_FALSE(m.LeaveWidth());
        m.EnterField();
        EXPECT_TRUE(m.TypeHeight(h));
        EXPECT_FALSE(m.LeaveHeight());
        return true;
    };
}

}  // namespace

TEST(ReSizeFastRoutine, DoublingMakesTwoByTwoBlocksAndLogsTheSize) {
    LoggedDocument f(Gradient(256, 256));
    const TFastDIB src = f.doc.WorkImage;
    f.host.sizeDialogAnswers.push_back(TypeSize("512", "512"));
    ASSERT_TRUE(CallEffectRoutine(f.doc, kEffectReSizeFast));  // the row's routine, which logs the size
    ASSERT_EQ(f.doc.WorkImage.Width(), 512);
    ASSERT_EQ(f.doc.WorkImage.Height(), 512);
    for (int y = 0; y < 512; ++y)
        for (int x = 0; x < 512; ++x) ASSERT_EQ(At(f.doc.WorkImage, x, y), At(src, x / 2, y / 2));
    EXPECT_EQ(f.doc.Undo.UndoCount(), 1);
    EXPECT_TRUE(f.host.busyCalls.empty());  // the snapshot shows no busy cursor
    EXPECT_EQ(f.doc.Display.Width(), 512);
    EXPECT_EQ(f.host.status[0], "Width: 512");
    EXPECT_EQ(f.LogText(), "Resize Fast, Width 512, Height 512\r\n");
}

TEST(ReSizeFastRoutine, HalvingKeepsEverySecondPixel) {
    LoggedDocument f(Gradient(256, 256));
    const TFastDIB src = f.doc.WorkImage;
    // Nothing is typed: switching to percent mode is enough, as half of 256 gives the 128 columns
    // checked below.
    f.host.sizeDialogAnswers.push_back([](SizerModel& m) {
        m.SetPercentMode();  // 50 % and 50 % by default
        return true;
    });
    ASSERT_TRUE(ReSizeFastRoutine(f.doc));
    ASSERT_EQ(f.doc.WorkImage.Width(), 128);
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x) ASSERT_EQ(At(f.doc.WorkImage, x, y), At(src, 2 * x, 2 * y));
}

TEST(ReSizeFastRoutine, CancelChangesNothing) {
    LoggedDocument f(Gradient(30, 20));
    const DocumentState before(f);
    // No answer has been queued, which the scripted host treats as Cancel. The dialog must have
    // been shown once, but there is no snapshot and no log line.
    EXPECT_FALSE(ReSizeFastRoutine(f.doc));
    EXPECT_EQ(f.host.sizeDialogShowings, 1);
    ExpectUnchanged(f, before, "cancel");
    EXPECT_EQ(f.doc.Undo.UndoCount(), 0);
    EXPECT_EQ(f.LogText(), "");
}

TEST(ResizeRoutines, RefuseANewSizeOfZero) {
    // Both routines share the check, so each gets a fresh document and the same typed size. The
    // refusal comes after the dialog, because the bad size is known only then, and before any
    // snapshot.
    bool (*const routines[])(Session&) = {ReSizeFastRoutine, ReSizeSmoothRoutine};
    for (const auto routine : routines) {
        LoggedDocument f(Gradient(30, 20));
        const DocumentState before(f);
        f.host.sizeDialogAnswers.push_back(TypeSize("0", "20"));
        EXPECT_FALSE(routine(f.doc));
        ExpectUnchanged(f, before, "0 x 20");
        EXPECT_EQ(f.doc.Undo.UndoCount(), 0);
        ASSERT_EQ(f.host.errors.size(), 1u);
        EXPECT_NE(f.host.errors[0].find("0 x 20"), std::string::npos) << f.host.errors[0];
        EXPECT_NE(f.host.errors[0].find("at least 1"), std::string::npos) << f.host.errors[0];
        EXPECT_EQ(f.LogText(), "");
    }
}

TEST(ReSizeSmoothRoutine, ResamplesInEndPointModeAndLogs) {
    LoggedDocument f(Gradient(256, 256));
    TFastDIB expected = f.doc.WorkImage;
    ASSERT_TRUE(SmoothResize(expected, 128, 100, false));
    f.host.sizeDialogAnswers.push_back(TypeSize("128", "100"));
    ASSERT_TRUE(CallEffectRoutine(f.doc, kEffectReSizeSmooth));
    EXPECT_TRUE(SameImage(f.doc.WorkImage, expected));
    EXPECT_EQ(f.host.busyCalls, (std::vector<bool>{true, false}));
    EXPECT_EQ(f.doc.Undo.UndoCount(), 1);
    EXPECT_EQ(f.LogText(), "Resize Smooth, Width 128, Height 100\r\n");
}

TEST(ReSizeSmoothRoutine, RefusesAPictureUnderTwoPixels) {
    for (auto [w, h] : {std::pair{1, 5}, std::pair{5, 1}}) {
        LoggedDocument f(Gradient(w, h));
        const DocumentState before(f);
        f.host.sizeDialogAnswers.push_back(TypeSize("10", "10"));
        EXPECT_FALSE(ReSizeSmoothRoutine(f.doc));
        // An answer is waiting, yet the dialog must not open. The fault lies in the present
        // picture, which end-point mode cannot sample, so no size the user could type would help.
        EXPECT_EQ(f.host.sizeDialogShowings, 0);
        ExpectUnchanged(f, before, std::to_string(w) + " x " + std::to_string(h));
        EXPECT_EQ(f.doc.Undo.UndoCount(), 0);
        ASSERT_EQ(f.host.errors.size(), 1u);
        EXPECT_NE(f.host.errors[0].find("at least 2 x 2"), std::string::npos) << f.host.errors[0];
    }
}

TEST(ResizeRoutines, TheDialogKeepsItsSizeBetweenUses) {
    LoggedDocument f(Gradient(64, 64));
    f.host.sizeDialogAnswers.push_back(TypeSize("80", "40"));
    ASSERT_TRUE(ReSizeFastRoutine(f.doc));
    // This answer touches no field and accepts the dialog as it stands, so the second command
    // works with the size the document's Sizer kept from the first.
    f.host.sizeDialogAnswers.push_back([](SizerModel&) { return true; });
    ASSERT_TRUE(ReSizeSmoothRoutine(f.doc));
    EXPECT_EQ(f.doc.WorkImage.Width(), 80);
    EXPECT_EQ(f.doc.WorkImage.Height(), 40);
    EXPECT_EQ(f.doc.Sizer.CurrentSizeText(), "Width 80  Height 40");
}

TEST(Rotate90Routine, TurnsClockwise) {
    LoggedDocument f(Gradient(300, 200));
    const TFastDIB src = f.doc.WorkImage;
    ASSERT_TRUE(Rotate90Routine(f.doc));
    const TFastDIB& out = f.doc.WorkImage;
    ASSERT_EQ(out.Width(), 200);
    ASSERT_EQ(out.Height(), 300);
    // Out column x, row y comes from source column y, row 199 - x. The source's top left corner
    // therefore lands at the top right; the four checks follow each corner round.
    EXPECT_EQ(At(out, 199, 0), At(src, 0, 0));
    EXPECT_EQ(At(out, 0, 0), At(src, 0, 199));
    EXPECT_EQ(At(out, 0, 299), At(src, 299, 199));
    EXPECT_EQ(At(out, 199, 299), At(src, 299, 0));
    EXPECT_EQ(f.host.busyCalls, (std::vector<bool>{true, false}));
    EXPECT_EQ(f.doc.Undo.UndoCount(), 1);
    EXPECT_EQ(f.doc.Display.Width(), 200);
    // Four turns give the picture back.
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(Rotate90Routine(f.doc));
    EXPECT_TRUE(SameImage(f.doc.WorkImage, src));
}

TEST(MirrorRoutines, TwiceGiveThePictureBackWithoutBusyCursor) {
    // Each mirror is its own inverse, so the second call restores the picture. It still counts as
    // a new edit, which is why two undo steps are expected after it.
    for (bool (*routine)(WorkingDocument&) : {MirrorLRRoutine, MirrorUDRoutine}) {
        LoggedDocument f(Gradient(17, 13));
        const TFastDIB src = f.doc.WorkImage;
        ASSERT_TRUE(routine(f.doc));
        EXPECT_FALSE(SameImage(f.doc.WorkImage, src));
        EXPECT_TRUE(SameImage(f.doc.Display, f.doc.WorkImage));
        ASSERT_TRUE(routine(f.doc));
        EXPECT_TRUE(SameImage(f.doc.WorkImage, src));
        EXPECT_EQ(f.doc.Undo.UndoCount(), 2);
        EXPECT_TRUE(f.host.busyCalls.empty());
    }
    LoggedDocument f(Gradient(17, 13));
    const TFastDIB src = f.doc.WorkImage;
    MirrorUDRoutine(f.doc);
    // Row 0 now shows row 13 - 1 = 12, with the column unchanged. Without this check two swapped
    // mirror routines would go unnoticed, as the loop above treats both alike.
    EXPECT_EQ(At(f.doc.WorkImage, 3, 0), At(src, 3, 12));
}

TEST(RotateAngleRoutine, RotatesByTheStoredAngle) {
    LoggedDocument f(Gradient(256, 256));
    f.doc.Params.EffectVals[43] = 90;
    const TFastDIB src = f.doc.WorkImage;
    ASSERT_TRUE(CallEffectRoutine(f.doc, kEffectRotateAngle));
    EXPECT_EQ(At(f.doc.WorkImage, 10, 20), At(src, 20, 246));
    EXPECT_EQ(At(f.doc.WorkImage, 0, 5), At(src, 5, 0));
    EXPECT_TRUE(f.host.busyCalls.empty());
    EXPECT_EQ(f.doc.Undo.UndoCount(), 1);
    EXPECT_TRUE(SameImage(f.doc.Display, f.doc.WorkImage));
}
