#pragma once
// The colours every vector-drawn glyph of the window is painted in, so the
// tool bar's and the tool box's glyphs match.

#include <QColor>

namespace glyph_colours {

inline const QColor kInk(40, 44, 52);
inline const QColor kPaper(250, 250, 246);
inline const QColor kBlue(52, 110, 200);
inline const QColor kGreen(46, 150, 80);
inline const QColor kAmber(230, 170, 40);
inline const QColor kRed(205, 60, 50);
inline const QColor kWood(170, 120, 70);

}  // namespace glyph_colours
