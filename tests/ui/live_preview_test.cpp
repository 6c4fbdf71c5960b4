#include <QApplication>
#include <QCheckBox>
#include <QEventLoop>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "commands/dispatch.h"
#include "commands/session_commands.h"
#include "effects/effect_numbers.h"
#include "support/test_support.h"
#include "ui/display_view.h"
#include "ui/command_runner.h"
#include "ui/field_steps.h"
#include "ui/live_preview.h"
#include "ui/panel_widgets.h"
#include "ui/tool_box.h"
#include "ui/vorn_tile.h"

namespace {

QTreeWidgetItem* Leaf(QTreeWidget* tree, const QString& text) {
    const auto found = tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.first();
}

// Runs `act` and waits until a preview is on screen; false on the hang guard.
bool ShownAfter(TfVornTile& w, const std::function<void()>& act) {
    QEventLoop loop;
    bool shown = false;
    w.Preview().onShown = [&] {
        shown = true;
        loop.quit();
    };
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, &loop, &QEventLoop::quit);
    guard.start(60 * 1000);
    act();
    if (!shown) loop.exec();
    w.Preview().onShown = nullptr;
    return shown;
}

// What the display paints at picture pixel (x, y) (1:1, not tiled).
QColor Painted(TfVornTile& w, int x, int y) { return w.Display()->grab().toImage().pixelColor(x, y); }

QColor Colour(TPixel24 p) { return QColor(p.r, p.g, p.b); }
TPixel24 Negated(TPixel24 p) { return MakePixel(255 - p.r, 255 - p.g, 255 - p.b); }

// The picture Apply gives on a copy of the document with these panel texts.
TFastDIB AppliedAlone(const TFastDIB& picture, int n, const std::string& mainText) {
    ScriptedHost host;
    Session doc(host);
    PanelModel panel(doc);
    doc.TakeNewPicture(TFastDIB(picture));
    doc.CurrentEffect = n;
    panel.ConfigurePanel(n, "");
    if (!mainText.empty()) panel.eAmtMain.text = mainText;
    EXPECT_EQ(Apply(doc, panel), EffectOutcome::Done);
    return std::move(doc.WorkImage);
}

}  // namespace

// Ticking Preview shows the chosen effect on the display, marked in the
// status bar, without touching the document; a typed value previews again;
// Apply then gives the very bytes Apply gives without a preview.
TEST(LivePreview, ShowsTheEffectAndApplyKeepsItByteForByte) {
    TfVornTile w;
    w.show();
    const TFastDIB picture = Gradient(64, 48);
    w.Document().TakeNewPicture(TFastDIB(picture));
    QCheckBox* box = w.ToolBox()->PreviewBox();
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(box->isChecked()) << "off by default";
    w.Tree()->setCurrentItem(Leaf(w.Tree(), "Color Rotate"));
    ASSERT_EQ(w.Document().CurrentEffect, kEffectColorRotate);

    ASSERT_TRUE(ShownAfter(w, [&] { box->setChecked(true); }));
    EXPECT_TRUE(w.Preview().Showing());
    EXPECT_EQ(w.StatusText(4), LivePreview::kStatusText);
    auto* mark = w.findChild<ElidingLabel*>("stBarPanel4");
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(mark->ShownText().toStdString(), LivePreview::kStatusText) << "whole in the panel";
    const TFastDIB byDefault = AppliedAlone(picture, kEffectColorRotate, "");
    EXPECT_EQ(Painted(w, 10, 7), Colour(byDefault.PixelAt(7, 10)));
    EXPECT_TRUE(SameImage(w.Document().WorkImage, picture)) << "the document is untouched";
    EXPECT_EQ(w.Document().Undo.UndoCount(), 0);

    // Typing a value previews it.
    QLineEdit* field = w.ToolBox()->Field("eAmtMain");
    ASSERT_NE(field, nullptr);
    ASSERT_TRUE(ShownAfter(w, [&] {
        field->selectAll();
        QTest::keyClicks(field, "5");
    }));
    const TFastDIB byFive = AppliedAlone(picture, kEffectColorRotate, "5");
    EXPECT_EQ(Painted(w, 10, 7), Colour(byFive.PixelAt(7, 10)));
    EXPECT_NE(Colour(byFive.PixelAt(7, 10)), Colour(byDefault.PixelAt(7, 10)));
    // Esc in the field drops it; a change previews again.
    QTest::keyClick(field, Qt::Key_Escape);
    EXPECT_FALSE(w.Preview().Showing());
    EXPECT_EQ(Painted(w, 10, 7), Colour(picture.PixelAt(7, 10)));
    ASSERT_TRUE(ShownAfter(w, [&] {
        field->selectAll();
        QTest::keyClicks(field, "5");
    }));

    // Apply commits through the normal cycle.
    w.ToolBox()->findChild<QPushButton*>("bGo2")->click();
    EXPECT_TRUE(SameImage(w.Document().WorkImage, byFive));
    EXPECT_EQ(w.Document().Undo.UndoCount(), 1);
    EXPECT_FALSE(w.Preview().Showing());
    EXPECT_EQ(Painted(w, 10, 7), Colour(byFive.PixelAt(7, 10)));
}

