#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "core/number_format.h"
#include "commands/session_commands.h"
#include "io/print_layout.h"
#include "support/test_support.h"

namespace {

// Screen width in pixels, then pixels per inch across and down. At 96 per inch a 256-pixel side
// measures 256 / 96 = 2.67 inches.
constexpr ScreenMetrics kScreen1024{1024, 96, 96};
// Letter paper at 600 dpi (8 x 11 inches printable), portrait and landscape.
constexpr PrinterMetrics kPortrait{600, 600, 4800, 6600};
// Resolution across and down, then the printable area in printer pixels: 11 x 600 = 6600 by 8 x
// 600 = 4800.
constexpr PrinterMetrics kLandscape{600, 600, 6600, 4800};

// Runs both steps, Request and PrintTargetRect, and reports the error text if either refuses. The
// early return keeps an empty request from being dereferenced. A failure yields a default
// rectangle, so the caller's comparison still runs.
PrintRect Rect(const PrintModel& m, const PrinterMetrics& p, PixelSize image) {
    std::string error;
    const auto request = m.Request(&error);
    EXPECT_TRUE(request) << error;
    if (!request) return {};
    const auto rect = PrintTargetRect(*request, p, image, &error);
    EXPECT_TRUE(rect) << error;
    return rect.value_or(PrintRect{});
}

}  // namespace

TEST(PrintModel, ScaleFollowsTheScreenWidth) {
    struct Case { int width; const char* scale; };
    // The four narrower widths have their own factor, while 1280, 1920 and the unusable width 0
    // all give 1.0.
    for (const Case c : {Case{640, "1.75"}, Case{800, "1.375"}, Case{1024, "1.083"}, Case{1152, "0.979"},
                         Case{1280, "1.0"}, Case{1920, "1.0"}, Case{0, "1.0"}}) {
        PrintModel m;
        // Typed before the showing to prove that OnShow overwrites an earlier scale.
        m.TypeScale("7");
        m.OnShow({c.width, 96, 96}, {256, 256});
        EXPECT_EQ(m.ScaleText(), c.scale) << c.width;
    }
    EXPECT_EQ(ScaleForScreenWidth(1024, ','), "1,083");
}

TEST(PrintModel, ShowingGivesTheImageSizeInInches) {
    PrintModel m;
    m.OnShow(kScreen1024, {256, 256});
    EXPECT_EQ(m.WideText(), "2.67");
    EXPECT_EQ(m.HighText(), "2.67");
    // The resolutions differ by axis, so mixing them up would show: 300 / 120 = 2.50 wide and 90 /
    // 72 = 1.25 high.
    m.OnShow({1024, 120, 72}, {300, 90});
    EXPECT_EQ(m.WideText(), "2.50");
    EXPECT_EQ(m.HighText(), "1.25");
    m.OnShow({1024, 96, 96}, {256, 256}, ',');
    EXPECT_EQ(m.WideText(), "2,67");
}

TEST(PrintModel, SizeModesShowTheirControlsAndSetTheCdSizes) {
    struct Case {
        int mode;
        bool scale, inches, frame;
        const char *wide, *high;
        int orient, align;
    };
    // Modes 0 to 2 leave the image's own inches in the fields. Modes 3 and 4 write fixed CD sizes,
    // turn the frame on and switch to landscape and centred.
    const Case cases[] = {
        {0, true, false, false, "2.67", "2.67", 0, 0},  {1, false, true, false, "2.67", "2.67", 0, 0},
        {2, false, false, false, "2.67", "2.67", 0, 0}, {3, false, true, true, "9.5", "4.75", 1, 1},
        {4, false, true, true, "5.875", "4.625", 1, 1},
    };
    for (const Case& c : cases) {
        // A new model for each mode, since orientation and alignment set by a CD mode outlast it
        // and would leak into the next case.
        PrintModel m;
        m.OnShow(kScreen1024, {256, 256});
        m.SelectSizeMode(c.mode);
        EXPECT_EQ(m.SizeMode(), c.mode);
        EXPECT_EQ(m.ShowsScale(), c.scale) << c.mode;
        EXPECT_EQ(m.ShowsInches(), c.inches) << c.mode;
        EXPECT_EQ(m.Framed(), c.frame) << c.mode;
        EXPECT_EQ(m.WideText(), c.wide) << c.mode;
        EXPECT_EQ(m.HighText(), c.high) << c.mode;
        EXPECT_EQ(m.OrientationIndex(), c.orient) << c.mode;
        EXPECT_EQ(m.AlignIndex(), c.align) << c.mode;
    }
}

