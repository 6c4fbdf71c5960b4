#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <QScrollBar>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <gtest/gtest.h>

#include "commands/effect_table.h"
#include "effects/convolution.h"
#include "commands/dispatch.h"
#include "support/test_support.h"
#include "ui/tool_box.h"
#include "ui/vorn_tile.h"

namespace {

// Searches groups and leaves alike for the exact text, and returns null when there is none.
QTreeWidgetItem* FindNode(QTreeWidget* tree, const QString& text) {
    const auto found = tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.first();
}

// Looks for an edit field first, then for a label. An unknown name gives a text that no check
// expects, so the test fails with a readable message instead of using a null pointer.
QString Text(TfToolBox* box, const char* name) {
    if (auto* e = box->findChild<QLineEdit*>(name)) return e->text();
    if (auto* l = box->findChild<QLabel*>(name)) return l->text();
    return "<missing>";
}

// Asks whether the widget would show if the tool box did, which works while the window is hidden.
// An unknown name counts as not shown.
bool Shown(TfToolBox* box, const char* name) {
    QWidget* w = box->findChild<QWidget*>(name);
    return w && w->isVisibleTo(box);
}

}  // namespace

TEST(EffectTree, HoldsTheFiveGroupsSortedAndExpands) {
    TfVornTile w;
    QTreeWidget* tree = w.Tree();
    ASSERT_EQ(tree->topLevelItemCount(), 5);
    EXPECT_EQ(tree->topLevelItem(0)->text(0), "Color");
    EXPECT_EQ(tree->topLevelItem(4)->text(0), "Size/Aspect");
    QTreeWidgetItem* filters = FindNode(tree, "Filters");
    ASSERT_NE(filters, nullptr);
    EXPECT_EQ(filters->child(0)->text(0), "Blur");
    int leaves = 0;
    for (int i = 0; i < 5; ++i) leaves += tree->topLevelItem(i)->childCount();
    EXPECT_EQ(leaves, EffectCount());
    w.ExpandButton()->click();
    EXPECT_EQ(w.ExpandButton()->text(), "C");
    EXPECT_TRUE(filters->isExpanded());
    w.ExpandButton()->click();
    EXPECT_EQ(w.ExpandButton()->text(), "E");
    EXPECT_FALSE(filters->isExpanded());
}

TEST(EffectTree, ChoosingALeafShowsItsFieldsAndDefaultsComeBack) {
    TfVornTile w;
    TfToolBox* box = w.ToolBox();
    // Making the leaf current is enough to choose the effect; nothing is applied yet.
    w.Tree()->setCurrentItem(FindNode(w.Tree(), "Classic Emboss"));
    EXPECT_EQ(w.StatusText(4), "Classic Emboss");
    EXPECT_EQ(Text(box, "lblEffect"), "Classic Emboss");
    EXPECT_EQ(Text(box, "eAmtMain"), "250");
    EXPECT_EQ(Text(box, "lblMain"), "Lightness");
    EXPECT_EQ(Text(box, "lblHelp"), "Range: 1 - 510");
    EXPECT_TRUE(Shown(box, "eAmtMain"));
    EXPECT_TRUE(Shown(box, "btnDefault"));
    EXPECT_FALSE(Shown(box, "eAmtSecond"));

    // A typed value is stored by Apply; "D" brings the default back.
    QLineEdit* main = box->Field("eAmtMain");
    main->setText("300");
    // setText does not emit textEdited, which Qt keeps for the user's own typing, so the signal is
    // sent by hand.
    Q_EMIT main->textEdited("300");
    w.Action("bGo")->trigger();
    EXPECT_EQ(w.Document().Params.EffectVals[6], 300);
    EXPECT_EQ(w.Document().Undo.UndoCount(), 1);
    box->findChild<QToolButton*>("btnDefault")->click();
    // The button resets the stored parameter as well as the text in the field.
    EXPECT_EQ(w.Document().Params.EffectVals[6], 250);
    EXPECT_EQ(Text(box, "eAmtMain"), "250");

    // A group is not an effect, so choosing one clears the status and hides the fields again.
    w.Tree()->setCurrentItem(FindNode(w.Tree(), "Filters"));
    EXPECT_EQ(w.StatusText(4), "Idle...");
    EXPECT_EQ(Text(box, "lblHelp"), "Choose an effect...");
    EXPECT_FALSE(Shown(box, "btnDefault"));
    EXPECT_FALSE(Shown(box, "eAmtMain"));
}

