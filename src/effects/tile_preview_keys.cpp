/*
 * Chooses the line that names what the preview shows and draws it over the finished canvas. It
 * must be drawn after the tiles, which would otherwise cover it.
 */
#include "effects/tile_preview_keys.h"

#include <QFontMetrics>
#include <QPainter>

#include "core/qt_text.h"

std::string TilePreviewKeysText(PreviewShows shows) {
    switch (shows) {
        case PreviewShows::Picture: return "Showing: the picture   (key: M Make Seamless, to compare)";
        case PreviewShows::MakeSeamless: return "Showing: Make Seamless   (key: M the picture as it is)";
        case PreviewShows::MakeSeamlessRefused:
            return "Showing: the picture, not enough memory for Make Seamless   (key: M Make Seamless)";
    }
    // Reached only for a value outside the enumerators; RenderPreviewKeys draws nothing for empty
    // text.
    return {};
}

void RenderPreviewKeys(TFastDIB& canvas, const QFont& face, const std::string& text) {
    if (canvas.Empty() || text.empty()) return;
    QImage view = canvas.View();
    QPainter painter(&view);
    QFont font = face;
    font.setPointSize(kPreviewKeysPoints);
    font.setBold(false);
    painter.setFont(font);
    const QFontMetrics metrics(font);
    // drawText places text by its baseline, so the descent is taken off too: height 200 and
    // descent 3 give 200 - 8 - 3 = 189.
    const int baseline = canvas.Height() - kPreviewKeysMargin - metrics.descent();
    const QString line = QText(text);
    // The shadow goes first, one pixel right and down, so the white text lies on top.
    painter.setPen(Qt::black);
    painter.drawText(kPreviewKeysMargin + 1, baseline + 1, line);
    painter.setPen(Qt::white);
    painter.drawText(kPreviewKeysMargin, baseline, line);
}
