#include "effects/tile_preview_model.h"

#include <algorithm>
#include <cstring>
#include <string>

#include <QFontMetrics>
#include <QPainter>

const std::array<SampleTextLine, 16>& SampleTextLines() {
    // Built once, on the first call, and shared by every later one.
    static const std::array<SampleTextLine, 16> lines = [] {
        const TColor colours[16] = {
            RGBColour(0, 0, 0),     RGBColour(255, 255, 255), RGBColour(0, 255, 255), RGBColour(0, 0, 255),
            RGBColour(255, 0, 0),   RGBColour(255, 0, 255),   RGBColour(128, 0, 128), RGBColour(255, 255, 0),
            RGBColour(0, 128, 0),   RGBColour(0, 0, 128),     RGBColour(0, 255, 0),   RGBColour(128, 0, 0),
            RGBColour(128, 128, 0), RGBColour(128, 128, 128), RGBColour(0, 128, 128), RGBColour(192, 192, 192)};
        std::array<SampleTextLine, 16> l{};
        for (int i = 0; i < 16; ++i) l[i] = {36 * i, colours[i]};
        return l;
    }();
    return lines;
}

void RenderTilePreview(const TFastDIB& picture, TFastDIB& canvas, const QFont& face) {
    if (canvas.Empty()) return;
    // Clears the canvas first, so anything the tiling does not cover is black and not left from an
    // earlier paint.
    canvas.Fill(TPixel24{});
    picture.TileTo(canvas, 0, 0, canvas.Width(), canvas.Height());

    QImage view = canvas.View();
    QPainter painter(&view);
    painter.setBackgroundMode(Qt::TransparentMode);
    // Text is placed by the top of its line, as the window's canvas does.
    auto column = [&](int points, bool bold, auto xOf) {
        QFont font = face;
        font.setPointSize(points);
        font.setBold(bold);
        painter.setFont(font);
        const QFontMetrics metrics(font);
        // The position is worked out after the font is set, because the right column depends on
        // the measured width; the left one ignores it.
        const int x = xOf(metrics.horizontalAdvance(kSampleText));
        for (const SampleTextLine& line : SampleTextLines()) {
            painter.setPen(QColor(RedOf(line.colour), GreenOf(line.colour), BlueOf(line.colour)));
            // Adding the ascent turns the line's top into a baseline: top 72 with ascent 30 draws
            // at 102.
            painter.drawText(x, line.y + metrics.ascent(), kSampleText);
        }
    };
    column(kLargeSamplePoints, true, [](int) { return kSampleTextLeft; });
    // On a canvas 800 wide, text 90 wide starts at 800 - 90 - 12 = 698; on a very narrow canvas
    // the start can be negative.
    column(kSmallSamplePoints, false, [&](int width) { return SampleTextRightX(canvas.Width(), width); });
}

std::string PreviewZoomText(int zoomIndex) {
    const PreviewZoom z = kPreviewZooms[static_cast<std::size_t>(zoomIndex)];
    return "Zoom " + std::to_string(z.num) + ":" + std::to_string(z.den) + " (keys: - and +, or the wheel)";
}

TFastDIB ZoomedTile(const TFastDIB& tile, PreviewZoom zoom) {
    const int w = tile.Width(), h = tile.Height();
    if (zoom.num == zoom.den || w == 0 || h == 0) return tile;
    const int outW = std::max(1, static_cast<int>(static_cast<long long>(w) * zoom.num / zoom.den));
    const int outH = std::max(1, static_cast<int>(static_cast<long long>(h) * zoom.num / zoom.den));
    TFastDIB out(outW, outH);
    if (zoom.num > zoom.den) {
        tile.StretchTo(out, 0, 0, outW, outH);
        return out;
    }
    // Averaged over a frame of wrapped pixels around the tile, so the edge
    // pixels mix with their neighbours across the seam, then the middle cut.
    const int pad = 2 * zoom.den;
    TFastDIB framed(w + 2 * pad, h + 2 * pad);
    for (int y = 0; y < framed.Height(); ++y) {
        const int sy = static_cast<int>(((y - pad) % h + h) % h);
        for (int x = 0; x < framed.Width(); ++x) framed.PutPixel(y, x, tile.PixelAt(sy, ((x - pad) % w + w) % w));
    }
    const int scaledW = static_cast<int>(static_cast<long long>(framed.Width()) * zoom.num / zoom.den);
    const int scaledH = static_cast<int>(static_cast<long long>(framed.Height()) * zoom.num / zoom.den);
    const QImage scaled = framed.ConstView().scaled(scaledW, scaledH, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const int cut = pad * zoom.num / zoom.den;
    const QImage middle = scaled.copy(cut, cut, outW, outH).convertToFormat(QImage::Format_BGR888);
    for (int y = 0; y < outH; ++y) std::memcpy(out.Row(y), middle.constScanLine(y), static_cast<std::size_t>(outW) * 3);
    return out;
}
