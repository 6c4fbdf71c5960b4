/*
 * Checks how a stored window box is brought back onto the screens present now. The box is the area
 * inside the frame, as left, top, width and height, so the frame's extents must fit around it on
 * the chosen screen. The size is cut to the room left first, and the position is then moved until
 * the whole frame fits.
 */
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "document/window_placement.h"

namespace {

// Left, top, right and bottom. On the 1920 by 1040 screen this leaves 1920 - 4 - 4 = 1912 by 1040
// - 30 - 4 = 1006 for the largest window.
const FrameExtents kFrame{4, 30, 4, 4};  // a 30-pixel title bar
const std::vector<WindowBox> kOneScreen{{0, 0, 1920, 1040}};
// A second screen right of the first, lower and smaller.
const std::vector<WindowBox> kTwoScreens{{0, 0, 1920, 1040}, {1920, 200, 1280, 984}};

}  // namespace

TEST(WindowPlacement, StoredValuesComeBackOnAScreen) {
    struct Case {
        const char* what;
        WindowBox stored;
        const std::vector<WindowBox>* screens;
        WindowBox placed;
    };
    // In the "mostly on the second" row the box spans 1900 to 2441, only 20 pixels of it on the
    // first screen, so it moves to 1920 + 4 = 1924 and 200 + 30 = 230.
    const Case cases[] = {
        {"fits: unchanged", {195, 31, 541, 446}, &kOneScreen, {195, 31, 541, 446}},
        {"title bar above the screen", {195, 1, 541, 446}, &kOneScreen, {195, 30, 541, 446}},
        {"largest top", {195, INT_MAX, 541, 446}, &kOneScreen, {195, 1040 - 4 - 446, 541, 446}},
        {"smallest left", {INT_MIN, 100, 541, 446}, &kOneScreen, {4, 100, 541, 446}},
        {"largest size", {195, 31, INT_MAX, INT_MAX}, &kOneScreen, {4, 30, 1912, 1006}},
        {"everything largest", {INT_MAX, INT_MAX, INT_MAX, INT_MAX}, &kOneScreen, {4, 30, 1912, 1006}},
        {"everything smallest", {INT_MIN, INT_MIN, INT_MIN, INT_MIN}, &kOneScreen, {4, 30, 1, 1}},
        {"zero size", {100, 100, 0, 0}, &kOneScreen, {100, 100, 1, 1}},
        {"far off to the right", {100000, 300, 541, 446}, &kOneScreen, {1920 - 4 - 541, 300, 541, 446}},
        {"on the second screen", {2000, 400, 541, 446}, &kTwoScreens, {2000, 400, 541, 446}},
        {"below the second screen", {2000, 5000, 541, 446}, &kTwoScreens, {2000, 200 + 984 - 4 - 446, 541, 446}},
        {"mostly on the second, too high for it", {1900, 100, 541, 446}, &kTwoScreens, {1924, 230, 541, 446}},
        {"too large for the second", {2000, 400, 3000, 3000}, &kTwoScreens, {1924, 230, 1272, 950}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ClampWindowToScreens(c.stored, kFrame, *c.screens), c.placed) << c.what;
}

TEST(WindowPlacement, WithoutScreensOnlyTheExtremesAreCut) {
    EXPECT_EQ(ClampWindowToScreens({INT_MAX, INT_MIN, INT_MAX, 0}, kFrame, {}),
              (WindowBox{kMaxWindowSide, -kMaxWindowSide, kMaxWindowSide, 1}));
    EXPECT_EQ(ClampWindowToScreens({195, 1, 541, 446}, kFrame, {}), (WindowBox{195, 1, 541, 446}));
}

// The room is 5 - 8 = -3 by 20 - 34 = -14, so both sides are raised to 1. The top still clears the
// title bar, though 30 lies below this screen.
TEST(WindowPlacement, AScreenSmallerThanTheFrameStillGetsOnePixel) {
    const std::vector<WindowBox> tiny{{0, 0, 5, 20}};
    EXPECT_EQ(ClampWindowToScreens({50, 50, 500, 500}, kFrame, tiny), (WindowBox{4, 30, 1, 1}));
}
