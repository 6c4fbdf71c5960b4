/*
 * Checks that a print job reaches its PDF only when the document is complete. Each test puts the
 * bytes "old" at a path, points a printer there and passes a drawing callback to
 * PrintThroughTemporaryFile. The callback's result and the bytes it leaves decide whether the old
 * file is replaced, and an entry count of 1 shows that no second file stays behind.
 */
#include <QPainter>
#include <QPrinter>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/test_support.h"
#include "ui/print_to_file.h"

namespace {

void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

int EntryCount(const std::string& folder) {
    int n = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(folder)) ++n;
    return n;
}

}  // namespace

TEST(PrintToFile, ACompleteDocumentReplacesTheFile) {
    const std::string folder = TempFolder();
    const std::string path = folder + "/out.pdf";
    WriteBytes(path, "old");
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(path));
    std::string error;
    EXPECT_TRUE(PrintThroughTemporaryFile(printer, [&] {
        QPainter p;
        if (!p.begin(&printer)) return false;
        p.drawText(10, 10, "tile");
        // Ending the painter finishes the PDF, so its result counts towards success too.
        return p.end();
    }, &error)) << error;
    EXPECT_EQ(ReadFile(path).substr(0, 4), "%PDF");
    // The printer must have its own file name back after the job.
    EXPECT_EQ(printer.outputFileName().toStdString(), path);
    EXPECT_EQ(EntryCount(folder), 1);
}

TEST(PrintToFile, AnIncompleteOrFailedDocumentLeavesTheOldFile) {
    const std::string folder = TempFolder();
    const std::string path = folder + "/out.pdf";
    WriteBytes(path, "old");
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(path));
    // What a full disk leaves: the start of a document without its end.
    std::string error;
    EXPECT_FALSE(PrintThroughTemporaryFile(printer, [&] {
        // Inside the callback the printer's name is not path, which is why "old" survives there.
        WriteBytes(printer.outputFileName().toStdString(), "%PDF-1.4\n1 0 obj");
        return true;
    }, &error));
    EXPECT_NE(error.find("could not be written completely"), std::string::npos) << error;
    EXPECT_FALSE(PrintThroughTemporaryFile(printer, [] { return false; }, &error));
    EXPECT_EQ(ReadFile(path), "old");
    EXPECT_EQ(EntryCount(folder), 1);
}
