#pragma once
// The window's side of the file dialogs and the clipboard, for QtHost's
// Host entries of the same names.

#include <optional>
#include <string>
#include <string_view>

#include <QString>
#include <QStringList>

class QFileDialog;
class QWidget;
class TFastDIB;

namespace QtHostFiles {

// "Text|*.a;*.b|Other|*.c" as Qt name filters: "Text (*.a *.b)", "Other (*.c)".
// A description that already ends in a bracketed list has it replaced.
QStringList NameFilters(std::string_view filter);

// The toolkit's own file dialog with its columns (size, type, date) shown
// whole and the name column taking the rest; a name too long for it is
// shortened in its middle and is whole in its tip.
void ShowFileColumnsWhole(QFileDialog& dialog);

std::optional<std::string> AskOpenFileName(QWidget* parent, std::string_view caption, std::string_view folder,
                                           std::string_view filter);
// Adds `defaultExtension` to a name typed without one and asks before
// overwriting an existing file.
std::optional<std::string> AskSaveFileName(QWidget* parent, std::string_view caption, std::string_view folder,
                                           std::string_view filter, std::string_view defaultExtension);

bool ClipboardHasPicture();
// The clipboard's image as a 24-bit picture (transparent parts over black).
// False when it holds none, or one too large to take.
bool ClipboardPicture(TFastDIB& picture);
void SetClipboardPicture(const TFastDIB& picture);

}  // namespace QtHostFiles