TEST(EffectTree, DoubleClickAndEnterApply) {
    TfVornTile w;
    w.Document().TakeNewPicture(Gradient(5, 5));
    QTreeWidgetItem* leaf = FindNode(w.Tree(), "Gaussian Soft");
    w.Tree()->setCurrentItem(leaf);
    Q_EMIT w.Tree()->itemDoubleClicked(leaf, 0);
    // The expected pixel comes from running the kernel directly on the same gradient. It is
    // compared before Enter is sent, as that applies the effect a second time.
    TFastDIB expected = Gradient(5, 5);
    Convolve3x3(expected, *FixedKernel(12));
    EXPECT_EQ(w.Document().WorkImage.PixelAt(2, 2), expected.PixelAt(2, 2));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(w.Tree(), &enter);
    // One step from the double click and one from Enter.
    EXPECT_EQ(w.Document().Undo.UndoCount(), 2);
}

TEST(EffectTree, EffectsNotYetBuiltAreDisabledEverywhere) {
    // Unwire two effects for the test, whichever effects are built.
    const EffectRoutine cycloid = ReplaceEffectRoutine(46, nullptr);
    const EffectRoutine rects = ReplaceEffectRoutine(22, nullptr);
    {
        // The window is built while the two routines are out, and the inner block ends it before
        // they are put back.
        TfVornTile w;
        for (const char* item : {"CycloidMosaic1", "ConcentricRects1"}) {
            ASSERT_NE(w.Action(item), nullptr) << item;
            EXPECT_FALSE(w.Action(item)->isEnabled()) << item;
        }
        EXPECT_TRUE(FindNode(w.Tree(), "Cycloid Mosaic")->isDisabled());
        // Effects that keep their routine must stay enabled, in the menu and in the tree.
        EXPECT_TRUE(w.Action("SoftenMore1")->isEnabled());
        EXPECT_FALSE(FindNode(w.Tree(), "Soften More")->isDisabled());
        EXPECT_TRUE(w.Action("SuperNova1")->isEnabled());
    }
    // The replacement outlives this test's window, so the routines returned by the first calls go
    // back for the tests that follow.
    ReplaceEffectRoutine(46, cycloid);
    ReplaceEffectRoutine(22, rects);
}

TEST(ToolBox, ColourButtonSetsTheHeightAndTheButtonShowsOrHidesIt) {
    TfVornTile w;
    w.show();
    // The tool box appears as part of the deferred start, which needs the event loop. The limit of
    // 20 rounds keeps a start that never finishes from blocking the test.
    for (int i = 0; i < 20 && !w.DeferredStartDone(); ++i) QApplication::processEvents();
    TfToolBox* box = w.ToolBox();
    EXPECT_TRUE(box->isVisible());
    w.Action("bColor")->trigger();
    EXPECT_EQ(box->height(), TfToolBox::kHeightWithSliders);
    w.Action("bColor")->trigger();
    EXPECT_EQ(box->height(), TfToolBox::kHeightWithoutSliders);
    w.Action("bTools")->trigger();
    EXPECT_FALSE(box->isVisible());
    // Hiding it with the button is remembered in ToolBoxShown.
    EXPECT_FALSE(w.ToolBoxShown());
    w.Action("bTools")->trigger();
    EXPECT_TRUE(box->isVisible());
    // Hiding the main window hides the tool box; showing it brings it back.
    w.hide();
    EXPECT_FALSE(box->isVisible());
    w.show();
    // The tool box comes back because it was on when the window was hidden.
    EXPECT_TRUE(box->isVisible());
}

TEST(Settings, OptionsAndValuesSurviveARestart) {
    {
        TfVornTile w;
        w.Action("PromptforSaveAtTermination1")->setChecked(false);
        w.Action("SaveImagewithLogFileName1")->setChecked(true);
        w.Document().Params.EffectVals[18] = 123;
        w.Document().Params.Set("FishVal", 2.7f);
        w.Document().Undo.Reset(7);
        w.Document().CustomFilter.texts[4] = "9";
    }
    TfVornTile again;
    EXPECT_TRUE(again.Action("SaveImagewithLogFileName1")->isChecked());
    EXPECT_EQ(again.Document().Params.EffectVals[18], 123);
    EXPECT_EQ(again.Document().Params.Get("FishVal"), 2.7f);
    EXPECT_EQ(again.Document().Undo.MaxUndo(), 7);
    EXPECT_EQ(again.Document().CustomFilter.texts[4], "9");
    EXPECT_EQ(again.Document().CurrentEffect, -1);
    const std::string ini = ReadFile(again.ProgramFolder() + "/VornTile.ini");
    EXPECT_NE(ini.find("FishVal=2.70000004768372"), std::string::npos);
    again.Document().Params.SetDefaults();
    again.Document().Undo.Reset(15);
    again.Action("SaveImagewithLogFileName1")->setChecked(false);
}

#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>

#include "ui/display_view.h"

