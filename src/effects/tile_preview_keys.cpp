#include "effects/tile_preview_keys.h"

#include <QFontMetrics>
#include <QPainter>

#include "core/qt_text.h"

PreviewShows NextPreviewShows(PreviewShows shows) {
    switch (shows) {
        case PreviewShows::Picture: return PreviewShows::MakeSeamless;
        case PreviewShows::MakeSeamless:
        case PreviewShows::MakeSeamlessRefused: return PreviewShows::QuiltSeamless;
        case PreviewShows::QuiltSeamless:
        case PreviewShows::QuiltSeamlessRefused: return PreviewShows::Picture;
    }
    return PreviewShows::Picture;
}

std::string TilePreviewKeysText(PreviewShows shows) {
    switch (shows) {
        case PreviewShows::Picture: return "Showing: the picture   (key: M Make Seamless, to compare)";
        case PreviewShows::MakeSeamless: return "Showing: Make Seamless   (key: M Quilt Seamless)";
        case PreviewShows::MakeSeamlessRefused:
            return "Showing: the picture, not enough memory for Make Seamless   (key: M Quilt Seamless)";
        case PreviewShows::QuiltSeamless: return "Showing: Quilt Seamless   (key: M the picture as it is)";
        case PreviewShows::QuiltSeamlessRefused:
            return "Showing: the picture, too small for Quilt Seamless   (key: M the picture as it is)";
    }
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
