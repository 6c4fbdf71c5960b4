#pragma once
// The colours every vector-drawn glyph of the window is painted in, so the
// tool bar's and the tool box's glyphs match.  They come from the palette:
// the outlines in its text colour, the paper in its base colour, and the
// accents brightened when the palette is dark, so the glyphs read on a
// dark theme as well as on a light one.

#include <QColor>
#include <QPalette>

struct GlyphColours {
    QColor ink, paper, blue, green, amber, red, wood;
};

GlyphColours GlyphColoursFor(const QPalette& palette);
// For the application's palette as it is now.
GlyphColours CurrentGlyphColours();
// The colour of the tool box's hint lines: blue where that reads against the
// palette's window colour, else the palette's link colour or its text.
QColor HintColour(const QPalette& palette);
// How far apart two colours' lightness is (0 to 255).
int LightnessGap(const QColor& a, const QColor& b);