// Esc, another effect and unticking each drop the preview: the display
// shows the document's picture again.
TEST(LivePreview, EscAnotherEffectAndUntickingDropIt) {
    TfVornTile w;
    w.show();
    const TFastDIB picture = Gradient(40, 30);
    w.Document().TakeNewPicture(TFastDIB(picture));
    w.Tree()->setCurrentItem(Leaf(w.Tree(), "Negative"));
    QCheckBox* box = w.ToolBox()->PreviewBox();
    ASSERT_TRUE(ShownAfter(w, [&] { box->setChecked(true); }));
    EXPECT_EQ(Painted(w, 5, 5), Colour(Negated(picture.PixelAt(5, 5))));
    QTest::keyClick(w.ToolBox(), Qt::Key_Escape);
    EXPECT_FALSE(w.Preview().Showing());
    EXPECT_EQ(Painted(w, 5, 5), Colour(picture.PixelAt(5, 5)));
    EXPECT_EQ(w.StatusText(4), "Negative");

    ASSERT_TRUE(ShownAfter(w, [&] { w.Preview().ValuesChanged(); }));
    // Another effect: its own preview replaces the first one.
    ASSERT_TRUE(ShownAfter(w, [&] { w.Tree()->setCurrentItem(Leaf(w.Tree(), "Gray Scale")); }));
    EXPECT_NE(Painted(w, 5, 5), Colour(Negated(picture.PixelAt(5, 5))));
    box->setChecked(false);
    EXPECT_FALSE(w.Preview().Showing());
    EXPECT_EQ(Painted(w, 5, 5), Colour(picture.PixelAt(5, 5)));

    // An effect that asks a question has no preview, and the box is greyed.
    box->setChecked(true);
    w.Tree()->setCurrentItem(Leaf(w.Tree(), "Tint"));
    EXPECT_FALSE(w.Preview().Showing());
    EXPECT_FALSE(box->isEnabled()) << "marked as having no preview";
    w.Tree()->setCurrentItem(Leaf(w.Tree(), "Negative"));
    EXPECT_TRUE(box->isEnabled());
    EXPECT_TRUE(SameImage(w.Document().WorkImage, picture));
}

// An effect that draws from the clock is previewed with a fixed one: the
// mark says Apply varies it, whole in the status panel, and the box's tip
// says why; an effect without randomness keeps the plain mark and tip.
TEST(LivePreview, AClockDrawnEffectSaysApplyVariesIt) {
    TfVornTile w;
    w.show();
    w.Document().TakeNewPicture(Gradient(40, 30));
    QCheckBox* box = w.ToolBox()->PreviewBox();
    w.Tree()->setCurrentItem(Leaf(w.Tree(), "Plasma Cloud"));
    ASSERT_TRUE(ShownAfter(w, [&] { box->setChecked(true); }));
    EXPECT_EQ(w.StatusText(4), LivePreview::kFixedClockStatusText);
    auto* mark = w.findChild<ElidingLabel*>("stBarPanel4");
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(mark->ShownText().toStdString(), LivePreview::kFixedClockStatusText);
    EXPECT_TRUE(box->toolTip().contains("Apply draws a new one")) << box->toolTip().toStdString();
    ASSERT_TRUE(ShownAfter(w, [&] { w.Tree()->setCurrentItem(Leaf(w.Tree(), "Negative")); }));
    EXPECT_EQ(w.StatusText(4), LivePreview::kStatusText);
    EXPECT_FALSE(box->toolTip().contains("clock")) << box->toolTip().toStdString();
    box->setChecked(false);
}

// The box is remembered in the settings file under "Preview".
TEST(LivePreview, TheBoxIsRememberedInTheSettingsFile) {
    const std::string ini = std::string(std::getenv("TESSELLOR_HOME")) + "/VornTile.ini";
    {
        TfVornTile w;
        w.ToolBox()->PreviewBox()->setChecked(true);
        w.close();
    }
    EXPECT_NE(ReadFile(ini).find("Preview=1"), std::string::npos);
    {
        TfVornTile w;
        EXPECT_TRUE(w.ToolBox()->PreviewBox()->isChecked());
        EXPECT_TRUE(w.Preview().On());
        w.ToolBox()->PreviewBox()->setChecked(false);
        w.close();
    }
    EXPECT_NE(ReadFile(ini).find("Preview=0"), std::string::npos);
    TfVornTile w;
    EXPECT_FALSE(w.ToolBox()->PreviewBox()->isChecked());
    std::filesystem::remove(ini);
}

