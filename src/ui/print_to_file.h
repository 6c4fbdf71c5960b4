#pragma once
// Printing to a file (the print dialog's "Print to file") through a
// temporary file: the toolkit writes the document beside the chosen file,
// and only a complete document takes that file's place (through
// WriteFileAtomically), so a full disk never leaves half a PDF in place of
// an old file.

#include <functional>
#include <string>

class QPrinter;

// Runs `print` (which paints on `printer`).  When the printer prints to a
// file, the file is written as above; false with `error` set (the system's
// reason, or that the document is incomplete) when that fails, and the old
// file is then untouched.  Otherwise `print`'s result.
bool PrintThroughTemporaryFile(QPrinter& printer, const std::function<bool()>& print, std::string* error);