TEST(PrintModel, LeavingACdModeClearsTheFrameAndKeepsOrientation) {
    PrintModel m;
    m.OnShow(kScreen1024, {256, 256});
    m.SelectSizeMode(3);
    m.SelectSizeMode(1);
    EXPECT_FALSE(m.Framed());
    EXPECT_EQ(m.OrientationIndex(), PrintModel::kLandscape);
    EXPECT_EQ(m.AlignIndex(), PrintModel::kCenter);
    // An index outside the list is ignored, so the earlier mode 1 stays selected.
    m.SelectSizeMode(7);  // no such item
    EXPECT_EQ(m.SizeMode(), 1);
}

TEST(PrintModel, CdJacketItems) {
    PrintModel m;
    m.OnShow(kScreen1024, {256, 256});
    // Back comes first so that Front has to replace sizes already written by another CD choice,
    // not just the defaults.
    m.ChooseCdJacket(PrintModel::CdJacket::Back);
    EXPECT_EQ(m.SizeMode(), 4);
    EXPECT_EQ(m.WideText(), "5.875");
    EXPECT_EQ(m.HighText(), "4.625");
    EXPECT_TRUE(m.Framed());
    m.ChooseCdJacket(PrintModel::CdJacket::Front);
    EXPECT_EQ(m.SizeMode(), 3);
    EXPECT_EQ(m.WideText(), "9.5");
    EXPECT_EQ(m.HighText(), "4.75");
    EXPECT_EQ(m.OrientationIndex(), PrintModel::kLandscape);
    EXPECT_EQ(m.AlignIndex(), PrintModel::kCenter);
}

TEST(PrintModel, KeepAspectFollowsTheImage) {
    PrintModel m;
    m.OnShow(kScreen1024, {256, 128});
    m.TypeWide("4");
    // Leaving a field returns an error or nothing, so false here means the text was accepted. The
    // image is 2 : 1, so 4 wide gives 2.00 high, and 3 high then gives 6.00 wide.
    EXPECT_FALSE(m.LeaveWide());
    EXPECT_EQ(m.HighText(), "2.00");
    m.TypeHigh("3");
    EXPECT_FALSE(m.LeaveHigh());
    EXPECT_EQ(m.WideText(), "6.00");

    // Showing another image replaces the ratio as well: 300 : 100 is 3 : 1, so 1.5 high becomes
    // 4.50 wide.
    m.OnShow(kScreen1024, {300, 100});
    m.TypeHigh("1.5");
    EXPECT_FALSE(m.LeaveHigh());
    EXPECT_EQ(m.WideText(), "4.50");

    m.SetKeepAspect(false);
    m.TypeWide("10");
    EXPECT_FALSE(m.LeaveWide());
    // With the ratio released the other field keeps its text exactly as typed, without being
    // reformatted to 1.50.
    EXPECT_EQ(m.HighText(), "1.5");
}

