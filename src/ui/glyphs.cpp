/*
 * Draws small icons from vector shapes on a 16 x 16 unit grid and renders them at any size.
 * RenderGlyph prepares a transparent pixmap, scales the painter so that 16 units fill it, and
 * calls a drawing function; for the Glyph values that function is Draw, which builds on Page,
 * Tile4 and Arrow. RenderGlyphIcon gathers several sizes into one icon. Pen and brush carry over
 * from shape to shape, so the order of the calls decides both colours and overlap.
 */
#include "ui/glyphs.h"

#include "ui/glyph_colours.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

using namespace glyph_colours;

void Page(QPainter& p, QRectF r) {
    p.setPen(QPen(kInk, 1.0));
    p.setBrush(kPaper);
    p.drawRect(r);
}

void Tile4(QPainter& p, QRectF r) {
    // A 2 x 2 repeat of one small motif: the program's mark.
    const qreal w = r.width() / 2, h = r.height() / 2;
    for (int j = 0; j < 2; ++j)
        for (int i = 0; i < 2; ++i) {
            QRectF c(r.left() + i * w, r.top() + j * h, w, h);
            p.setPen(Qt::NoPen);
            p.setBrush(kBlue.lighter(150));
            p.drawRect(c);
            p.setBrush(kBlue);
            // The last two arguments are radii, so the dot spans 60% of its cell: for r 13 units
            // wide, a cell is 6.5 and the radius 1.95.
            p.drawEllipse(c.center(), w * 0.3, h * 0.3);
        }
    // The outline comes last because the cell fills reach to the edge of r and would cover its
    // inner half.
    p.setPen(QPen(kInk, 1.0));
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

// Coordinates are in 16ths of the icon. Many edges sit on half units because a pen one unit wide
// centred on 1.5 covers 1 to 2, exactly one pixel at size 16. A value without a case draws nothing
// and leaves the pixmap transparent.
void Draw(QPainter& p, Glyph g) {
    switch (g) {
        case Glyph::Open: {
            p.setPen(QPen(kInk, 1.0));
            p.setBrush(kAmber.darker(110));
            p.drawRect(QRectF(1.5, 4.5, 12, 9));
            p.setBrush(kAmber);
            QPolygonF flap;
            flap << QPointF(3.5, 7.5) << QPointF(15.0, 7.5) << QPointF(13.0, 13.5) << QPointF(1.5, 13.5);
            p.drawPolygon(flap);
            p.drawLine(QPointF(1.5, 4.5), QPointF(5.5, 4.5));
            break;
        }
        case Glyph::Save: {
            p.setPen(QPen(kInk, 1.0));
            p.setBrush(kBlue);
            p.drawRoundedRect(QRectF(1.5, 1.5, 13, 13), 1.2, 1.2);
            p.setBrush(kPaper);
            p.drawRect(QRectF(4.5, 1.5, 7, 5));
            p.setBrush(kBlue.darker(140));
            p.drawRect(QRectF(4.5, 9.5, 7, 5));
            break;
        }
        case Glyph::Copy:
            Page(p, QRectF(1.5, 1.5, 8, 10));
            // Drawn second so that it covers the corner of the page behind it.
            Page(p, QRectF(6.5, 4.5, 8, 10));
            p.setPen(QPen(kInk.lighter(200), 1.0));
            // Gives lines at 7.5, 9.5 and 11.5, all inside the front page.
            for (qreal y = 7.5; y < 13; y += 2) p.drawLine(QPointF(8.5, y), QPointF(12.5, y));
            break;
        case Glyph::Paste: {
            p.setPen(QPen(kInk, 1.0));
            p.setBrush(kAmber.darker(120));
            p.drawRoundedRect(QRectF(2.5, 2.5, 11, 12.5), 1, 1);
            p.setBrush(kInk);
            p.drawRect(QRectF(5.5, 1.0, 5, 3));
            Page(p, QRectF(4.5, 5.5, 7, 8));
            break;
        }
        case Glyph::Tools: {
            // A pencil crossing a brush.
            p.setPen(QPen(kInk, 1.0));
            p.save();
            // With the origin at the icon's centre, each tool is drawn upright and the rotation
            // tilts it. The restore between the two matters: without it the - 45 would cancel the
            // 45 and the tools would not cross.
            p.translate(8, 8);
            p.rotate(45);
            p.setBrush(kAmber);
            p.drawRect(QRectF(-1.8, -7, 3.6, 10));
            QPolygonF tip;
            tip << QPointF(-1.8, 3) << QPointF(1.8, 3) << QPointF(0, 6.8);
            p.setBrush(kPaper);
            p.drawPolygon(tip);
            p.restore();
            p.save();
            p.translate(8, 8);
            p.rotate(-45);
            p.setBrush(kRed);
            p.drawRect(QRectF(-1.2, -7, 2.4, 8));
            p.setBrush(kInk);
            p.drawEllipse(QRectF(-2.2, 1, 4.4, 5));
            p.restore();
            break;
        }
        case Glyph::Colour: {
            const QColor bars[] = {kRed, kGreen, kBlue};
            for (int i = 0; i < 3; ++i) {
                p.setPen(QPen(kInk, 1.0));
                p.setBrush(bars[i]);
                // Heights are 6, 9 and 12; subtracting them from 14.5 stands all bars on the same
                // base line.
                const qreal h = 6 + 3 * i;
                p.drawRect(QRectF(1.5 + i * 4.5, 14.5 - h, 3.5, h));
            }
            break;
        }
        case Glyph::Undo: {
            QPainterPath path;
            path.moveTo(4, 6);
            path.cubicTo(QPointF(10, 2), QPointF(16, 7), QPointF(11, 13));
            p.setPen(QPen(kBlue, 2.0, Qt::SolidLine, Qt::RoundCap));
            p.setBrush(Qt::NoBrush);
            p.drawPath(path);
            // The head covers the start of the curve at (4, 6) and points left, so the curve reads
            // as an arrow turning back.
            QPolygonF head;
            head << QPointF(1.0, 5.0) << QPointF(6.5, 2.0) << QPointF(6.0, 9.0);
            p.setPen(Qt::NoPen);
            p.setBrush(kBlue);
            p.drawPolygon(head);
            break;
        }
        case Glyph::Print: {
            Page(p, QRectF(4.5, 1.5, 7, 5));
            p.setPen(QPen(kInk, 1.0));
            p.setBrush(QColor(170, 174, 180));
            p.drawRoundedRect(QRectF(1.5, 6.5, 13, 6), 1, 1);
            // Painted after the body, whose lower edge is at 12.5, so this sheet seems to come out
            // of the front.
            Page(p, QRectF(4.5, 10.5, 7, 4));
            p.setPen(Qt::NoPen);
            p.setBrush(kGreen);
            p.drawRect(QRectF(11.5, 8, 1.5, 1.5));
            break;
        }
        case Glyph::PasteGradient: {
            // The gradient's points are in the same units as the shapes, so it scales with the
            // icon.
            QLinearGradient grad(QPointF(1, 1), QPointF(15, 15));
            grad.setColorAt(0, kRed);
            grad.setColorAt(0.5, kAmber);
            grad.setColorAt(1, kBlue);
            p.setPen(QPen(kInk, 1.0));
            p.setBrush(grad);
            p.drawRect(QRectF(1.5, 1.5, 13, 13));
            break;
        }
        case Glyph::CopyToBuffer:
            Tile4(p, QRectF(1.5, 1.5, 8, 8));
            p.setPen(QPen(kInk, 1.0));
            p.setBrush(QColor(200, 204, 210));
            p.drawRect(QRectF(9.5, 10.5, 5, 4));
            // The arrow runs from the tile to the grey box and comes last to lie over both;
            // PasteBuffer mirrors the layout, with the arrow from box to tile.
            Arrow(p, QPointF(8, 8), QPointF(11.5, 10.5), kGreen);
            break;
        case Glyph::PasteBuffer:
            p.setPen(QPen(kInk, 1.0));
            p.setBrush(QColor(200, 204, 210));
            p.drawRect(QRectF(1.5, 1.5, 5, 4));
            Tile4(p, QRectF(6.5, 6.5, 8, 8));
            Arrow(p, QPointF(4.5, 6), QPointF(8, 9), kGreen);
            break;
        case Glyph::Preview: Tile4(p, QRectF(1.5, 1.5, 13, 13)); break;
        case Glyph::Apply: {
            QPolygonF play;
            play << QPointF(4, 2) << QPointF(14, 8) << QPointF(4, 14);
            p.setPen(QPen(kGreen.darker(140), 1.0));
            p.setBrush(kGreen);
            p.drawPolygon(play);
            break;
        }
        case Glyph::Logging: {
            Page(p, QRectF(2.5, 1.5, 10, 13));
            p.setPen(QPen(kRed, 1.2));
            for (qreal y = 4.5; y < 13; y += 2.5) p.drawLine(QPointF(4.5, y), QPointF(10.5, y));
            break;
        }
    }
}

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
