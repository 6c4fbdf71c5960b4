/*
 * Treats a sheet of paper as a printer of fixed resolution, so PrintTargetRect and PaintPrintPage
 * serve it unchanged. The PDF is built in memory and goes to the file only once the page is
 * finished.
 */
#include "io/print_pdf.h"

#include <vector>

#include <QBuffer>
#include <QByteArray>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include "core/fast_dib.h"
#include "io/image_files.h"

bool PrintPictureToPdf(const TFastDIB& picture, const PrintRequest& request, PdfPaper paper,
                       const std::string& fileName, std::string* error) {
    const QPageSize size(paper == PdfPaper::Letter ? QPageSize::Letter : QPageSize::A4);
    const QPageLayout layout(size, request.landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                             QMarginsF(0, 0, 0, 0));
    // The page layout has already swapped the sides for landscape, so width and height can be used
    // as they are.
    const QRect page = layout.fullRectPixels(kPdfResolution);
    const PrinterMetrics metrics{kPdfResolution, kPdfResolution, page.width(), page.height()};
    const auto target = PrintTargetRect(request, metrics, {picture.Width(), picture.Height()}, error);
    if (!target) return false;

    QByteArray bytes;
    {
        // This scope closes the painter, the writer and the buffer, in that order, before the
        // bytes are used.
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        // Must match the resolution in the metrics, so that one painter unit is one pixel of the
        // target rectangle.
        writer.setResolution(kPdfResolution);
        writer.setPageLayout(layout);
        writer.setCreator("Tessellor 99");
        QPainter painter;
        if (!painter.begin(&writer)) {
            if (error) *error = "The PDF page could not be started.";
            return false;
        }
        PaintPrintPage(painter, picture, *target, request.frame);
        if (!painter.end()) {
            if (error) *error = "The PDF page could not be finished.";
            return false;
        }
    }
    return WriteWholeFile(fileName, std::vector<std::uint8_t>(bytes.begin(), bytes.end()), error);
}