TEST(PrintModel, LeavingAFieldThatIsNoNumberChangesNothing) {
    PrintModel m;
    m.OnShow(kScreen1024, {256, 128});
    m.TypeWide("4x");
    const auto error = m.LeaveWide();
    ASSERT_TRUE(error);
    EXPECT_EQ(*error, InvalidFloatMessage("4x"));
    // The height is still 128 / 96 = 1.33 from the showing, because a width that cannot be parsed
    // is not carried over.
    EXPECT_EQ(m.HighText(), "1.33");
    m.TypeHigh("");
    EXPECT_EQ(m.LeaveHigh(), InvalidFloatMessage(""));
    // The rejected text stays in its field and is not replaced by a valid number.
    EXPECT_EQ(m.WideText(), "4x");
}

TEST(PrintModel, ScaleExplanationText) {
    // The text is compared whole, including the lone carriage return that separates its two
    // paragraphs.
    EXPECT_EQ(PrintModel::ScaleExplanation(),
              "The scaling factor is only used for Match Screen Size printing.\r"
              "Translating screen size to printer size is not an exact process.  On my 800 x 600 system "
              "I must use the 1.375 scaling to get a close approximation of what I see on the screen to "
              "what is printed, otherwise the printed image is very small.  You can adjust this to whatever "
              "seems to work on your particular printer, probably a value between 1 and 2.");
}

TEST(PrintModel, RequestRefusesFieldsThatAreNoNumber) {
    PrintModel m;
    m.OnShow(kScreen1024, {256, 256});
    m.TypeScale("big");
    std::string error;
    EXPECT_FALSE(m.Request(&error));
    EXPECT_EQ(error, InvalidFloatMessage("big"));

    // The inch fields are read only by the modes that use them.
    m.TypeScale("1");
    m.TypeWide("wide");
    EXPECT_TRUE(m.Request(&error));
    // Switching to the custom size leaves the bad width text in place, and now it is needed, so
    // the same model is refused.
    m.SelectSizeMode(1);
    EXPECT_FALSE(m.Request(&error));
    EXPECT_EQ(error, InvalidFloatMessage("wide"));
    // The width has to be valid before the height's error can show, as the previous request
    // reported the width while the height was still good.
    m.TypeWide("2");
    m.TypeHigh("high");
    EXPECT_FALSE(m.Request(&error));
    EXPECT_EQ(error, InvalidFloatMessage("high"));
}

TEST(PrintLayout, ScreenSizeWithScale) {
    PrintModel m;
    m.OnShow({800, 96, 96}, {256, 128});
    ASSERT_EQ(m.ScaleText(), "1.375");
    // 256 pixels at 96 per inch are 1600 printer pixels at 600, times 1.375 is 2200; 128 gives 800
    // x 1.375 = 1100. The corner sits at the quarter-inch margin, 600 / 4 = 150.
    EXPECT_EQ(Rect(m, kPortrait, {256, 128}), (PrintRect{150, 150, 150 + 2200, 150 + 1100}));
    m.SelectAlign(PrintModel::kCenter);
    // Centring splits what is left of the page: (4800 - 2200) / 2 = 1300 and (6600 - 1100) / 2 =
    // 2750.
    EXPECT_EQ(Rect(m, kPortrait, {256, 128}), (PrintRect{1300, 2750, 1300 + 2200, 2750 + 1100}));
}

TEST(PrintLayout, AScaleOfZeroPrintsAsATenth) {
    PrintModel m;
    m.OnShow(kScreen1024, {256, 256});
    m.TypeScale("0");
    std::string error;
    const auto request = m.Request(&error);
    ASSERT_TRUE(request);
    // The long double suffix matters: where long double is wider than double, a plain 0.1 is a
    // different value and the exact comparison would fail.
    EXPECT_EQ(request->scale, 0.1L);
    // 1600 printer pixels times 0.1 is 160, so the edges run from 150 to 310.
    EXPECT_EQ(Rect(m, kPortrait, {256, 256}), (PrintRect{150, 150, 310, 310}));
}

