#include "ui/log_printing.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

#include "ui/print_to_file.h"

namespace {
QString Q(std::string_view s) { return QString::fromLocal8Bit(s.data(), static_cast<qsizetype>(s.size())); }
}  // namespace

int PrintLogLines(QPrinter& printer, const std::vector<std::string>& lines) {
    if (lines.empty()) return 0;
    QPainter painter;
    if (!painter.begin(&printer)) return 0;
    QFont font("Times New Roman");
    font.setStyleHint(QFont::Serif);
    font.setPointSize(10);
    painter.setFont(font);
    const QFontMetrics metrics = painter.fontMetrics();
    const int step = metrics.lineSpacing();
    const QRect page = painter.viewport();
    const int pageHeight = page.height();

    int pages = 1;
    int top = 0;
    for (const auto& line : lines) {
        if (top > 0 && top + step > pageHeight) {
            printer.newPage();
            ++pages;
            top = 0;
        }
        painter.drawText(0, top + metrics.ascent(), Q(line));
        top += step;
    }
    painter.end();
    return pages;
}

void PrintLogLinesWithDialog(QWidget* parent, QPrinter& printer, const std::vector<std::string>& lines) {
    if (lines.empty()) return;
    QPrintDialog dialog(&printer, parent);
    dialog.setObjectName("PD1");
    if (dialog.exec() != QDialog::Accepted) return;
    std::string error;
    if (!PrintThroughTemporaryFile(printer, [&] { return PrintLogLines(printer, lines) > 0; }, &error) &&
        !error.empty())
        QMessageBox::warning(parent, QApplication::applicationDisplayName(), QString::fromStdString(error));
}

std::optional<std::string> AskSaveTextFileNameDialog(QWidget* parent, std::string_view caption,
                                                     std::string_view folder, std::string_view filter,
                                                     std::string_view defaultExt) {
    QFileDialog dialog(parent, Q(caption), Q(folder), Q(filter));
    dialog.setObjectName("SD1");
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(Q(defaultExt));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return dialog.selectedFiles().front().toLocal8Bit().toStdString();
}
