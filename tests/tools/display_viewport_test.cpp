#include "tools/display_viewport.h"

#include <gtest/gtest.h>

namespace {

DisplayViewport At(ZoomStep zoom, bool tiled = false, int w = 10, int h = 6) {
    DisplayViewport vp;
    vp.SetPictureSize(w, h);
    // A zoom missing from kZoomSteps leaves the viewport on its starting step without an error, so
    // a case has to name a step that is in the table.
    for (int i = 0; i < static_cast<int>(kZoomSteps.size()); ++i)
        if (kZoomSteps[i].num == zoom.num && kZoomSteps[i].den == zoom.den) vp.SetStepIndex(i);
    vp.SetTiled(tiled);
    return vp;
}

}  // namespace

TEST(DisplayViewport, StartsAtActualSizeShowingThePictureOnce) {
    DisplayViewport vp;
    vp.SetPictureSize(10, 6);
    EXPECT_TRUE(vp.IsActualSize());
    EXPECT_FALSE(vp.Tiled());
    EXPECT_EQ(vp.ViewWidth(), 10);
    EXPECT_EQ(vp.ViewHeight(), 6);
    EXPECT_EQ(vp.ToPicture(7, 3), (ViewPoint{7, 3}));
    EXPECT_EQ(vp.ZoomText(), "Zoom 1:1");
}