TEST(PrintLayout, StretchFillsThePageInsideQuarterInchMargins) {
    for (int align : {PrintModel::kTopLeft, PrintModel::kCenter}) {
        PrintModel m;
        m.OnShow(kScreen1024, {256, 256});
        m.SelectSizeMode(2);
        m.SelectAlign(align);
        // The margin comes off both sides, 4800 - 150 = 4650 and 6600 - 150 = 6450. Alignment has
        // no effect, and the square image is stretched to the page without keeping its ratio.
        EXPECT_EQ(Rect(m, kPortrait, {256, 256}), (PrintRect{150, 150, 4650, 6450})) << align;
    }
}

TEST(PrintLayout, CdCoverFrontIsCentredLandscapeAndFramed) {
    PrintModel m;
    m.OnShow(kScreen1024, {256, 256});
    m.SelectSizeMode(3);
    std::string error;
    const auto request = m.Request(&error);
    ASSERT_TRUE(request);
    EXPECT_TRUE(request->landscape);
    EXPECT_TRUE(request->centre);
    EXPECT_TRUE(request->frame);
    // 9.5 x 600 = 5700 and 4.75 x 600 = 2850, centred at (6600 - 5700) / 2 = 450 and (4800 - 2850)
    // / 2 = 975.
    EXPECT_EQ(Rect(m, kLandscape, {256, 256}), (PrintRect{450, 975, 450 + 5700, 975 + 2850}));

    // The same size typed as a custom size prints the same rectangle unframed.
    PrintModel custom;
    custom.OnShow(kScreen1024, {256, 256});
    custom.SelectSizeMode(1);
    custom.SelectOrientation(PrintModel::kLandscape);
    custom.SelectAlign(PrintModel::kCenter);
    // These texts are typed without leaving the fields, so the ratio of the square image is not
    // applied and 9.5 by 4.75 stands.
    custom.TypeWide("9.5");
    custom.TypeHigh("4.75");
    const auto plain = custom.Request(&error);
    ASSERT_TRUE(plain);
    EXPECT_FALSE(plain->frame);
    EXPECT_EQ(Rect(custom, kLandscape, {256, 256}), (PrintRect{450, 975, 450 + 5700, 975 + 2850}));
}

TEST(PrintLayout, ReopeningWithCdFrontPrintsTheImagesOwnSize) {
    PrintModel m;
    m.OnShow(kScreen1024, {256, 256});
    m.SelectSizeMode(3);
    // A second showing keeps the mode, frame, orientation and alignment but refills the inch
    // fields from the new image, 192 / 96 = 2.00 by 96 / 96 = 1.00. The CD size is written when
    // the mode is selected, not when the dialog is shown.
    m.OnShow(kScreen1024, {192, 96});
    EXPECT_EQ(m.SizeMode(), 3);
    EXPECT_EQ(m.WideText(), "2.00");
    EXPECT_EQ(m.HighText(), "1.00");
    std::string error;
    const auto request = m.Request(&error);
    ASSERT_TRUE(request);
    EXPECT_TRUE(request->frame && request->landscape && request->centre);
    // 2 x 1 inches are 1200 x 600 printer pixels, centred at (6600 - 1200) / 2 = 2700 and (4800 -
    // 600) / 2 = 2100.
    EXPECT_EQ(Rect(m, kLandscape, {192, 96}), (PrintRect{2700, 2100, 3900, 2700}));
}

