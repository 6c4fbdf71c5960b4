// The windows as a user finds them: where they stand, what stays in place,
// and whether every control is readable and clear of its neighbours.
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include "commands/effect_table.h"
#include "document/ini_file.h"
#include "support/test_support.h"
#include "ui/fine_scroll_bar.h"
#include "ui/live_preview.h"
#include "ui/panel_widgets.h"
#include "ui/tool_box.h"
#include "ui/tool_palette.h"
#include "ui/vorn_tile.h"
#include "ui/window_placement.h"

namespace {

void ShowAndSettle(TfVornTile& w) {
    w.show();
    for (int i = 0; i < 20 && !w.DeferredStartDone(); ++i) QApplication::processEvents();
    QApplication::processEvents();
}

QPoint PlaceIn(QWidget* w, QWidget* in) { return w->mapTo(in, QPoint(0, 0)); }

// The visible children that a user reads or clicks, in their parent's frame.
std::vector<std::pair<QString, QRect>> VisibleControls(QWidget* area) {
    std::vector<std::pair<QString, QRect>> out;
    for (QWidget* child : area->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!child->isVisibleTo(area)) continue;
        out.emplace_back(child->objectName(), QRect(PlaceIn(child, area), child->size()));
    }
    return out;
}

}  // namespace

TEST(WindowPlacement, TopAndLeftAreTheFramesCorner) {
    QWidget window;
    PlaceWindowFrame(window, 196, 1, 300, 200);
    window.show();
    QApplication::processEvents();
    EXPECT_EQ(window.frameGeometry().topLeft(), QPoint(196, 1));
    EXPECT_EQ(window.size(), QSize(300, 200));
    // The inside starts below the frame's top edge, never above the screen.
    EXPECT_GE(window.geometry().top(), 1);
    const QRect stored = WindowFramePlacement(window);
    EXPECT_EQ(stored, QRect(196, 1, 300, 200));
}

TEST(WindowPlacement, TheMainWindowOpensWithItsFrameAtTheDesignedPlace) {
    {
        TfVornTile w;
        ShowAndSettle(w);
        EXPECT_EQ(w.frameGeometry().topLeft(), QPoint(196, 1));
        EXPECT_GE(w.geometry().top(), 1);
        // The tool box stands at its designed place with its designed size,
        // beside the main window: neither covers the other.
        const QRect box = w.ToolBox()->frameGeometry();
        EXPECT_EQ(box.topLeft(), QPoint(3, 1));
        EXPECT_EQ(box.width(), TfToolBox::kDesignedWidth);
        EXPECT_EQ(w.ToolBox()->height(), TfToolBox::kHeightWithoutSliders);
        EXPECT_FALSE(box.intersects(w.frameGeometry())) << box.right() << " against " << w.frameGeometry().left();
        w.move(240, 30);
        QApplication::processEvents();
        w.close();
    }
    // What was written is the frame's corner, and the next start stands there.
    TfVornTile again;
    ShowAndSettle(again);
    EXPECT_EQ(again.frameGeometry().topLeft(), QPoint(240, 30));
    const std::string ini = ReadFile(again.ProgramFolder() + "/VornTile.ini");
    EXPECT_NE(ini.find("Top=30"), std::string::npos) << ini;
    EXPECT_NE(ini.find("Left=240"), std::string::npos) << ini;
    again.move(196, 1);
}

