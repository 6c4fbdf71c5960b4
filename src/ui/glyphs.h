#pragma once
// The program's own tool bar glyphs, drawn as vector shapes on a 16 x 16 grid
// so they stay crisp at 1x and on high-DPI screens.

#include <functional>

#include <QIcon>

class QPainter;

enum class Glyph {
    Open,
    Save,
    Copy,
    Paste,
    Tools,
    Colour,
    Undo,
    Print,
    PasteGradient,
    CopyToBuffer,
    PasteBuffer,
    Preview,
    Apply,
    Logging
};

QIcon GlyphIcon(Glyph glyph);
// Renders a drawing made on the 16 x 16 grid at `size` device pixels, and as
// an icon at the sizes the tool bars ask for.
QPixmap RenderGlyph(int size, const std::function<void(QPainter&)>& draw);
QIcon RenderGlyphIcon(const std::function<QPixmap(int size)>& pixmap);
// One glyph rendered at `size` device pixels.
QPixmap GlyphPixmap(Glyph glyph, int size);