TEST(PrintLayout, RoundsHalvesToEvenAndCentresByTruncation) {
    // At one pixel per inch the margins round to 0 and sizes show the rounding.
    constexpr PrinterMetrics tiny{1, 1, 5, 5};
    struct Case { long double wide, high; std::optional<PrintRect> centred; };
    // In the first case the rounded size 2 x 4 is what gets centred: (5 - 2) div 2 = 1 and (5 - 4)
    // div 2 = 0. Right and bottom are then 1 + 2 = 3 and 0 + 4 = 4. The second case shows that a
    // picture larger than the page is allowed and may start at a negative position.
    const Case cases[] = {
        {2.5L, 3.5L, PrintRect{1, 0, 3, 4}},  // 2.5 -> 2, 3.5 -> 4
        {8, 1, PrintRect{-1, 2, 7, 3}},       // (5 - 8) div 2 = -1, not -2
        {0.5L, 1, std::nullopt},              // half a pixel rounds to none
    };
    for (const Case& c : cases) {
        PrintRequest r;
        r.mode = PrintSizeMode::Custom;
        r.centre = true;
        r.wide = c.wide;
        r.high = c.high;
        std::string error;
        EXPECT_EQ(PrintTargetRect(r, tiny, {10, 10}, &error), c.centred) << static_cast<double>(c.wide);
    }
    // Quarter-inch margins: 150 dpi gives 37.5 -> 38, 250 dpi gives 62.5 -> 62.
    PrintRequest r;
    r.mode = PrintSizeMode::Custom;
    r.wide = r.high = 1;
    std::string error;
    // One inch is 150 across and 250 down, so right and bottom are 38 + 150 = 188 and 62 + 250 =
    // 312.
    EXPECT_EQ(PrintTargetRect(r, {150, 250, 2000, 2000}, {1, 1}, &error), (PrintRect{38, 62, 188, 312}));
}

TEST(PrintLayout, RefusesSizesThatCannotPrint) {
    struct Case { const char* what; PrintSizeMode mode; long double wide, high, scale; PrinterMetrics printer; };
    // The huge values would not fit an int once turned into pixels. The Stretch page is 300 pixels
    // wide at 600 per inch, so its two margins of 150 leave no width at all.
    const Case cases[] = {
        {"negative width", PrintSizeMode::Custom, -2, 2, 1, kPortrait},
        {"zero height", PrintSizeMode::Custom, 2, 0, 1, kPortrait},
        {"huge", PrintSizeMode::Custom, 1e30L, 2, 1, kPortrait},
        {"negative scale", PrintSizeMode::Screen, 0, 0, -1, kPortrait},
        {"huge scale", PrintSizeMode::Screen, 0, 0, 1e300L, kPortrait},
        {"page inside its margins", PrintSizeMode::Stretch, 0, 0, 1, {600, 600, 300, 6600}},
        {"no resolution", PrintSizeMode::Custom, 2, 2, 1, {0, 600, 4800, 6600}},
        {"no page", PrintSizeMode::Custom, 2, 2, 1, {600, 600, 0, 0}},
    };
    for (const Case& c : cases) {
        PrintRequest r;
        r.mode = c.mode;
        r.wide = c.wide;
        r.high = c.high;
        r.scale = c.scale;
        std::string error;
        EXPECT_FALSE(PrintTargetRect(r, c.printer, {256, 256}, &error)) << c.what;
        // A refusal must come with a message, because PrintCommand has nothing else to show the
        // user.
        EXPECT_FALSE(error.empty()) << c.what;
    }
}

