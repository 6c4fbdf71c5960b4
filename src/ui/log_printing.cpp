#include "ui/log_printing.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QTextLayout>
#include <QTextOption>

#include "ui/print_dialog.h"

#include "ui/print_to_file.h"
#include "core/qt_text.h"
#include "ui/qt_host_files.h"

namespace {}  // namespace

QStringList PrintedLogLines(const std::vector<std::string>& lines, const QFont& font, int width, QPaintDevice* device) {
    QStringList printed;
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    for (const auto& line : lines) {
        QString text = QText(line);
        // The pair must be replaced first: "a\r\nb" becomes two lines, while replacing the single
        // CR first would leave an empty line between them.
        text.replace("\r\n", "\n").replace('\r', '\n');
        for (const QString& part : text.split('\n')) {
            if (part.isEmpty()) {
                // Added directly so that a blank line in the log still takes up a printed line.
                printed << QString();
                continue;
            }
            QTextLayout layout(part, font, device);
            layout.setTextOption(option);
            layout.beginLayout();
            for (QTextLine l = layout.createLine(); l.isValid(); l = layout.createLine()) {
                // Setting the width is what decides how much text the line holds, so it must come
                // before its start and length are read.
                l.setLineWidth(width);
                QString piece = part.mid(l.textStart(), l.textLength());
                while (piece.endsWith(' ')) piece.chop(1);
                printed << piece;
            }
            layout.endLayout();
        }
    }
    return printed;
}

int PrintLogLines(QPrinter& printer, const std::vector<std::string>& lines) {
    if (lines.empty()) return 0;
    // Set before painting starts, because both the painter's origin and the page rectangle below
    // depend on the margins.
    printer.setPageMargins(QMarginsF(0.25, 0.25, 0.25, 0.25), QPageLayout::Inch);
    QPainter painter;
    if (!painter.begin(&printer)) return 0;
    QFont font("Times New Roman");
    font.setStyleHint(QFont::Serif);
    font.setPointSize(10);
    painter.setFont(font);
    // Taken from the active painter, so the heights are in the printer's pixels, not the screen's.
    const QFontMetrics metrics = painter.fontMetrics();
    const int step = metrics.lineSpacing();
    // The painter's origin is the top-left corner inside the margins.
    const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
    const int pageHeight = page.height();

    int pages = 1;
    int top = 0;
    for (const QString& line : PrintedLogLines(lines, painter.font(), page.width(), &printer)) {
        // With a page height of 100 and a step of 30, lines start at 0, 30 and 60; the next would
        // end at 120, so it opens a new page. The top > 0 test keeps a line taller than the page
        // from leaving a blank page before it.
        if (top > 0 && top + step > pageHeight) {
            printer.newPage();
            ++pages;
            top = 0;
        }
        // drawText takes the baseline, so the ascent is added to keep the first line inside the
        // page.
        painter.drawText(0, top + metrics.ascent(), line);
        top += step;
    }
    // Ends the print job before returning, so the output is finished when the caller goes on.
    painter.end();
    return pages;
}

void PrintLogLinesWithDialog(QWidget* parent, QPrinter& printer, const std::vector<std::string>& lines) {
    if (lines.empty()) return;
    QPrintDialog dialog(&printer, parent);
    dialog.setObjectName("PD1");
    if (dialog.exec() != QDialog::Accepted) return;
    // The job on a fresh copy of the chosen printer: one that failed leaves
    // the choice free for the next try.
    const std::unique_ptr<QPrinter> job = PrinterForJob(printer);
    std::string error;
    if (PrintThroughTemporaryFile(
            *job, [&] { return PrintLogLines(*job, lines) > 0; }, &error))
        ReportPrintedFile(parent, *job);
    else if (!error.empty()) QMessageBox::warning(parent, QApplication::applicationDisplayName(), QText(error));
}

std::optional<std::string> AskSaveTextFileNameDialog(QWidget* parent, std::string_view caption, std::string_view folder,
                                                     std::string_view filter, std::string_view defaultExt) {
    QFileDialog dialog(parent, QText(caption), QText(folder), QText(filter));
    dialog.setObjectName("SD1");
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(QText(defaultExt));
    QtHostFiles::ShowFileColumnsWhole(dialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return StdText(dialog.selectedFiles().front());
}
