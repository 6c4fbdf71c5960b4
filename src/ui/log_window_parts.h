#pragma once
// The parts the log viewer and the log editor share: the memo that fills the
// window and the row of buttons under it.

class QHBoxLayout;
class QPlainTextEdit;
class QPushButton;
class QVBoxLayout;
class QWidget;

// A button of the row; Enter belongs to the memo, never to a button.
QPushButton* LogButton(const char* name, const char* text, QWidget* parent);
// Names the memo "mLog", turns wrapping off, keeps its vertical scroll bar
// and lets it take the window's height in `root`.
void PlaceLogMemo(QPlainTextEdit* memo, QVBoxLayout* root);
// The panel "pLog" under the memo; the buttons go into the row returned.
QHBoxLayout* AddLogButtonRow(QWidget* window, QVBoxLayout* root);
