#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <map>

#include "commands/command_table.h"
#include "commands/effect_table.h"
#include "core/qt_text.h"
#include "effects/make_seamless.h"
#include "support/test_support.h"
#include "ui/vorn_tile.h"

TEST(MakeSeamlessMenu, SitsBesideEdgeMergeAndRunsAsOneUndoStep) {
    TfVornTile w;
    w.show();
    for (int i = 0; i < 20 && !w.DeferredStartDone(); ++i) QApplication::processEvents();
    const TFastDIB picture = Gradient(48, 32);
    w.Document().TakeNewPicture(TFastDIB(picture));
    const std::string log = TempFolder() + "/VornLog.txt";
    ASSERT_TRUE(w.Document().Log.StartNew(log, nullptr));

    // Image > Seamless: the Edge Merge sub-menu, then Make Seamless, then
    // the menu's other rows by their places, as the command table has them.
    auto* seamless = w.findChild<QMenu*>("Seamless1");
    ASSERT_NE(seamless, nullptr);
    QStringList items;
    for (QAction* a : seamless->actions()) items << a->text();
    std::map<int, QString> placed;
    for (const MenuRow& m : CommandMenus())
        if (m.parent == "Seamless1") placed[m.place] = QText(m.caption);
    for (const CommandRow& r : CommandRows())
        if (r.menu == "Seamless1") placed[r.place] = QText(r.caption);
    QStringList captions;
    for (const auto& [place, caption] : placed) captions << caption;
    EXPECT_EQ(items, captions);
    ASSERT_GE(items.size(), 2);
    EXPECT_EQ(items[0], "&Edge Merge");
    EXPECT_EQ(items[1], "&Make Seamless");

    w.Action("MakeSeamless1")->trigger();
    TFastDIB expected = picture;
    ASSERT_TRUE(MakeSeamless(expected));
    EXPECT_TRUE(SameImage(w.Document().WorkImage, expected));
    EXPECT_TRUE(SameImage(w.Document().Display, expected));
    EXPECT_EQ(w.Document().Undo.UndoCount(), 1);
    EXPECT_TRUE(w.StatusText(4).startsWith("Make Seamless: seam ")) << w.StatusText(4).toStdString();
    w.Action("UnDo1")->trigger();
    EXPECT_TRUE(SameImage(w.Document().WorkImage, picture));
    w.Document().Log.Close();
    EXPECT_EQ(ReadFile(log), "Make Seamless\r\nUnDo\r\n");

    // Not one of the numbered effects: the tree keeps one leaf per effect.
    QTreeWidget* tree = w.Tree();
    int leaves = 0;
    for (int i = 0; i < tree->topLevelItemCount(); ++i) leaves += tree->topLevelItem(i)->childCount();
    EXPECT_EQ(leaves, EffectCount());
    EXPECT_TRUE(tree->findItems("Make Seamless", Qt::MatchExactly | Qt::MatchRecursive).isEmpty());
}