TEST(ColourSlidersView, DraggingPreviewsAndAcceptOrRejectEndsIt) {
    TfVornTile w;
    w.Document().TakeNewPicture(Flat(5, 5, MakePixel(100, 100, 100)));
    TfToolBox* box = w.ToolBox();
    w.Action("bColor")->trigger();
    // 255 is the slider's neutral position, so 275 means 20 above it.
    box->Slider(0)->setValue(275);  // lightness +20
    EXPECT_TRUE(w.Sliders().Pending());
    EXPECT_TRUE(box->AcceptButton()->isVisibleTo(box));
    // While a preview is pending the menu and the apply button are locked, so no other command can
    // start between the preview and the decision.
    EXPECT_FALSE(w.menuBar()->isEnabled());
    EXPECT_FALSE(box->findChild<QPushButton*>("bGo2")->isEnabled());
    // The display shows the preview; the work image is untouched.
    EXPECT_NE(w.Document().Display.PixelAt(0, 0), MakePixel(100, 100, 100));
    EXPECT_EQ(w.Document().WorkImage.PixelAt(0, 0), MakePixel(100, 100, 100));
    // Kept to check later that Accept stores exactly what was previewed.
    const TPixel24 preview = w.Document().Display.PixelAt(0, 0);

    box->RejectButton()->click();
    EXPECT_FALSE(w.Sliders().Pending());
    EXPECT_EQ(w.Document().Display.PixelAt(0, 0), MakePixel(100, 100, 100));
    EXPECT_TRUE(w.Document().Undo.UndoEmpty());
    // Reject also returns the slider to neutral, and leaves no undo step since the work image
    // never changed.
    EXPECT_EQ(box->Slider(0)->value(), 255);
    EXPECT_TRUE(w.menuBar()->isEnabled());

    box->Slider(0)->setValue(275);
    box->AcceptButton()->click();
    EXPECT_EQ(w.Document().WorkImage.PixelAt(0, 0), preview);
    // The whole adjustment becomes a single undo step, taken on Accept and not while the slider
    // moves.
    EXPECT_EQ(w.Document().Undo.UndoCount(), 1);
    EXPECT_TRUE(box->findChild<QPushButton*>("bGo2")->isEnabled());
    EXPECT_FALSE(box->AcceptButton()->isVisibleTo(box));
}

#include <QRadioButton>
#include <QTimer>

#include "ui/sizer_dialog.h"

TEST(SizeDialog, PresetAndPercentResizeThroughTheMenu) {
    TfVornTile w;
    const std::string log = TempFolder() + "/VornLog.txt";
    ASSERT_TRUE(w.Document().Log.StartNew(log, nullptr));
    // Queued before the menu item is triggered: the trigger blocks in the dialog's event loop, and
    // the timer fires there.
    QTimer::singleShot(0, [&w] {
        TfrmSizer* dlg = w.SizerDialog();
        EXPECT_EQ(dlg->WidthField()->text(), "256");  // first showing loads the current size
        dlg->Preset(2)->click();                      // 1024 X 768
        dlg->accept();
    });
    ASSERT_TRUE(w.Action("ReSizeFast1")->isEnabled());
    w.Action("ReSizeFast1")->trigger();
    EXPECT_EQ(w.Document().WorkImage.Width(), 1024);
    EXPECT_EQ(w.Document().WorkImage.Height(), 768);
    EXPECT_EQ(w.StatusText(0), "Width: 1024");

    QTimer::singleShot(0, [&w] {
        TfrmSizer* dlg = w.SizerDialog();
        dlg->PercentButton()->click();
        dlg->PercentWidthField()->setText("25");
        // The width is worked out again only on textEdited, which setText does not send. 25
        // percent of the current 1024 gives 256.
        Q_EMIT dlg->PercentWidthField()->textEdited("25");
        EXPECT_EQ(dlg->WidthField()->text(), "256");
        dlg->reject();  // Cancel changes nothing
    });
    w.Action("ReSizeSmooth1")->trigger();
    EXPECT_EQ(w.Document().WorkImage.Width(), 1024);
    w.Document().Log.Close();
    // The cancelled resize leaves no line in the log.
    EXPECT_EQ(ReadFile(log), "Resize Fast, Width 1024, Height 768\r\n");
}

#include "ui/tile_preview.h"

TEST(SeamlessCommands, MenuItemsAndThePreviewRunFromTheWindow) {
    TfVornTile w;
    w.show();
    for (int i = 0; i < 20 && !w.DeferredStartDone(); ++i) QApplication::processEvents();
    w.Document().TakeNewPicture(Gradient(64, 64));
    const std::string log = TempFolder() + "/VornLog.txt";
    ASSERT_TRUE(w.Document().Log.StartNew(log, nullptr));
    w.Action("N1161")->trigger();
    w.Action("N4WayFlip1")->trigger();
    EXPECT_EQ(w.Document().WorkImage.Width(), 128);  // the flip doubles both sides
    EXPECT_EQ(w.Document().Undo.UndoCount(), 2);

    w.Action("bPreview")->trigger();
    ASSERT_NE(w.TilePreview(), nullptr);
    EXPECT_TRUE(w.TilePreview()->isVisible());
    // The preview takes the place of both windows, and its button brings them back.
    EXPECT_FALSE(w.isVisible());
    EXPECT_FALSE(w.ToolBox()->isVisible());
    w.TilePreview()->Button()->click();
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(w.ToolBox()->isVisible());
    w.Document().Log.Close();
    // Opening the preview is not logged; only the two commands that changed the picture are.
    EXPECT_EQ(ReadFile(log), "Edge Merge 1/16\r\n4 Way Flip\r\n");
}

