#include "ui/glyph_colours.h"

#include <cstdlib>

#include <QApplication>

namespace {

bool IsDark(const QPalette& palette) { return palette.color(QPalette::Window).lightness() < 128; }

}  // namespace

int LightnessGap(const QColor& a, const QColor& b) { return std::abs(a.lightness() - b.lightness()); }

GlyphColours GlyphColoursFor(const QPalette& palette) {
    GlyphColours c{.ink = palette.color(QPalette::WindowText),
                   .paper = palette.color(QPalette::Base),
                   .blue = QColor(52, 110, 200),
                   .green = QColor(46, 150, 80),
                   .amber = QColor(230, 170, 40),
                   .red = QColor(205, 60, 50),
                   .wood = QColor(170, 120, 70)};
    if (IsDark(palette)) {
        // A dark base would make the pages vanish into the window: paper a
        // shade lighter than the window, the accents brighter.
        c.paper = palette.color(QPalette::Window).lighter(190);
        for (QColor* accent : {&c.blue, &c.green, &c.red, &c.wood}) *accent = accent->lighter(145);
    }
    return c;
}

GlyphColours CurrentGlyphColours() { return GlyphColoursFor(QApplication::palette()); }

QColor HintColour(const QPalette& palette) {
    const QColor window = palette.color(QPalette::Window);
    constexpr int kReadable = 90;
    for (const QColor& choice : {QColor(0x1c, 0x48, 0xc4), palette.color(QPalette::Link)})
        if (LightnessGap(choice, window) >= kReadable) return choice;
    return palette.color(QPalette::WindowText);
}
