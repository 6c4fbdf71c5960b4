#pragma once
// What the log viewer and editor share: printing their lines and the text
// save dialog.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <QStringList>

class QFont;
class QPaintDevice;
class QPrinter;
class QWidget;

// Prints the lines as plain text in "Times New Roman" 10 pt (a serif
// stand-in where that font is missing) inside quarter-inch margins: each
// line top to bottom, a line too long for the page wrapped onto the next
// printed lines, a line break inside a line (a text tool's text) starting a
// new printed line, and a new page whenever a page is full.  Returns the
// number of pages printed (0 for no lines or a printer that cannot start).
int PrintLogLines(QPrinter& printer, const std::vector<std::string>& lines);

// The printed lines of the log lines in `font` on `device`, at most `width`
// device pixels wide: broken at line breaks, then at word boundaries (or
// inside a word longer than the width).
QStringList PrintedLogLines(const std::vector<std::string>& lines, const QFont& font, int width, QPaintDevice* device);

// The print dialog on `printer`, then the printing; nothing without lines.
void PrintLogLinesWithDialog(QWidget* parent, QPrinter& printer, const std::vector<std::string>& lines);

// A save dialog for a text file (asks before overwriting, adds `defaultExt`
// to a name typed without an extension); for Host::AskSaveTextFileName.
std::optional<std::string> AskSaveTextFileNameDialog(QWidget* parent, std::string_view caption, std::string_view folder,
                                                     std::string_view filter, std::string_view defaultExt);