TEST(SeamlessCommands, TheScrollBarsScrollThePictureByTheAmount) {
    TfVornTile w;
    w.Document().TakeNewPicture(Gradient(8, 8));
    w.Action("Scroll1")->trigger();  // makes Scroll current; the picture stays
    EXPECT_EQ(w.Document().Undo.UndoCount(), 0);
    w.ToolBox()->Field("eAmtMain")->setText("3");
    auto* lr = w.ToolBox()->findChild<QScrollBar*>("sbLR");
    ASSERT_TRUE(lr->isVisibleTo(w.ToolBox()));
    // One step of the bar scrolls by the amount in the field, and also stores that amount as the
    // effect's value.
    lr->setValue(lr->value() + 1);
    EXPECT_EQ(w.Document().Params.EffectVals[45], 3);
    // Row 0, column 3 now holds what was in column 0.
    EXPECT_EQ(w.Document().WorkImage.PixelAt(0, 3), Gradient(8, 8).PixelAt(0, 0));  // moved right by 3
    EXPECT_EQ(w.Document().Undo.UndoCount(), 1);
}

#include <QPushButton>
#include <QTest>

#include "ui/select_dialog.h"

TEST(SelectTool, DraggingOnTheDisplayAndCropping) {
    TfVornTile w;
    w.show();
    for (int i = 0; i < 20 && !w.DeferredStartDone(); ++i) QApplication::processEvents();
    w.Document().TakeNewPicture(Gradient(40, 30));
    w.Drawing().SelectTool(DrawingTool::Select);
    // The timer fires once an event loop runs. By then the select dialog must be the active modal
    // widget, or the assertion in the callback fails.
    QTimer::singleShot(0, [] {
        auto* dlg = qobject_cast<TfSelect*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        dlg->findChild<QPushButton*>("bCrop2")->click();
    });
    QWidget* display = w.Display();
    QTest::mousePress(display, Qt::LeftButton, Qt::NoModifier, QPoint(5, 4));
    QTest::mouseMove(display, QPoint(15, 12));
    QTest::mouseRelease(display, Qt::LeftButton, Qt::NoModifier, QPoint(15, 12));
    // The end point is left out: 15 - 5 gives a width of 10, and 12 - 4 a height of 8.
    EXPECT_EQ(w.Document().WorkImage.Width(), 10);
    EXPECT_EQ(w.Document().WorkImage.Height(), 8);
    // The crop starts at x = 5, y = 4, which PixelAt takes as row 4, column 5.
    EXPECT_EQ(w.Document().WorkImage.PixelAt(0, 0), Gradient(40, 30).PixelAt(4, 5));
    EXPECT_EQ(w.StatusText(0), "Width: 10");
    w.Action("UnDo1")->trigger();
    EXPECT_EQ(w.Document().WorkImage.Width(), 40);
    // Undoing the crop must leave both of these items enabled.
    EXPECT_TRUE(w.Action("AsSelection1")->isEnabled());
    EXPECT_TRUE(w.Action("Transparent1")->isEnabled());
}

// Every effect name shows whole in the expanded tree: none reaches past the
// tree's visible width, so no sideways scrolling is needed to read one.
TEST(EffectTree, ShowsEveryNameWhole) {
    for (int pointSize : {9, 11, 13}) {
        QFont font = QApplication::font();
        const QFont before = font;
        font.setPointSize(pointSize);
        QApplication::setFont(font);
        {
            TfVornTile w;
            w.show();
            QTreeWidget* tree = w.Tree();
            tree->expandAll();
            QApplication::processEvents();
            const int visible = tree->viewport()->width();
            for (QTreeWidgetItemIterator it(tree); *it; ++it) {
                const QRect rect = tree->visualItemRect(*it);
                const int textEnd =
                    rect.left() + tree->indentation() * 0 + tree->fontMetrics().horizontalAdvance((*it)->text(0));
                EXPECT_LE(textEnd, visible) << pointSize << "pt: " << (*it)->text(0).toStdString();
            }
            EXPECT_EQ(tree->horizontalScrollBar()->maximum(), 0) << pointSize << "pt";
        }
        QApplication::setFont(before);
    }
}
