#pragma once
// The program's own tool bar glyphs, drawn as vector shapes on a 16 x 16 grid
// so they stay crisp at 1x and on high-DPI screens.

#include <QIcon>

enum class Glyph {
    Open, Save, Copy, Paste, Tools, Colour, Undo, Print, PasteGradient, CopyToBuffer,
    PasteBuffer, Preview, Apply, Logging
};

QIcon GlyphIcon(Glyph glyph);
// One glyph rendered at `size` device pixels.
QPixmap GlyphPixmap(Glyph glyph, int size);
