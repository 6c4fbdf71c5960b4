/*
 * Points the printer at a temporary file, runs the print callback, reads the result into memory
 * and checks it before writing it to the chosen file; a printer without an output file just runs
 * the callback.
 */
#include "ui/print_to_file.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>

#include "core/atomic_file.h"
#include "ui/qt_text.h"

bool PrintThroughTemporaryFile(QPrinter& printer, const std::function<bool()>& print, std::string* error) {
    const QString target = printer.outputFileName();
    if (target.isEmpty()) return print();
    const QFileInfo info(target);
    // For /tmp/out.pdf and process 4242 this is /tmp/.out.pdf.printing4242.
    const QString temp = info.absolutePath() + "/." + info.fileName() + ".printing" +
                         QString::number(QCoreApplication::applicationPid());
    printer.setOutputFileName(temp);
    const bool printed = print();
    // Restored before any return, so callers see the chosen name again.
    printer.setOutputFileName(target);
    QFile file(temp);
    QByteArray bytes;
    const bool read = file.open(QIODevice::ReadOnly) && !(bytes = file.readAll()).isEmpty();
    file.close();
    // Removed before the result is tested, so a failed print leaves no temporary file behind
    // either.
    QFile::remove(temp);
    if (!printed) return false;
    const std::string name = StdText(target);
    // A PDF the toolkit could not finish (the disk filled up) lacks its end.
    if (!read || (printer.outputFormat() == QPrinter::PdfFormat && !bytes.trimmed().endsWith("%%EOF"))) {
        if (error) *error = "Cannot write \"" + name + "\": the printed document could not be written completely.";
        return false;
    }
    std::string reason;
    if (!WriteFileAtomically(name, bytes.constData(), static_cast<std::size_t>(bytes.size()), &reason)) {
        if (error) *error = "Cannot write \"" + name + "\": " + reason + ".";
        return false;
    }
    return true;
}
