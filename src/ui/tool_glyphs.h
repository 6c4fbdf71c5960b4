#pragma once
// The drawing tools' button glyphs (vector shapes on a 16 x 16 grid, in the
// style of the tool bar's) and their cursors over the picture: 32 x 32,
// black with a white rim, hot spots as the tool table gives them.

#include <QCursor>
#include <QIcon>

#include "tools/drawing_tools.h"

QIcon ToolIcon(DrawingTool tool);
QPixmap ToolPixmap(DrawingTool tool, int size);
// The text tool shows the system's I-beam.
QCursor ToolCursor(DrawingTool tool);