TEST(PrintLayout, PaintsThePictureStretchedAndTheFrameOnItsBorder) {
    TFastDIB picture(2, 2);
    // PutPixel takes the row first, so red and green form the top row, blue and grey the bottom
    // one.
    picture.PutPixel(0, 0, MakePixel(200, 0, 0));
    picture.PutPixel(0, 1, MakePixel(0, 200, 0));
    picture.PutPixel(1, 0, MakePixel(0, 0, 200));
    picture.PutPixel(1, 1, MakePixel(100, 100, 100));
    const PrintRect target{3, 2, 13, 10};  // 10 x 8: each source pixel 5 x 4
    for (bool frame : {false, true}) {
        QImage page(20, 12, QImage::Format_RGB32);
        page.fill(Qt::white);
        {
            // The inner block ends the painter before the page is read, so that its drawing is
            // finished and the image is no longer in use.
            QPainter painter(&page);
            PaintPrintPage(painter, picture, target, frame);
        }
        const QRgb black = qRgb(0, 0, 0), white = qRgb(255, 255, 255);
        // Inside the border the picture, nearest pixel.
        EXPECT_EQ(page.pixel(4, 3), qRgb(200, 0, 0)) << frame;
        // Column 8 is where the second source column begins, as the first covers 3 to 7. Likewise
        // the second source row begins at 6, which the next check samples.
        EXPECT_EQ(page.pixel(8, 3), qRgb(0, 200, 0)) << frame;
        EXPECT_EQ(page.pixel(7, 6), qRgb(0, 0, 200)) << frame;
        EXPECT_EQ(page.pixel(11, 8), qRgb(100, 100, 100)) << frame;
        // Outside the target the page is untouched.
        for (const auto& [x, y] : {std::pair{2, 2}, {13, 2}, {3, 1}, {3, 10}, {13, 10}})
            EXPECT_EQ(page.pixel(x, y), white) << frame << " at " << x << "," << y;
        // The border pixels: black with the frame, the picture without.
        EXPECT_EQ(page.pixel(3, 2), frame ? black : qRgb(200, 0, 0));
        // Right and bottom are exclusive: the target ends at 13 and 10, so its last column is 12
        // and its last row 9.
        EXPECT_EQ(page.pixel(12, 2), frame ? black : qRgb(0, 200, 0));
        EXPECT_EQ(page.pixel(3, 9), frame ? black : qRgb(0, 0, 200));
        EXPECT_EQ(page.pixel(12, 9), frame ? black : qRgb(100, 100, 100));
        EXPECT_EQ(page.pixel(7, 9), frame ? black : qRgb(0, 0, 200));
    }
}

TEST(PrintCommand, PrintsWorkImageAsTheDialogSays) {
    ScriptedHost host;
    Session doc(host);
    host.printer = kLandscape;
    host.printDialogAnswers.push_back([](PrintModel& m, const PixelSize& image) {
        EXPECT_EQ(image, (PixelSize{256, 256}));
        m.OnShow(kScreen1024, image);
        m.ChooseCdJacket(PrintModel::CdJacket::Front);
        return true;
    });
    EXPECT_TRUE(PrintCommand(doc));
    ASSERT_EQ(host.printed.size(), 1u);
    EXPECT_TRUE(host.printed[0].request.frame);
    EXPECT_EQ(host.printed[0].rect, (PrintRect{450, 975, 6150, 3825}));
    // The dialog keeps its choices for the next showing.
    EXPECT_EQ(doc.Printing.SizeMode(), 3);
    // The status says what happened.
    EXPECT_EQ(host.status[4], "Printed");
}

TEST(PrintCommand, CancelOrABadFieldPrintsNothing) {
    ScriptedHost host;
    Session doc(host);
    EXPECT_FALSE(PrintCommand(doc));  // cancelled
    host.printDialogAnswers.push_back([](PrintModel& m, const PixelSize& image) {
        m.OnShow(kScreen1024, image);
        m.TypeScale("1,5");
        return true;
    });
    EXPECT_FALSE(PrintCommand(doc));
    EXPECT_TRUE(host.printed.empty());
    ASSERT_EQ(host.errors.size(), 1u);
    EXPECT_EQ(host.errors[0], InvalidFloatMessage("1,5"));
    EXPECT_EQ(host.printDialogShowings, 2);
    EXPECT_EQ(host.status[4], "") << "nothing printed, nothing said";
}

TEST(PrintCommand, APrinterFailureIsReported) {
    ScriptedHost host;
    Session doc(host);
    host.printer = PrinterMetrics{};  // reports no page: the job is refused
    host.printDialogAnswers.push_back([](PrintModel& m, const PixelSize& image) {
        m.OnShow(kScreen1024, image);
        return true;
    });
    EXPECT_FALSE(PrintCommand(doc));
    EXPECT_TRUE(host.printed.empty());
    ASSERT_EQ(host.errors.size(), 1u);
    // Looks for one word, leaving the rest of the message free to change.
    EXPECT_NE(host.errors[0].find("printer"), std::string::npos) << host.errors[0];
}
