#pragma once
// The window's side of the selection, transparent paste and text dialogs,
// for QtHost's Host entries of the same names.

class TextDialogModel;
class TransparentPasteModel;
class TfSelect;
class TfTrans;
class TfText;

namespace QtHostSelection {

// Each answers "cancelled" when its dialog does not exist.
int RunSelectDialog(TfSelect* dialog);
bool RunTransparentDialog(TfTrans* dialog, TransparentPasteModel& model);
bool RunTextDialog(TfText* dialog, TextDialogModel& model);

}  // namespace QtHostSelection
