#include "ui/glyphs.h"

#include "ui/glyph_colours.h"

#include <iterator>

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

void Page(QPainter& p, const GlyphColours& c, QRectF r) {
    p.setPen(QPen(c.ink, 1.0));
    p.setBrush(c.paper);
    p.drawRect(r);
}

void Tile4(QPainter& p, const GlyphColours& c, QRectF r) {
    // A 2 x 2 repeat of one small motif: the program's mark.
    const qreal w = r.width() / 2, h = r.height() / 2;
    for (int j = 0; j < 2; ++j)
        for (int i = 0; i < 2; ++i) {
            const QRectF cell(r.left() + i * w, r.top() + j * h, w, h);
            p.setPen(Qt::NoPen);
            p.setBrush(c.blue.lighter(150));
            p.drawRect(cell);
            p.setBrush(c.blue);
            p.drawEllipse(cell.center(), w * 0.3, h * 0.3);
        }
    p.setPen(QPen(c.ink, 1.0));
    p.setBrush(Qt::NoBrush);
    p.drawRect(r);
}

// The two points must differ, since the direction is divided by their distance. u points along the
// arrow and n across it; the head reaches 1.2 units past `to`, with its base 2.6 behind and 2.4 to
// each side. From (8, 8) to (11.5, 10.5) the tip lands near (12.5, 11.2).
void Arrow(QPainter& p, QPointF from, QPointF to, QColor colour) {
    p.setPen(QPen(colour, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawLine(from, to);
    const QPointF d = to - from;
    const qreal len = std::hypot(d.x(), d.y());
    const QPointF u = d / len, n(-u.y(), u.x());
    QPolygonF head;
    head << to + u * 1.2 << to - u * 2.6 + n * 2.4 << to - u * 2.6 - n * 2.4;
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPolygon(head);
}

void DrawOpen(QPainter& p, const GlyphColours& c) {
    p.setPen(QPen(c.ink, 1.0));
    p.setBrush(c.amber.darker(110));
    p.drawRect(QRectF(1.5, 4.5, 12, 9));
    p.setBrush(c.amber);
    QPolygonF flap;
    flap << QPointF(3.5, 7.5) << QPointF(15.0, 7.5) << QPointF(13.0, 13.5) << QPointF(1.5, 13.5);
    p.drawPolygon(flap);
    p.drawLine(QPointF(1.5, 4.5), QPointF(5.5, 4.5));
}

void DrawSave(QPainter& p, const GlyphColours& c) {
    p.setPen(QPen(c.ink, 1.0));
    p.setBrush(c.blue);
    p.drawRoundedRect(QRectF(1.5, 1.5, 13, 13), 1.2, 1.2);
    p.setBrush(c.paper);
    p.drawRect(QRectF(4.5, 1.5, 7, 5));
    p.setBrush(c.blue.darker(140));
    p.drawRect(QRectF(4.5, 9.5, 7, 5));
}

void DrawCopy(QPainter& p, const GlyphColours& c) {
    Page(p, c, QRectF(1.5, 1.5, 8, 10));
    Page(p, c, QRectF(6.5, 4.5, 8, 10));
    p.setPen(QPen(c.ink.lighter(200), 1.0));
    for (qreal y = 7.5; y < 13; y += 2) p.drawLine(QPointF(8.5, y), QPointF(12.5, y));
}

void DrawPaste(QPainter& p, const GlyphColours& c) {
    p.setPen(QPen(c.ink, 1.0));
    p.setBrush(c.amber.darker(120));
    p.drawRoundedRect(QRectF(2.5, 2.5, 11, 12.5), 1, 1);
    p.setBrush(c.ink);
    p.drawRect(QRectF(5.5, 1.0, 5, 3));
    Page(p, c, QRectF(4.5, 5.5, 7, 8));
}

void DrawTools(QPainter& p, const GlyphColours& c) {
    // A pencil crossing a brush.
    p.setPen(QPen(c.ink, 1.0));
    p.save();
    p.translate(8, 8);
    p.rotate(45);
    p.setBrush(c.amber);
    p.drawRect(QRectF(-1.8, -7, 3.6, 10));
    QPolygonF tip;
    tip << QPointF(-1.8, 3) << QPointF(1.8, 3) << QPointF(0, 6.8);
    p.setBrush(c.paper);
    p.drawPolygon(tip);
    p.restore();
    p.save();
    p.translate(8, 8);
    p.rotate(-45);
    p.setBrush(c.red);
    p.drawRect(QRectF(-1.2, -7, 2.4, 8));
    p.setBrush(c.ink);
    p.drawEllipse(QRectF(-2.2, 1, 4.4, 5));
    p.restore();
}

void DrawColour(QPainter& p, const GlyphColours& c) {
    const QColor bars[] = {c.red, c.green, c.blue};
    for (int i = 0; i < 3; ++i) {
        p.setPen(QPen(c.ink, 1.0));
        p.setBrush(bars[i]);
        const qreal h = 6 + 3 * i;
        p.drawRect(QRectF(1.5 + i * 4.5, 14.5 - h, 3.5, h));
    }
}

void DrawUndo(QPainter& p, const GlyphColours& c) {
    QPainterPath path;
    path.moveTo(4, 6);
    path.cubicTo(QPointF(10, 2), QPointF(16, 7), QPointF(11, 13));
    p.setPen(QPen(c.blue, 2.0, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
    QPolygonF head;
    head << QPointF(1.0, 5.0) << QPointF(6.5, 2.0) << QPointF(6.0, 9.0);
    p.setPen(Qt::NoPen);
    p.setBrush(c.blue);
    p.drawPolygon(head);
}

void DrawPrint(QPainter& p, const GlyphColours& c) {
    Page(p, c, QRectF(4.5, 1.5, 7, 5));
    p.setPen(QPen(c.ink, 1.0));
    p.setBrush(QColor(170, 174, 180));
    p.drawRoundedRect(QRectF(1.5, 6.5, 13, 6), 1, 1);
    Page(p, c, QRectF(4.5, 10.5, 7, 4));
    p.setPen(Qt::NoPen);
    p.setBrush(c.green);
    p.drawRect(QRectF(11.5, 8, 1.5, 1.5));
}

void DrawPasteGradient(QPainter& p, const GlyphColours& c) {
    QLinearGradient grad(QPointF(1, 1), QPointF(15, 15));
    grad.setColorAt(0, c.red);
    grad.setColorAt(0.5, c.amber);
    grad.setColorAt(1, c.blue);
    p.setPen(QPen(c.ink, 1.0));
    p.setBrush(grad);
    p.drawRect(QRectF(1.5, 1.5, 13, 13));
}

void DrawCopyToBuffer(QPainter& p, const GlyphColours& c) {
    Tile4(p, c, QRectF(1.5, 1.5, 8, 8));
    p.setPen(QPen(c.ink, 1.0));
    p.setBrush(QColor(200, 204, 210));
    p.drawRect(QRectF(9.5, 10.5, 5, 4));
    Arrow(p, QPointF(8, 8), QPointF(11.5, 10.5), c.green);
}

void DrawPasteBuffer(QPainter& p, const GlyphColours& c) {
    p.setPen(QPen(c.ink, 1.0));
    p.setBrush(QColor(200, 204, 210));
    p.drawRect(QRectF(1.5, 1.5, 5, 4));
    Tile4(p, c, QRectF(6.5, 6.5, 8, 8));
    Arrow(p, QPointF(4.5, 6), QPointF(8, 9), c.green);
}

void DrawPreview(QPainter& p, const GlyphColours& c) { Tile4(p, c, QRectF(1.5, 1.5, 13, 13)); }

void DrawApply(QPainter& p, const GlyphColours& c) {
    QPolygonF play;
    play << QPointF(4, 2) << QPointF(14, 8) << QPointF(4, 14);
    p.setPen(QPen(c.green.darker(140), 1.0));
    p.setBrush(c.green);
    p.drawPolygon(play);
}

void DrawLogging(QPainter& p, const GlyphColours& c) {
    Page(p, c, QRectF(2.5, 1.5, 10, 13));
    p.setPen(QPen(c.red, 1.2));
    for (qreal y = 4.5; y < 13; y += 2.5) p.drawLine(QPointF(4.5, y), QPointF(10.5, y));
}

// One drawing step per glyph, in the enum's order.
using GlyphDrawing = void (*)(QPainter&, const GlyphColours&);
constexpr GlyphDrawing kGlyphDrawings[] = {
    &DrawOpen,           // Open
    &DrawSave,           // Save
    &DrawCopy,           // Copy
    &DrawPaste,          // Paste
    &DrawTools,          // Tools
    &DrawColour,         // Colour
    &DrawUndo,           // Undo
    &DrawPrint,          // Print
    &DrawPasteGradient,  // PasteGradient
    &DrawCopyToBuffer,   // CopyToBuffer
    &DrawPasteBuffer,    // PasteBuffer
    &DrawPreview,        // Preview
    &DrawApply,          // Apply
    &DrawLogging,        // Logging
};
static_assert(std::size(kGlyphDrawings) == static_cast<std::size_t>(Glyph::Logging) + 1);

void Draw(QPainter& p, Glyph g) { kGlyphDrawings[static_cast<std::size_t>(g)](p, CurrentGlyphColours()); }

}  // namespace

QPixmap RenderGlyph(int size, const std::function<void(QPainter&)>& draw) {
    QPixmap pm(size, size);
    // A new pixmap's contents are undefined, so it has to be cleared before a glyph that leaves
    // gaps is drawn.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing, true);
    // Dividing by 16.0 keeps the fraction: size 24 scales by 1.5, where whole-number division
    // would give 1.
    p.scale(size / 16.0, size / 16.0);
    draw(p);
    return pm;
}

QIcon RenderGlyphIcon(const std::function<QPixmap(int size)>& pixmap) {
    QIcon icon;
    // Each size is drawn afresh, not resampled from one bitmap, so lines stay sharp; QIcon picks
    // among them for the size needed.
    for (int size : {16, 24, 32, 48}) icon.addPixmap(pixmap(size));
    return icon;
}

QPixmap GlyphPixmap(Glyph glyph, int size) {
    return RenderGlyph(size, [glyph](QPainter& p) { Draw(p, glyph); });
}

QIcon GlyphIcon(Glyph glyph) {
    return RenderGlyphIcon([glyph](int size) { return GlyphPixmap(glyph, size); });
}
