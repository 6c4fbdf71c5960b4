// The floating tool box: on the screen, clear of the main window's bars,
// and back after the tile preview.
#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QScreen>
#include <gtest/gtest.h>

#include "support/test_support.h"
#include "ui/tile_preview.h"
#include "ui/tool_box.h"
#include "ui/vorn_tile.h"
#include "ui/window_placement.h"

TEST(ToolBoxPlaceClearOfBars, MovesOnlyWhatCoversTheBarsOrLeavesTheScreen) {
    const QRect screen(0, 0, 1280, 800);
    struct Case {
        const char* what;
        QRect toolBox, bars, picture, expected;
    };
    const Case cases[] = {
        {"clear already: stays", {900, 200, 190, 300}, {100, 50, 600, 80}, {290, 130, 410, 400}, {900, 200, 190, 300}},
        {"beside the window, frames touching: stays", {3, 1, 194, 274}, {196, 1, 545, 52}, {381, 53, 360, 300},
         {3, 1, 194, 274}},
        {"over a small window's menus: down below them, same x", {120, 60, 190, 300}, {100, 50, 600, 80},
         {290, 130, 410, 400}, {120, 134, 190, 300}},
        {"over a maximised window's menus: at the picture's right edge", {10, 30, 190, 300}, {0, 0, 1280, 80},
         {185, 80, 1095, 690}, {1086, 84, 190, 300}},
        {"off the right of the screen: brought back", {1200, 300, 190, 300}, {100, 50, 600, 80},
         {290, 130, 410, 400}, {1090, 300, 190, 300}},
        {"below the screen: brought up", {400, 700, 190, 300}, {100, 50, 600, 80}, {290, 130, 410, 400},
         {400, 500, 190, 300}},
        {"above the screen onto the bars: below them", {0, -100, 190, 300}, {0, 0, 1280, 80}, {185, 80, 1095, 690},
         {1086, 84, 190, 300}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ToolBoxPlaceClearOfBars(c.toolBox, c.bars, c.picture, screen), c.expected) << c.what;
}

namespace {

void Start(TfVornTile& w) {
    w.show();
    for (int i = 0; i < 20 && !w.DeferredStartDone(); ++i) QApplication::processEvents();
    QApplication::processEvents();
}

void ExpectClearAndOnScreen(const TfVornTile& w, const char* when) {
    const QRect box = w.ToolBox()->frameGeometry();
    EXPECT_TRUE(w.ToolBox()->isVisible()) << when;
    EXPECT_FALSE(box.intersects(w.BarsOnScreen())) << when;
    EXPECT_TRUE(w.screen()->availableGeometry().contains(box)) << when;
}

}  // namespace

TEST(ToolBoxPlace, StaysClearOfTheBarsWhenTheWindowIsMaximised) {
    TfVornTile w;
    Start(w);
    // Where a stored position would put it: over the menus.
    w.ToolBox()->move(w.frameGeometry().topLeft() + QPoint(10, 10));
    w.showMaximized();
    for (int i = 0; i < 10; ++i) QApplication::processEvents();
    ExpectClearAndOnScreen(w, "maximised");
}

TEST(ToolBoxPlace, ComesBackClearAfterTheTilePreview) {
    TfVornTile w;
    Start(w);
    w.showMaximized();
    for (int i = 0; i < 10; ++i) QApplication::processEvents();
    w.Action("TestTiles1")->trigger();
    QApplication::processEvents();
    EXPECT_FALSE(w.ToolBox()->isVisible()) << "hidden with the main window";
    w.ToolBox()->move(w.frameGeometry().topLeft());
    ASSERT_NE(w.TilePreview(), nullptr);
    w.TilePreview()->Button()->click();
    for (int i = 0; i < 10; ++i) QApplication::processEvents();
    EXPECT_TRUE(w.isVisible());
    ExpectClearAndOnScreen(w, "after the preview");
}
