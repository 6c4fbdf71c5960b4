/*
 * Drives the seam heat map, a log menu item and the caption of the tile preview through the real
 * widgets. The map tests trigger the menu action, then compare the map the window holds with a
 * fresh SeamHeatMap, and pixels grabbed from the display with the map or the picture. The caption
 * test does the same with the seam score, which has to follow whichever picture the preview shows.
 */
#include <QAction>
#include <QApplication>
#include <QImage>
#include <gtest/gtest.h>

#include "effects/seam_meter.h"
#include "support/test_support.h"
#include "ui/display_view.h"
#include "ui/vorn_tile.h"

namespace {

QRgb Rgb(TPixel24 p) { return qRgb(p.r, p.g, p.b); }

TEST(SeamMapItem, OverlaysTheHeatMapAndFollowsEveryCommand) {
    TfVornTile w;
    w.Document().TakeNewPicture(Gradient(6, 4));
    QAction* item = w.Action("SeamMap1");
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(item->isCheckable());
    EXPECT_EQ(w.SeamMap(), nullptr);

    item->trigger();
    ASSERT_TRUE(item->isChecked());
    ASSERT_NE(w.SeamMap(), nullptr);
    const TFastDIB first = SeamHeatMap(Gradient(6, 4));
    EXPECT_TRUE(SameImage(*w.SeamMap(), first));
    // The display paints the map over the picture.
    QImage shown = w.Display()->grab().toImage();
    // The mask drops the alpha byte, so only the colour is compared.
    EXPECT_EQ(shown.pixel(2, 1) & 0xFFFFFF, Rgb(At(first, 2, 1)) & 0xFFFFFF);

    // A command changes the picture: the map is made again from it.
    w.Action("MirrorLR1")->trigger();
    ASSERT_NE(w.SeamMap(), nullptr);
    EXPECT_TRUE(SameImage(*w.SeamMap(), SeamHeatMap(w.Document().Display)));
    // The mirrored picture has a different map, so a stale one would be noticed here.
    EXPECT_FALSE(SameImage(*w.SeamMap(), first));

    item->trigger();
    EXPECT_FALSE(item->isChecked());
    EXPECT_EQ(w.SeamMap(), nullptr);
    shown = w.Display()->grab().toImage();
    EXPECT_EQ(shown.pixel(2, 1) & 0xFFFFFF, Rgb(At(w.Document().Display, 2, 1)) & 0xFFFFFF);
}

TEST(SeamMapItem, FollowsTheZoomAndTheTiledView) {
    TfVornTile w;
    w.Document().TakeNewPicture(Gradient(6, 4));
    w.Action("SeamMap1")->trigger();
    DisplayView* view = w.Display();
    view->Viewport().SetStepIndex(kActualSizeStep + 1);  // 2:1
    view->Viewport().SetTiled(true);
    view->ViewChanged();
    const TFastDIB map = SeamHeatMap(Gradient(6, 4));
    // At 2:1 a 6 by 4 tile covers 12 by 8 screen pixels. One copy lies left of and above the
    // centre one, so the centre's pixel (2, 1) lands at (16, 10).
    const QImage shown = view->grab().toImage();
    // Pixel (2, 1) of the centre copy, which is the picture itself, shows
    // the map; the copies around show the picture.
    EXPECT_EQ(shown.pixel(2 * (6 + 2), 2 * (4 + 1)) & 0xFFFFFF, Rgb(At(map, 2, 1)) & 0xFFFFFF);
    // Screen position (4, 2) lies in the top left copy, which has no map over it.
    EXPECT_EQ(shown.pixel(2 * 2, 2 * 1) & 0xFFFFFF, Rgb(At(Gradient(6, 4), 2, 1)) & 0xFFFFFF);
}

TEST(ReplayLogItem, IsInTheLogMenu) {
    TfVornTile w;
    QAction* item = w.Action("ReplayLog1");
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->isEnabled());
    EXPECT_EQ(item->text(), "&Replay Log...");
}

}  // namespace

#include <QMainWindow>
#include <QTest>

#include "effects/make_seamless.h"
#include "ui/tile_preview.h"

namespace {

TEST(TilePreviewCaption, FollowsTheTilesShown) {
    QMainWindow main;
    main.show();
    TfTester tester(&main);
    const TFastDIB picture = Gradient(16, 12);
    tester.ShowTiles(picture);
    QApplication::processEvents();
    const std::string before = tester.windowTitle().toStdString();
    EXPECT_EQ(before, TilePreviewCaption(MeasureSeam(picture)));
    QTest::keyClick(&tester, Qt::Key_M);
    TFastDIB seamless = picture;
    ASSERT_TRUE(MakeSeamless(seamless));
    // The score is that of the seamless result while it is shown; the second M below must bring
    // back the first caption exactly.
    EXPECT_EQ(tester.windowTitle().toStdString(), TilePreviewCaption(MeasureSeam(seamless)));
    EXPECT_NE(tester.windowTitle().toStdString(), before);
    QTest::keyClick(&tester, Qt::Key_M);
    EXPECT_EQ(tester.windowTitle().toStdString(), before);
    tester.hide();
}

}  // namespace