// A picture larger than the view: only the part shown is previewed, and
// scrolling previews the part that comes into view.
TEST(LivePreview, PreviewsThePartShownAndFollowsTheScrolling) {
    TfVornTile w;
    w.resize(500, 400);
    w.show();
    const TFastDIB picture = Gradient(900, 700);
    w.Document().TakeNewPicture(TFastDIB(picture));
    QApplication::processEvents();
    auto* scroll = w.findChild<QScrollArea*>("ScrollBox1");
    ASSERT_NE(scroll, nullptr);
    w.Tree()->setCurrentItem(Leaf(w.Tree(), "Negative"));
    ASSERT_TRUE(ShownAfter(w, [&] { w.ToolBox()->PreviewBox()->setChecked(true); }));
    const TFastDIB& shown = w.Preview().Shown();
    EXPECT_EQ(shown.PixelAt(2, 2), Negated(picture.PixelAt(2, 2)));
    EXPECT_EQ(shown.PixelAt(690, 890), picture.PixelAt(690, 890)) << "the far corner is not shown, nor previewed";
    ASSERT_TRUE(ShownAfter(w, [&] {
        scroll->horizontalScrollBar()->setValue(scroll->horizontalScrollBar()->maximum());
        scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    }));
    EXPECT_EQ(w.Preview().Shown().PixelAt(690, 890), Negated(picture.PixelAt(690, 890)));
    EXPECT_EQ(w.Preview().Shown().PixelAt(2, 2), picture.PixelAt(2, 2)) << "the part no longer shown is back";
    EXPECT_TRUE(SameImage(w.Document().WorkImage, picture));
}

// Up and Down step a field's number and preview it, as typing does.
TEST(LivePreview, TheArrowsStepAFieldAndPreviewIt) {
    const struct {
        const char* text;
        bool up;
        const char* stepped;
    } steps[] = {{"5", true, "6"}, {"0", false, "-1"}, {"-1", true, "0"}, {"0.75", true, "0.76"},
                 {"0.00", false, "-0.01"}, {"-0.05", true, "-0.04"}, {"9.99", true, "10.00"}, {"abc", true, "abc"},
                 {"", true, ""}};
    for (const auto& s : steps)
        EXPECT_EQ(SteppedFieldText(s.text, s.up, '.'), s.stepped) << s.text;
    EXPECT_EQ(SteppedFieldText("0,75", true, ','), "0,76");

    TfVornTile w;
    w.show();
    const TFastDIB picture = Gradient(64, 48);
    w.Document().TakeNewPicture(TFastDIB(picture));
    w.Tree()->setCurrentItem(Leaf(w.Tree(), "Color Rotate"));
    QLineEdit* field = w.ToolBox()->Field("eAmtMain");
    field->setText("4");
    ASSERT_TRUE(ShownAfter(w, [&] { w.ToolBox()->PreviewBox()->setChecked(true); }));
    ASSERT_TRUE(ShownAfter(w, [&] { QTest::keyClick(field, Qt::Key_Up); }));
    EXPECT_EQ(field->text(), "5");
    EXPECT_EQ(w.Panel().eAmtMain.text, "5");
    EXPECT_EQ(Painted(w, 10, 7), Colour(AppliedAlone(picture, kEffectColorRotate, "5").PixelAt(7, 10)));
}

// While the colour sliders' own preview waits for its answer, the live
// preview makes nothing; afterwards it previews again.
TEST(LivePreview, WaitsWhileTheColourSlidersPreview) {
    TfVornTile w;
    w.show();
    w.Document().TakeNewPicture(Gradient(40, 30));
    w.Tree()->setCurrentItem(Leaf(w.Tree(), "Negative"));
    ASSERT_TRUE(ShownAfter(w, [&] { w.ToolBox()->PreviewBox()->setChecked(true); }));
    ASSERT_TRUE(w.ToolBox()->onPreviewPending);
    w.ToolBox()->onPreviewPending(true);
    EXPECT_FALSE(w.Preview().Showing());
    w.Preview().ValuesChanged();
    w.Runner().Drain();
    QApplication::processEvents();
    EXPECT_FALSE(w.Preview().Showing());
    w.ToolBox()->onPreviewPending(false);
    ASSERT_TRUE(ShownAfter(w, [&] { w.Preview().ValuesChanged(); }));
}
