// The window under a dark palette, and its keyboard way into the tool box.
#include <QAction>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include "ui/glyph_colours.h"
#include "ui/glyphs.h"
#include "ui/panel_widgets.h"
#include "ui/tool_box.h"
#include "ui/tool_glyphs.h"
#include "ui/vorn_tile.h"

namespace {

QPalette DarkPalette() {
    QPalette p;
    p.setColor(QPalette::Window, QColor(45, 45, 48));
    p.setColor(QPalette::WindowText, QColor(230, 230, 230));
    p.setColor(QPalette::Base, QColor(30, 30, 30));
    p.setColor(QPalette::Text, QColor(230, 230, 230));
    p.setColor(QPalette::Button, QColor(53, 53, 53));
    p.setColor(QPalette::ButtonText, QColor(230, 230, 230));
    p.setColor(QPalette::Link, QColor(110, 170, 255));
    return p;
}

// Sets the application's palette for one test and puts the old one back.
struct PaletteFor {
    explicit PaletteFor(const QPalette& palette) : old(QApplication::palette()) { QApplication::setPalette(palette); }
    ~PaletteFor() { QApplication::setPalette(old); }
    QPalette old;
};

// The share of a glyph's drawn pixels that stand out from the window behind
// it (lightness at least 60 apart), composed over that window colour.
double ShareStandingOut(const QPixmap& glyph, const QColor& window) {
    const QImage image = glyph.toImage().convertToFormat(QImage::Format_ARGB32);
    int drawn = 0, standing = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.alpha() < 128) continue;
            ++drawn;
            if (LightnessGap(c, window) >= 60) ++standing;
        }
    return drawn ? double(standing) / drawn : 0.0;
}

}  // namespace

TEST(DarkPalette, EveryGlyphStandsOutFromTheWindow) {
    for (const QPalette& palette : {DarkPalette(), QPalette(QColor(239, 239, 239))}) {
        const PaletteFor use(palette);
        const QColor window = palette.color(QPalette::Window);
        const std::pair<DrawingTool, const char*> tools[] = {
            {DrawingTool::FreeHand, "free hand"}, {DrawingTool::Ellipse, "ellipse"},
            {DrawingTool::Rectangle, "rectangle"}, {DrawingTool::Line, "line"},
            {DrawingTool::Text, "text"},         {DrawingTool::Select, "select"},
            {DrawingTool::Fill, "fill"},         {DrawingTool::EyeDropper, "eye dropper"},
        };
        for (const auto& [tool, name] : tools)
            EXPECT_GE(ShareStandingOut(ToolPixmap(tool, 32), window), 0.5) << name << " on " << window.name().toStdString();
        for (int g = 0; g <= static_cast<int>(Glyph::Logging); ++g)
            EXPECT_GE(ShareStandingOut(GlyphPixmap(static_cast<Glyph>(g), 32), window), 0.4)
                << "glyph " << g << " on " << window.name().toStdString();
    }
}

TEST(DarkPalette, TheToolBoxHintReads) {
    for (const QPalette& palette : {DarkPalette(), QPalette(QColor(239, 239, 239))}) {
        const PaletteFor use(palette);
        TfVornTile w;
        auto* hint = w.ToolBox()->findChild<QLabel*>("lblHelp");
        ASSERT_NE(hint, nullptr);
        const QColor text = hint->palette().color(QPalette::WindowText);
        EXPECT_GE(LightnessGap(text, palette.color(QPalette::Window)), 90) << text.name().toStdString();
    }
    // The palette changing while the program runs takes the hint along.
    TfVornTile w;
    w.show();
    for (int i = 0; i < 20 && !w.DeferredStartDone(); ++i) QApplication::processEvents();
    auto* hint = w.ToolBox()->findChild<QLabel*>("lblHelp");
    const PaletteFor dark(DarkPalette());
    QApplication::processEvents();
    EXPECT_GE(LightnessGap(hint->palette().color(QPalette::WindowText), QColor(45, 45, 48)), 90);
}

namespace {

// Pixels at least as light as halfway from the window to `toward`, or as
// dark where `toward` is the darker.
int PixelsToward(const QImage& image, const QColor& window, const QColor& toward) {
    const int middle = (window.lightness() + toward.lightness()) / 2;
    const bool lighter = toward.lightness() > window.lightness();
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const int l = image.pixelColor(x, y).lightness();
            if (lighter ? l >= middle : l <= middle) ++count;
        }
    return count;
}

