#include "effects/tile_preview_keys.h"

#include <QFontMetrics>
#include <QPainter>

std::string TilePreviewKeysText(PreviewShows shows) {
    switch (shows) {
        case PreviewShows::Picture:
            return "M  Make Seamless    Enter  Close";
        case PreviewShows::MakeSeamless:
            return "M  The picture as it is    Enter  Close    (showing Make Seamless)";
        case PreviewShows::MakeSeamlessRefused:
            return "M  Make Seamless    Enter  Close    (not enough memory for Make Seamless)";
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
    const int baseline = canvas.Height() - kPreviewKeysMargin - metrics.descent();
    const QString line = QString::fromStdString(text);
    painter.setPen(Qt::black);
    painter.drawText(kPreviewKeysMargin + 1, baseline + 1, line);
    painter.setPen(Qt::white);
    painter.drawText(kPreviewKeysMargin, baseline, line);
}
