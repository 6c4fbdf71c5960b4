/*
 * Forwards to the dialogs' Run methods; a null dialog gives the same answer as a cancelled one,
 * SelectResult::Cancel or false, so callers need no separate test.
 */
#include "ui/qt_host_selection.h"

#include "tools/selection.h"
#include "ui/select_dialog.h"
#include "ui/text_dialog.h"
#include "ui/transparent_dialog.h"

namespace QtHostSelection {

int RunSelectDialog(TfSelect* dialog) { return dialog ? dialog->Run() : static_cast<int>(SelectResult::Cancel); }

bool RunTransparentDialog(TfTrans* dialog, TransparentPasteModel& model) { return dialog && dialog->Run(model); }

bool RunTextDialog(TfText* dialog, TextDialogModel& model) { return dialog && dialog->Run(model); }

}  // namespace QtHostSelection