// The caption as the 3-D label paints it, and its letters painted once in
// the text colour, both on the window colour.
std::pair<QImage, QImage> CaptionAndPlainLetters(Label3D::Style style) {
    Label3D caption("Saturation");
    caption.SetStyle3D(style);
    caption.resize(caption.sizeHint() + QSize(6, 6));
    const QImage painted = caption.grab().toImage();
    QImage plain(painted.size(), QImage::Format_RGB32);
    plain.fill(caption.palette().color(QPalette::Window));
    QPainter p(&plain);
    p.setFont(caption.font());
    p.setPen(caption.palette().color(QPalette::WindowText));
    p.drawText(QRect(QPoint(0, 0), painted.size() / painted.devicePixelRatio()), int(caption.alignment()),
               caption.text());
    return {painted, plain};
}

}  // namespace

// Light letters on a dark window keep their shapes: the relief beside them
// is drawn in colours near the window's, not in a light that would thicken
// every stroke.  Dark letters on a light window keep their light highlight.
TEST(DarkPalette, TheThreeDLabelsKeepTheirLettersShapes) {
    for (const Label3D::Style style : {Label3D::Style::Raised, Label3D::Style::Inset}) {
        {
            const PaletteFor use(DarkPalette());
            const QColor window = DarkPalette().color(QPalette::Window), text = DarkPalette().color(QPalette::WindowText);
            const auto [painted, plain] = CaptionAndPlainLetters(style);
            const int letters = PixelsToward(plain, window, text);
            ASSERT_GT(letters, 20);
            EXPECT_LE(PixelsToward(painted, window, text), letters * 11 / 10) << "the letters are thickened";
            const Label3D::Relief relief = Label3D::ReliefFor(QApplication::palette());
            EXPECT_GE(LightnessGap(relief.highlight, text), 100) << relief.highlight.name().toStdString();
            EXPECT_GT(relief.highlight.lightness(), window.lightness());
            EXPECT_LT(relief.shadow.lightness(), window.lightness());
        }
        {
            const QPalette light(QColor(239, 239, 239));
            const PaletteFor use(light);
            const auto [painted, plain] = CaptionAndPlainLetters(style);
            const QColor window = light.color(QPalette::Window);
            // The highlight: pixels lighter than the window, which the plain
            // letters have none of.
            EXPECT_EQ(PixelsToward(plain, window, Qt::white), 0);
            EXPECT_GT(PixelsToward(painted, window, Qt::white), 20);
        }
    }
}

TEST(ToolBoxFocus, F6GoesToThePanelAndBack) {
    TfVornTile w;
    w.show();
    for (int i = 0; i < 20 && !w.DeferredStartDone(); ++i) QApplication::processEvents();
    w.activateWindow();
    w.Tree()->setFocus();
    QApplication::processEvents();
    QAction* f6 = w.Action("ToolBoxFocus1");
    ASSERT_NE(f6, nullptr);
    EXPECT_EQ(f6->shortcut(), QKeySequence(Qt::Key_F6));
    EXPECT_EQ(f6->shortcutContext(), Qt::ApplicationShortcut) << "F6 must work from the tool box too";

    f6->trigger();
    QApplication::processEvents();
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    EXPECT_EQ(focus->window(), w.ToolBox());
    // With no effect chosen the panel shows no field: Apply takes the keyboard.
    EXPECT_EQ(focus->objectName(), "bGo2");

    f6->trigger();
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), w.Tree());

    // With an effect chosen, its first field takes the keyboard.
    w.Tree()->setCurrentItem(w.Tree()->findItems("Twist", Qt::MatchExactly | Qt::MatchRecursive).value(0));
    f6->trigger();
    QApplication::processEvents();
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    EXPECT_EQ(QApplication::focusWidget()->objectName(), "eAmtMain");

    // A hidden tool box is shown for it.
    f6->trigger();
    w.ToolBox()->hide();
    f6->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(w.ToolBox()->isVisible());
    EXPECT_TRUE(w.ToolBoxShown());
    EXPECT_TRUE(w.ShortcutList().contains("View > Tool Box Focus\tF6")) << w.ShortcutList().join("\n").toStdString();
}