// Widget pixels to picture pixels at zooms 1/4, 1, 3 and 16, plain and
// tiled, also left of and above the widget (a drag that left it).
TEST(DisplayViewport, MapsMousePositionsToPicturePixels) {
    struct Case { ZoomStep zoom; bool tiled; int wx, wy; ViewPoint picture; };
    const Case cases[] = {
        {{1, 4}, false, 0, 0, {0, 0}},     {{1, 4}, false, 1, 1, {4, 4}},
        {{1, 4}, false, 2, 1, {8, 4}},     {{1, 4}, false, -1, -1, {-4, -4}},
        {{1, 1}, false, 9, 5, {9, 5}},     {{1, 1}, false, -1, 6, {-1, 6}},
        {{3, 1}, false, 0, 0, {0, 0}},     {{3, 1}, false, 2, 2, {0, 0}},
        {{3, 1}, false, 3, 5, {1, 1}},     {{3, 1}, false, 29, 17, {9, 5}},
        {{3, 1}, false, -1, -3, {-1, -1}}, {{3, 1}, false, -4, 0, {-2, 0}},
        {{16, 1}, false, 15, 16, {0, 1}},  {{16, 1}, false, 159, 95, {9, 5}},
        {{16, 1}, false, -16, -17, {-1, -2}},
        // Tiled: the centre copy starts at the picture's size.
        {{1, 1}, true, 10, 6, {0, 0}},     {{1, 1}, true, 0, 0, {-10, -6}},
        {{1, 1}, true, 29, 17, {19, 11}},  {{3, 1}, true, 30, 18, {0, 0}},
        {{3, 1}, true, 29, 17, {-1, -1}},  {{1, 4}, true, 3, 2, {2, 2}},
        {{16, 1}, true, 160 + 48, 96 + 16, {3, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.zoom.num << ":" << c.zoom.den << (c.tiled ? " tiled " : " ") << c.wx
                                        << "," << c.wy);
        // Enlarged coordinates divide by rounding down, not towards zero: at 3:1 widget -4 gives
        // picture -2, where truncation would give -1. In tiled cases the size of one copy comes
        // off after the scaling, so at 1:4 widget x 3 gives 3 * 4 - 10 = 2.
        EXPECT_EQ(At(c.zoom, c.tiled).ToPicture(c.wx, c.wy), c.picture);
    }
}

// Picture pixels back to widget pixels: each enlarged pixel starts at a
// multiple of the zoom, and mapping its start back gives the pixel again.
TEST(DisplayViewport, PlacesPicturePixelsAndTheViewSize) {
    struct Case { ZoomStep zoom; bool tiled; int viewW, viewH; ViewPoint origin, pixel53; };
    const Case cases[] = {
        {{1, 4}, false, 3, 2, {0, 0}, {1, 0}},
        {{1, 1}, false, 10, 6, {0, 0}, {5, 3}},
        {{3, 1}, false, 30, 18, {0, 0}, {15, 9}},
        {{16, 1}, false, 160, 96, {0, 0}, {80, 48}},
        {{1, 4}, true, 8, 5, {2, 1}, {3, 2}},
        {{1, 1}, true, 30, 18, {10, 6}, {15, 9}},
        {{3, 1}, true, 90, 54, {30, 18}, {45, 27}},
        {{16, 1}, true, 480, 288, {160, 96}, {240, 144}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.zoom.num << ":" << c.zoom.den << (c.tiled ? " tiled" : ""));
        const DisplayViewport vp = At(c.zoom, c.tiled);
        // The view size rounds up so that a partly covered widget pixel still counts: at 1:4 a
        // width of 10 gives 3. Positions round down, so pixel 5 lands on 1.
        EXPECT_EQ(vp.ViewWidth(), c.viewW);
        EXPECT_EQ(vp.ViewHeight(), c.viewH);
        EXPECT_EQ(vp.ToWidget(0, 0), c.origin);
        EXPECT_EQ(vp.ToWidget(5, 3), c.pixel53);
        // Reduced zooms cannot survive the round trip: at 1:4 picture x 5 goes to widget 1, which
        // maps back to 4.
        if (c.zoom.den == 1) {
            const ViewPoint w = vp.ToWidget(5, 3);
            EXPECT_EQ(vp.ToPicture(w.x, w.y), (ViewPoint{5, 3}));
            // The last widget pixel of the block must still belong to the same picture pixel: at
            // 3:1 pixel 5 covers 15 to 17.
            EXPECT_EQ(vp.ToPicture(w.x + c.zoom.num - 1, w.y + c.zoom.num - 1), (ViewPoint{5, 3}));
        }
    }
}

TEST(DisplayViewport, StepsAlongTheLadderAndStopsAtItsEnds) {
    DisplayViewport vp;
    vp.SetPictureSize(10, 6);
    EXPECT_TRUE(vp.ZoomIn());
    EXPECT_EQ(vp.ZoomText(), "Zoom 2:1");
    EXPECT_TRUE(vp.ZoomIn());
    EXPECT_EQ(vp.ZoomText(), "Zoom 3:1");
    // ZoomIn returns false once it cannot move, which is what ends this loop.
    while (vp.ZoomIn()) {
    }
    EXPECT_EQ(vp.ZoomText(), "Zoom 16:1");
    EXPECT_FALSE(vp.ZoomIn());
    while (vp.ZoomOut()) {
    }
    EXPECT_EQ(vp.ZoomText(), "Zoom 1:16");
    EXPECT_EQ(vp.ViewWidth(), 1);  // never smaller than a pixel
    EXPECT_FALSE(vp.SetStepIndex(-1));
    EXPECT_FALSE(vp.SetStepIndex(static_cast<int>(kZoomSteps.size())));
    vp.ActualSize();
    EXPECT_TRUE(vp.IsActualSize());
}

TEST(DisplayViewport, FitFindsTheZoomThatJustShowsTheWholeView) {
    struct Case { int w, h; bool tiled; int availW, availH; const char* zoom; int viewW, viewH; };
    const Case cases[] = {
        {10, 6, false, 100, 100, "Zoom 10.00:1", 100, 60},   // across decides
        {10, 6, false, 30, 18, "Zoom 3:1", 30, 18},           // exactly a step
        {10, 6, true, 30, 18, "Zoom 1:1", 30, 18},
        {2560, 1920, false, 800, 600, "Zoom 1:3.20", 800, 600},
        {2048, 1536, false, 1095, 690, "Zoom 1:2.23", 920, 690},  // down decides
        {2048, 1536, false, 1024, 768, "Zoom 1:2", 1024, 768},
        {4096, 4096, true, 300, 300, "Zoom 1:16", 768, 768},  // nothing fits: the smallest
        {3, 2, false, 1000, 1000, "Zoom 16:1", 48, 32},       // the largest
        {1024, 768, true, 1000, 700, "Zoom 1:3.29", 934, 700},
    };
    for (const Case& c : cases) {
        DisplayViewport vp;
        vp.SetPictureSize(c.w, c.h);
        vp.SetTiled(c.tiled);
        vp.Fit(c.availW, c.availH);
        EXPECT_EQ(vp.ZoomText(), c.zoom) << c.w << "x" << c.h << " in " << c.availW << "x" << c.availH;
        EXPECT_EQ(vp.ViewWidth(), c.viewW) << c.w << "x" << c.h << " in " << c.availW << "x" << c.availH;
        EXPECT_EQ(vp.ViewHeight(), c.viewH) << c.w << "x" << c.h << " in " << c.availW << "x" << c.availH;
    }
}

TEST(DisplayViewport, ZoomingFromAFittedZoomGoesToTheNearestStepOnThatSide) {
    DisplayViewport vp;
    vp.SetPictureSize(2048, 1536);
    vp.Fit(1095, 690);  // 690 / 1536, between 1:3 and 1:2
    EXPECT_EQ(vp.StepIndex(), -1);
    EXPECT_FALSE(vp.IsActualSize());
    ASSERT_TRUE(vp.ZoomIn());
    EXPECT_EQ(vp.ZoomText(), "Zoom 1:2");
    vp.Fit(1095, 690);
    ASSERT_TRUE(vp.ZoomOut());
    EXPECT_EQ(vp.ZoomText(), "Zoom 1:3");
    // A picture widget pixels map onto at the fitted zoom: first and last.
    vp.Fit(1095, 690);
    EXPECT_EQ(vp.ToPicture(0, 0), (ViewPoint{0, 0}));
    // The last widget pixel shows the last picture pixels (2048 / 920 of them).
    const ViewPoint last = vp.ToPicture(vp.ViewWidth() - 1, vp.ViewHeight() - 1);
    EXPECT_GE(last.x, 2045);
    EXPECT_LE(last.x, 2047);
    EXPECT_GE(last.y, 1533);
    EXPECT_LE(last.y, 1535);
    EXPECT_EQ(vp.ToWidget(2048, 1536), (ViewPoint{vp.ViewWidth(), vp.ViewHeight()}));
}