TEST(ToolBoxWindow, StaysAboveTheMainWindowButNotAboveDialogs) {
    TfVornTile w;
    TfToolBox* box = w.ToolBox();
    EXPECT_EQ(box->parentWidget(), &w);
    EXPECT_EQ(box->windowType(), Qt::Tool);
    EXPECT_FALSE(box->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
}

TEST(ToolBoxWindow, ApplyUndoAndTheSliderButtonHoldStillAcrossEffects) {
    TfVornTile w;
    ShowAndSettle(w);
    TfToolBox* box = w.ToolBox();
    const char* const buttons[] = {"bGo2", "SpeedButton1", "bCols2"};
    // None, no settings, one field, five fields, scroll bars, the note,
    // check boxes, three fields with a check box, and a blank help line.
    const int effects[] = {-1, 31, 6, 57, 45, 51, 15, 58, 17, 29, 64};
    std::vector<QPoint> first;
    for (int n : effects) {
        w.Panel().ConfigurePanel(n, n < 0 ? "" : "name");
        box->Refresh();
        QApplication::processEvents();
        std::vector<QPoint> now;
        for (const char* name : buttons) now.push_back(PlaceIn(box->findChild<QWidget*>(name), box));
        if (first.empty()) first = now;
        EXPECT_EQ(now, first) << "effect " << n;
        // Every control of the panel fits in its area and none covers another.
        QWidget* area = box->findChild<QWidget*>("pnlParams");
        ASSERT_NE(area, nullptr);
        std::vector<std::pair<QString, QRect>> controls;
        std::function<void(QWidget*)> collect = [&](QWidget* parent) {
            for (auto& c : VisibleControls(parent)) controls.push_back(c);
        };
        collect(area);
        for (std::size_t i = 0; i < controls.size(); ++i) {
            EXPECT_TRUE(QRect(QPoint(0, 0), area->size()).contains(controls[i].second))
                << "effect " << n << ": " << controls[i].first.toStdString() << " is cut off";
            for (std::size_t j = i + 1; j < controls.size(); ++j)
                EXPECT_FALSE(controls[i].second.intersects(controls[j].second))
                    << "effect " << n << ": " << controls[i].first.toStdString() << " overlaps "
                    << controls[j].first.toStdString();
        }
    }
}

// Every effect's name, as the tree and the menu give it, shows whole in the
// narrow tool box, and the Preview box and the "D" button stay beside each
// other under it; a text longer than the bar is shortened with "…" and is
// whole in the tip.
TEST(ToolBoxWindow, EveryEffectNameShowsWholeAboveThePreviewBox) {
    TfVornTile w;
    ShowAndSettle(w);
    TfToolBox* box = w.ToolBox();
    auto* name = box->findChild<Label3D*>("lblEffect");
    ASSERT_NE(name, nullptr);
    QCheckBox* preview = box->PreviewBox();
    auto* defaults = box->findChild<QToolButton*>("btnDefault");
    std::vector<std::pair<int, std::string>> names;
    for (const EffectRow& e : EffectTable()) {
        names.emplace_back(e.number, std::string(e.name));
        if (!e.menuLogName.empty()) names.emplace_back(e.number, std::string(e.menuLogName));
    }
    for (const auto& [n, text] : names) {
        w.Panel().ConfigurePanel(n, text);
        box->Refresh();
        QApplication::processEvents();
        EXPECT_EQ(box->frameGeometry().width(), TfToolBox::kDesignedWidth) << text;
        EXPECT_EQ(name->ShownText().toStdString(), text);
        EXPECT_EQ(name->toolTip().toStdString(), text);
        const QRect nameRect(PlaceIn(name, box), name->size());
        const QRect previewRect(PlaceIn(preview, box), preview->size());
        EXPECT_FALSE(nameRect.intersects(previewRect)) << text;
        EXPECT_GE(preview->width(), preview->sizeHint().width()) << text;
        EXPECT_TRUE(QRect(QPoint(0, 0), box->size()).contains(previewRect)) << text;
        if (defaults->isVisible()) {
            const QRect defaultsRect(PlaceIn(defaults, box), defaults->size());
            EXPECT_FALSE(defaultsRect.intersects(previewRect)) << text;
            EXPECT_TRUE(QRect(QPoint(0, 0), box->size()).contains(defaultsRect)) << text;
        }
    }
    const std::string longer = "A name far longer than the tool box is wide";
    w.Panel().ConfigurePanel(-1, longer);
    box->Refresh();
    QApplication::processEvents();
    EXPECT_EQ(box->frameGeometry().width(), TfToolBox::kDesignedWidth);
    const QString shown = name->ShownText();
    EXPECT_TRUE(shown.startsWith("A name far")) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
    EXPECT_LE(name->fontMetrics().horizontalAdvance(shown), name->contentsRect().width());
    EXPECT_EQ(name->toolTip().toStdString(), longer);
    EXPECT_EQ(name->text().toStdString(), longer);
}

namespace {

// The window shown with the tool box's colour sliders out.
TfToolBox* ShownWithSliders(TfVornTile& w) {
    ShowAndSettle(w);
    w.Action("bColor")->trigger();
    QApplication::processEvents();
    return w.ToolBox();
}

}  // namespace

// With the colour sliders shown, the narrow tool box keeps each slider's
// caption whole; the bar between it and its amount gives way.
TEST(ToolBoxWindow, TheSliderCaptionsShowWhole) {
    TfVornTile w;
    TfToolBox* box = ShownWithSliders(w);
    EXPECT_EQ(box->frameGeometry().width(), TfToolBox::kDesignedWidth);
    for (const char* name : {"sbBright", "sbContrast", "sbSaturation", "sbRed", "sbGreen", "sbBlue"}) {
        auto* caption = box->findChild<Label3D*>(QString(name) + "Caption");
        ASSERT_NE(caption, nullptr) << name;
        EXPECT_EQ(caption->ShownText().toStdString(), caption->text().toStdString()) << name;
        QWidget* bar = box->findChild<QWidget*>(name);
        QWidget* amount = box->findChild<QWidget*>(QString(name) + "Value");
        EXPECT_LE(PlaceIn(caption, box).x() + caption->width(), PlaceIn(bar, box).x()) << name;
        EXPECT_LE(PlaceIn(bar, box).x() + bar->width(), PlaceIn(amount, box).x()) << name;
        EXPECT_LE(PlaceIn(amount, box).x() + amount->width(), box->width()) << name;
    }
    w.Action("bColor")->trigger();
}

TEST(ToolBoxWindow, TheFillBoxKeepsClearOfThePenSize) {
    TfVornTile w;
    ShowAndSettle(w);
    auto* palette = w.ToolBox()->findChild<ToolPalette*>();
    ASSERT_NE(palette, nullptr);
    const auto controls = VisibleControls(palette);
    for (std::size_t i = 0; i < controls.size(); ++i) {
        EXPECT_TRUE(QRect(QPoint(0, 0), palette->size()).contains(controls[i].second))
            << controls[i].first.toStdString();
        for (std::size_t j = i + 1; j < controls.size(); ++j)
            EXPECT_FALSE(controls[i].second.intersects(controls[j].second))
                << controls[i].first.toStdString() << " overlaps " << controls[j].first.toStdString();
    }
    // The check box's text is shown whole.
    QCheckBox* fill = palette->FillBox();
    EXPECT_GE(fill->width(), fill->sizeHint().width());
}

TEST(ColourSliderAmounts, ShowTheAmountBesideEachSlider) {
    struct Case {
        int position;
        const char* text;
    };
    const Case cases[] = {{255, "0"}, {275, "+20"}, {235, "-20"}, {0, "-255"}, {510, "+255"}, {256, "+1"}};
    for (const Case& c : cases) EXPECT_EQ(SliderAmountText(c.position), c.text) << c.position;

    TfVornTile w;
    w.Document().TakeNewPicture(Flat(5, 5, MakePixel(100, 100, 100)));
    TfToolBox* box = w.ToolBox();
    w.Action("bColor")->trigger();
    for (int i = 0; i < 6; ++i) {
        ASSERT_NE(box->SliderValue(i), nullptr);
        EXPECT_EQ(box->SliderValue(i)->text(), "0") << i;
    }
    box->Slider(2)->setValue(300);
    EXPECT_EQ(box->SliderValue(2)->text(), "+45");
    EXPECT_EQ(box->SliderValue(0)->text(), "0");
    box->Slider(5)->setValue(200);
    EXPECT_EQ(box->SliderValue(5)->text(), "-55");
    // Accepting puts the sliders and their amounts back to the centre.
    box->AcceptButton()->click();
    EXPECT_EQ(box->SliderValue(2)->text(), "0");
    EXPECT_EQ(box->SliderValue(5)->text(), "0");
}

TEST(ColourSliderAmounts, ADragMovesOneStepPerPixelAndKeysKeepTheirSteps) {
    TfVornTile w;
    w.Document().TakeNewPicture(Flat(5, 5, MakePixel(100, 100, 100)));
    TfToolBox* box = ShownWithSliders(w);
    auto* bar = qobject_cast<FineScrollBar*>(box->Slider(0));
    ASSERT_NE(bar, nullptr);
    QStyleOptionSlider option;
    option.initFrom(bar);
    option.orientation = Qt::Horizontal;
    option.minimum = bar->minimum();
    option.maximum = bar->maximum();
    option.sliderPosition = bar->sliderPosition();
    option.sliderValue = bar->value();
    option.singleStep = bar->singleStep();
    option.pageStep = bar->pageStep();
    option.upsideDown = false;
    option.state |= QStyle::State_Horizontal;
    const QRect thumb = bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, bar);
    ASSERT_TRUE(thumb.isValid());
    QSignalSpy released(bar, &QScrollBar::sliderReleased);
    const QPoint start = thumb.center();
    QTest::mousePress(bar, Qt::LeftButton, Qt::NoModifier, start);
    QMouseEvent move(QEvent::MouseMove, QPointF(start + QPoint(25, 0)), bar->mapToGlobal(QPointF(start + QPoint(25, 0))),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(bar, &move);
    EXPECT_EQ(bar->value(), 255 + 25);
    EXPECT_EQ(box->SliderValue(0)->text(), "+25");
    EXPECT_TRUE(w.Sliders().Pending());
    QTest::mouseRelease(bar, Qt::LeftButton, Qt::NoModifier, start + QPoint(25, 0));
    EXPECT_EQ(released.count(), 1);
    EXPECT_EQ(w.Sliders().Position(ColourSlider::Lightness), 280);
    // A drag to the far left stops at the end of the range.
    QTest::mousePress(bar, Qt::LeftButton, Qt::NoModifier, start);
    QMouseEvent far(QEvent::MouseMove, QPointF(start - QPoint(900, 0)), bar->mapToGlobal(QPointF(start - QPoint(900, 0))),
                    Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(bar, &far);
    QTest::mouseRelease(bar, Qt::LeftButton, Qt::NoModifier, start - QPoint(900, 0));
    EXPECT_EQ(bar->value(), 0);
    EXPECT_EQ(box->SliderValue(0)->text(), "-255");
    EXPECT_EQ(bar->singleStep(), 1);
    EXPECT_EQ(bar->pageStep(), 20);
    box->RejectButton()->click();
}

#include <QDialog>
#include <QHeaderView>
#include <QTreeWidget>

#include "ui/caption_fit.h"

TEST(Captions, EveryWindowIsWideEnoughForItsCaption) {
    TfVornTile w;
    ShowAndSettle(w);
    std::vector<QWidget*> windows = {&w, w.ToolBox()};
    for (QWidget* child : w.findChildren<QWidget*>())
        if (child->isWindow() && child != w.ToolBox()) windows.push_back(child);
    int checked = 0;
    for (QWidget* window : windows) {
        if (window->windowTitle().isEmpty() || window->inherits("QMenu")) continue;
        // The log windows load the log when shown; they are wide by design.
        const bool loadsOnShow = window->inherits("TfLog") || window->inherits("TfELog");
        const bool wasVisible = window->isVisible();
        if (!loadsOnShow) window->show();
        QApplication::processEvents();
        EXPECT_GE(window->width(), CaptionWidth(window->windowTitle())) << window->windowTitle().toStdString();
        if (!wasVisible && !loadsOnShow) window->hide();
        ++checked;
    }
    // The tool box, the JPEG, GIF, print, texture, gradient, multi-gradient,
    // selection, transparent paste, text, size and filter dialogs, the logs.
    EXPECT_GE(checked, 14);
    EXPECT_LT(CaptionWidth("Tool Box"), CaptionWidth("JPG Compression"));
    // A window narrower than its caption is widened when it is shown.
    QDialog narrow(&w);
    narrow.setWindowTitle("A caption far longer than the window it names");
    narrow.resize(100, 60);
    narrow.show();
    QApplication::processEvents();
    EXPECT_GE(narrow.width(), CaptionWidth(narrow.windowTitle()));
}

TEST(EffectTreeView, ShowsEveryNameWholeAndAsATip) {
    TfVornTile w;
    ShowAndSettle(w);
    QTreeWidget* tree = w.Tree();
    w.ExpandButton()->click();
    QApplication::processEvents();
    EXPECT_EQ(tree->textElideMode(), Qt::ElideNone);
    int widest = 0;
    for (int g = 0; g < tree->topLevelItemCount(); ++g) {
        QTreeWidgetItem* group = tree->topLevelItem(g);
        for (int i = 0; i < group->childCount(); ++i) {
            QTreeWidgetItem* leaf = group->child(i);
            if (!leaf->isDisabled()) {
                EXPECT_EQ(leaf->toolTip(0), leaf->text(0));
            }
            const QRect r = tree->visualItemRect(leaf);
            const int textRight = r.left() + tree->fontMetrics().horizontalAdvance(leaf->text(0));
            widest = std::max(widest, textRight);
            // The column reaches past every name.
            EXPECT_GE(tree->header()->sectionPosition(0) + tree->columnWidth(0), textRight)
                << leaf->text(0).toStdString();
        }
    }
    // "Edge Enhance Less" and its like are wider than the panel: it scrolls.
    if (widest > tree->viewport()->width()) {
        EXPECT_TRUE(tree->horizontalScrollBar()->isVisible());
        EXPECT_GT(tree->horizontalScrollBar()->maximum(), 0);
    }
}

TEST(StatusPanels, FourDigitSizesAndCoordinatesAreNotCut) {
    TfVornTile w;
    ShowAndSettle(w);
    w.Document().TakeNewPicture(Flat(2560, 1920, MakePixel(0, 0, 0)));
    w.Document().host().SetStatusText(2, "X: 2559");
    w.Document().host().SetStatusText(3, "Y: 1919");
    w.Document().host().SetStatusText(4, "StretchBlur with Buffer");
    QApplication::processEvents();
    EXPECT_EQ(w.StatusText(0), "Width: 2560");
    EXPECT_EQ(w.StatusText(1), "Height: 1920");
    for (int i = 0; i < 4; ++i) {
        auto* panel = w.findChild<QLabel*>(QString("stBarPanel%1").arg(i));
        ASSERT_NE(panel, nullptr);
        const int need = panel->fontMetrics().horizontalAdvance(panel->text()) + 2 * panel->frameWidth();
        EXPECT_GE(panel->contentsRect().width() + 2 * panel->frameWidth(), need) << panel->text().toStdString();
    }
    // The idle panel takes what room is left beside four-digit sizes; what
    // does not fit is in its tool tip, and it never covers the logging panel.
    auto* idle = w.findChild<QLabel*>("stBarPanel4");
    EXPECT_EQ(idle->toolTip(), "StretchBlur with Buffer");
    EXPECT_LE(idle->geometry().right(), w.findChild<QWidget*>("stBarPanel5")->geometry().left());
}

// A long text in the last panel (it takes what room is left) never pushes
// the bar over the logging panel or past the window; the whole text is its
// tool tip.
TEST(StatusPanels, ALongIdleTextStaysInsideTheBar) {
    TfVornTile w;
    ShowAndSettle(w);
    const QString longText = "Make Seamless: seam 123.45 -> 1.02   Left: -1024 Top: -768   Width: 2048  Height: 1536";
    w.Document().host().SetStatusText(4, longText.toStdString());
    QApplication::processEvents();
    auto* idle = w.findChild<QLabel*>("stBarPanel4");
    auto* logging = w.findChild<QWidget*>("stBarPanel5");
    ASSERT_NE(idle, nullptr);
    ASSERT_NE(logging, nullptr);
    EXPECT_LE(idle->geometry().right(), logging->geometry().left());
    EXPECT_LE(logging->geometry().right(), w.statusBar()->width());
    EXPECT_EQ(idle->toolTip(), longText);
    // What does not fit is shortened where it stops, not cut mid-letter.
    auto* shortened = qobject_cast<ElidingLabel*>(idle);
    ASSERT_NE(shortened, nullptr);
    const QString shown = shortened->ShownText();
    EXPECT_TRUE(shown.startsWith("Make Seamless")) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
    EXPECT_LE(idle->fontMetrics().horizontalAdvance(shown), idle->contentsRect().width());
    EXPECT_EQ(w.StatusText(4), longText);
}

// The live preview's mark reads whole in the effect panel at the window's
// designed size, beside four-digit picture sizes too.
TEST(StatusPanels, ThePreviewsMarkShowsWhole) {
    TfVornTile w;
    ShowAndSettle(w);
    ASSERT_EQ(w.size(), QSize(541, 445));
    auto* panel = w.findChild<ElidingLabel*>("stBarPanel4");
    ASSERT_NE(panel, nullptr);
    for (const bool large : {false, true}) {
        if (large) w.Document().TakeNewPicture(Flat(2560, 1920, MakePixel(0, 0, 0)));
        for (const char* mark : {LivePreview::kStatusText, LivePreview::kFixedClockStatusText}) {
            w.Document().host().SetStatusText(4, mark);
            QApplication::processEvents();
            EXPECT_EQ(panel->ShownText().toStdString(), mark) << (large ? "beside 2560 x 1920" : "beside 256 x 256");
            EXPECT_LE(panel->fontMetrics().horizontalAdvance(panel->text()), panel->contentsRect().width()) << mark;
            EXPECT_EQ(panel->toolTip().toStdString(), mark);
        }
    }
}

TEST(EffectTreeView, FollowsTheEffectsMenu) {
    TfVornTile w;
    w.Document().TakeNewPicture(Flat(5, 5, MakePixel(9, 9, 9)));
    struct Case {
        const char* item;
        const char* leaf;
        const char* logName;
    } const cases[] = {{"HiPass1", "Hi Pass", "HiPass"}, {"Scroll1", "Scroll", "Scroll"},
                       {"GrayScale1", "Gray Scale", "GrayScale"}, {"Twist1", "Twist", "Twist"}};
    for (const Case& c : cases) {
        w.Action(c.item)->trigger();
        ASSERT_NE(w.Tree()->currentItem(), nullptr) << c.item;
        EXPECT_EQ(w.Tree()->currentItem()->text(0), c.leaf);
        // The choice keeps the menu's log name; the tree did not choose again.
        EXPECT_EQ(w.Document().EffectLogName, c.logName);
        EXPECT_EQ(w.StatusText(4), c.logName);
    }
    // The "D" button explains itself.
    EXPECT_FALSE(w.ToolBox()->findChild<QToolButton*>("btnDefault")->toolTip().isEmpty());
}

TEST(ColourSliderAmounts, ATypedAmountMovesTheSliderAsOneScrollEvent) {
    TfVornTile w;
    w.Document().TakeNewPicture(Flat(5, 5, MakePixel(100, 100, 100)));
    TfToolBox* box = ShownWithSliders(w);
    struct Case {
        int slider;
        const char* typed;
        int position;       // the bar afterwards
        const char* shown;  // the field afterwards
    };
    const Case cases[] = {
        {0, "22", 277, "+22"},  {0, "+255", 510, "+255"}, {3, "-100", 155, "-100"},
        {2, "0", 255, "0"},     {4, "-255", 0, "-255"},   {5, "abc", 255, "0"},
        {1, "999", 510, "+255"}, {1, "-999", 0, "-255"},
    };
    for (const Case& c : cases) {
        QLineEdit* field = box->SliderValue(c.slider);
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, c.typed);
        QTest::keyClick(field, Qt::Key_Return);
        EXPECT_EQ(box->Slider(c.slider)->value(), c.position) << c.typed;
        EXPECT_EQ(field->text(), c.shown) << c.typed;
        EXPECT_EQ(w.Sliders().Position(static_cast<ColourSlider>(c.slider)), c.position) << c.typed;
        // A move makes the preview pending, and Accept has the keyboard, as
        // after a drag.
        if (c.position != 255) {
            EXPECT_TRUE(w.Sliders().Pending()) << c.typed;
            EXPECT_EQ(QApplication::focusWidget(), box->AcceptButton()) << c.typed;
        }
    }
    EXPECT_TRUE(box->AcceptButton()->isVisible());
    box->RejectButton()->click();
    for (int i = 0; i < 6; ++i) EXPECT_EQ(box->SliderValue(i)->text(), "0") << i;
}

// The tool box's Accept button makes the preview the picture as one undo
// step and logs the colour-balance line, the same line the command line and
// the replay write.
TEST(ColourSliderAmounts, AcceptKeepsThePreviewAndLogsTheSlidersLine) {
    TfVornTile w;
    w.Document().TakeNewPicture(Flat(5, 5, MakePixel(100, 100, 100)));
    const std::string log = TempFolder() + "/VornLog.txt";
    ASSERT_TRUE(w.Document().Log.StartNew(log, nullptr));
    TfToolBox* box = ShownWithSliders(w);
    for (const auto& [slider, typed] : {std::pair{0, "20"}, std::pair{5, "-7"}}) {
        QLineEdit* field = box->SliderValue(slider);
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, typed);
        QTest::keyClick(field, Qt::Key_Return);
    }
    const int undo = w.Document().Undo.UndoCount();
    box->AcceptButton()->click();
    QApplication::processEvents();
    EXPECT_FALSE(w.Sliders().Pending());
    EXPECT_EQ(w.Document().Undo.UndoCount(), undo + 1);
    EXPECT_NE(At(w.Document().WorkImage, 2, 2), MakePixel(100, 100, 100));
    w.Document().Log.Close();
    const std::string text = ReadFile(log);
    EXPECT_NE(text.find("ToolBox Sliders to positions:  Lightness 20, Contrast 0, Saturation 0, Red 0, Green 0, "
                        "Blue -7\r\n"),
              std::string::npos)
        << text;
}
