#pragma once
// The print command's page written as a one-page PDF file, for printing
// without a printer (the command line's `print`).

#include <string>

#include "io/print_layout.h"

class TFastDIB;

enum class PdfPaper { A4, Letter };

// The PDF's resolution in dots per inch: the page's "printer pixels".
constexpr int kPdfResolution = 600;

// Lays the picture out on one page of `paper` (the whole sheet is the
// printable page; the layout keeps its quarter-inch margins) exactly as the
// print command does on a printer of kPdfResolution dots per inch, and
// writes the PDF to `fileName`.  False with `error` set when the size is
// refused or the file cannot be written; nothing is written then.
bool PrintPictureToPdf(const TFastDIB& picture, const PrintRequest& request, PdfPaper paper,
                       const std::string& fileName, std::string* error);
