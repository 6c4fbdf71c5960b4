#include <QAction>
#include <QApplication>
#include <gtest/gtest.h>

#include "effects/seam_meter.h"
#include "support/test_support.h"
#include "ui/display_view.h"
#include "ui/vorn_tile.h"

TEST(SeamMapItem, OverlaysTheHeatMapAndFollowsEveryCommand) {
    TfVornTile w;
    w.Document().TakeNewPicture(Gradient(6, 4));
    QAction* item = w.Action("SeamMap1");
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(item->isCheckable());
    EXPECT_EQ(w.Display()->Overlay(), nullptr);

    item->trigger();
    ASSERT_TRUE(item->isChecked());
    ASSERT_NE(w.Display()->Overlay(), nullptr);
    EXPECT_TRUE(SameImage(*w.Display()->Overlay(), SeamHeatMap(Gradient(6, 4))));

    // A command changes the picture: the map is made again from it.
    w.Action("MirrorLR1")->trigger();
    ASSERT_NE(w.Display()->Overlay(), nullptr);
    EXPECT_TRUE(SameImage(*w.Display()->Overlay(), SeamHeatMap(w.Document().Display)));
    EXPECT_FALSE(SameImage(*w.Display()->Overlay(), SeamHeatMap(Gradient(6, 4))));
    w.Display()->repaint();

    item->trigger();
    EXPECT_FALSE(item->isChecked());
    EXPECT_EQ(w.Display()->Overlay(), nullptr);
}

TEST(ReplayLogItem, IsInTheLogMenu) {
    TfVornTile w;
    QAction* item = w.Action("ReplayLog1");
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->isEnabled());
    EXPECT_EQ(item->text(), "&Replay Log...");
}
