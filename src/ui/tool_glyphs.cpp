#include "ui/tool_glyphs.h"

#include "ui/glyph_colours.h"
#include "ui/glyphs.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

using namespace glyph_colours;

// Strokes the line twice, the wider ink one first, so the colour lies on top with a dark edge.
// With width 1.6 the ink is 2.8 wide, which leaves 0.6 showing on either side.
void Handle(QPainter& p, QPointF from, QPointF to, QColor colour, qreal width) {
    p.setPen(QPen(kInk, width + 1.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(from, to);
    p.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(from, to);
}

void Draw(QPainter& p, DrawingTool tool) {
    switch (tool) {
        case DrawingTool::FreeHand: {
            Handle(p, QPointF(14, 2), QPointF(7.5, 8.5), kWood, 1.6);
            QPainterPath tip;
            tip.moveTo(7.5, 7.0);
            tip.cubicTo(4.0, 7.5, 5.0, 12.0, 1.5, 14.5);
            tip.cubicTo(6.0, 14.0, 9.5, 12.5, 9.0, 8.5);
            tip.closeSubpath();
            p.setPen(QPen(kInk, 0.9));
            p.setBrush(kBlue);
            p.drawPath(tip);
            break;
        }
        case DrawingTool::Ellipse:
            p.setPen(QPen(kInk, 1.4));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(QRectF(1.5, 3.5, 13, 9));
            break;
        case DrawingTool::Rectangle:
            p.setPen(QPen(kInk, 1.4));
            p.setBrush(Qt::NoBrush);
            p.drawRect(QRectF(2, 3.5, 12, 9));
            break;
        case DrawingTool::Line:
            p.setPen(QPen(kInk, 1.6, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(2, 14), QPointF(14, 2));
            break;
        case DrawingTool::Text: {
            QFont f("Serif");
            f.setPixelSize(13);
            f.setBold(true);
            p.setFont(f);
            p.setPen(kInk);
            p.drawText(QRectF(0, 0, 16, 16), Qt::AlignCenter, "A");
            break;
        }
        case DrawingTool::Select:
            p.setPen(QPen(kInk, 1.0, Qt::DashLine));
            p.setBrush(Qt::NoBrush);
            p.drawRect(QRectF(2.5, 2.5, 11, 11));
            break;
        case DrawingTool::Fill: {
            // A tipped bucket pouring.
            QPolygonF bucket;
            bucket << QPointF(4, 5) << QPointF(10, 2) << QPointF(14, 9) << QPointF(8, 12);
            p.setPen(QPen(kInk, 1.0));
            p.setBrush(kPaper);
            p.drawPolygon(bucket);
            p.setPen(Qt::NoPen);
            p.setBrush(kRed);
            QPainterPath paint;
            paint.moveTo(4, 5);
            paint.cubicTo(1, 7, 1.5, 11, 2.5, 14);
            paint.cubicTo(3.5, 11, 4.5, 8, 6, 6.5);
            paint.closeSubpath();
            p.drawPath(paint);
            break;
        }
        case DrawingTool::EyeDropper:
            Handle(p, QPointF(13, 3), QPointF(6, 10), kPaper, 2.2);
            p.setPen(QPen(kInk, 1.0));
            p.setBrush(kAmber);
            p.drawEllipse(QRectF(10.5, 1.5, 4, 4));
            p.setPen(QPen(kBlue, 1.4, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(6, 10), QPointF(2, 14));
            break;
        case DrawingTool::Clone:
            // A rubber stamp: handle, block and the print under it.
            Handle(p, QPointF(8, 1.5), QPointF(8, 6), kWood, 2.4);
            p.setPen(QPen(kInk, 1.0));
            p.setBrush(kAmber);
            p.drawRect(QRectF(3.5, 6.5, 9, 4));
            p.setPen(QPen(kRed, 1.6, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(3, 13.5), QPointF(13, 13.5));
            break;
    }
}

// Cursor strokes: a white rim under black ink keeps them visible on any
// picture.
void Ink(QPainter& p, const QPainterPath& path, qreal width = 1.0) {
    // At width 1 the white stroke is 3 wide and shows one pixel on either side. strokePath leaves
    // the inside of closed shapes unpainted, so the picture shows through.
    p.strokePath(path, QPen(Qt::white, width + 2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.strokePath(path, QPen(Qt::black, width, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
}

// The arms reach 7 to each side of the hot pixel's centre: for y = 10 the upright runs from 3.5 to
// 17.5, around 10.5. The half keeps a one-pixel stroke on whole pixels.
QPainterPath Cross(int x, int y) {
    QPainterPath path;
    path.moveTo(x + 0.5, y - 6.5);
    path.lineTo(x + 0.5, y + 7.5);
    path.moveTo(x - 6.5, y + 0.5);
    path.lineTo(x + 7.5, y + 0.5);
    return path;
}

void DrawCursor(QPainter& p, const ToolInfo& t) {
    const int x = t.hotX, y = t.hotY;
    QPainterPath shape;
    switch (t.tool) {
        case DrawingTool::Ellipse:
            shape = Cross(x, y);
            shape.addEllipse(QRectF(x + 5.5, y + 5.5, 12, 8));
            break;
        case DrawingTool::Rectangle:
            shape = Cross(x, y);
            shape.addRect(QRectF(x + 5.5, y + 5.5, 12, 8));
            break;
        case DrawingTool::Line:
            shape = Cross(x, y);
            shape.moveTo(x + 5.5, y + 15.5);
            shape.lineTo(x + 16.5, y + 5.5);
            break;
        case DrawingTool::Select: {
            shape = Cross(x, y);
            for (int i = 0; i < 3; ++i) {
                shape.moveTo(x + 5.5 + 4 * i, y + 5.5);
                shape.lineTo(x + 7.5 + 4 * i, y + 5.5);
                shape.moveTo(x + 5.5, y + 5.5 + 4 * i);
                shape.lineTo(x + 5.5, y + 7.5 + 4 * i);
            }
            break;
        }
        case DrawingTool::FreeHand:
            // The brush tip at the hot spot, the handle up and to the right.
            shape.moveTo(x + 0.5, y + 0.5);
            shape.cubicTo(x + 1.5, y - 4.5, x + 3.5, y - 6.5, x + 6.5, y - 6.5);
            shape.lineTo(x + 8.5, y - 4.5);
            shape.cubicTo(x + 8.5, y - 1.5, x + 5.5, y + 0.5, x + 0.5, y + 0.5);
            shape.moveTo(x + 7.5, y - 5.5);
            shape.lineTo(x + 19.5, y - 17.5);
            break;
        case DrawingTool::EyeDropper:
            shape.moveTo(x + 0.5, y + 0.5);
            shape.lineTo(x + 12.5, y - 11.5);
            shape.moveTo(x + 3.5, y - 0.5);
            shape.lineTo(x + 14.5, y - 11.5);
            shape.addEllipse(QRectF(x + 12.5, y - 18.5, 7, 7));
            break;
        case DrawingTool::Fill: {
            // The drip's end is the hot spot; the bucket tilts above it.
            QPolygonF bucket;
            bucket << QPointF(x + 2.5, y - 12.5) << QPointF(x + 10.5, y - 18.5) << QPointF(x + 17.5, y - 8.5)
                   << QPointF(x + 9.5, y - 2.5);
            shape.addPolygon(bucket);
            shape.closeSubpath();
            shape.moveTo(x + 2.5, y - 12.5);
            shape.lineTo(x + 0.5, y + 0.5);
            break;
        }
        case DrawingTool::Clone:
            // Cross hairs in a circle: the brush's centre.
            shape = Cross(x, y);
            shape.addEllipse(QRectF(x - 4.5, y - 4.5, 10, 10));
            break;
        case DrawingTool::Text: break;
    }
    Ink(p, shape);
}

}  // namespace

QPixmap ToolPixmap(DrawingTool tool, int size) {
    return RenderGlyph(size, [tool](QPainter& p) { Draw(p, tool); });
}

QIcon ToolIcon(DrawingTool tool) {
    return RenderGlyphIcon([tool](int size) { return ToolPixmap(tool, size); });
}

QCursor ToolCursor(DrawingTool tool) {
    if (tool == DrawingTool::Text) return QCursor(Qt::IBeamCursor);
    const ToolInfo& info = ToolInfoOf(tool);
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    {
        // The block ends the painter before the pixmap is handed to the cursor.
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing, false);
        DrawCursor(p, info);
    }
    return QCursor(pm, info.hotX, info.hotY);
}
