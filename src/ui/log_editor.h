#pragma once
// TfELog: the log editor, a sizeable modal window over LogEditorModel.

#include <functional>
#include <memory>

#include <QDialog>
#include <QPlainTextEdit>

#include "log/log_editor_model.h"

class QPrinter;
class WorkingDocument;

// The editor's memo: Enter alone inserts nothing (and does not reach the
// window's buttons); Ctrl+Enter breaks the line.
class TLogMemo : public QPlainTextEdit {
    Q_OBJECT
public:
    using QPlainTextEdit::QPlainTextEdit;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

class TfELog : public QDialog {
    Q_OBJECT
public:
    explicit TfELog(WorkingDocument& doc, QWidget* parent = nullptr);
    ~TfELog() override;

    // Hides (false) or shows (true) the tool box; set once by the main window.
    std::function<void(bool)> showToolBox;

    // EditLog1 after its check: loads the log and shows the editor modally.
    int Run();

    LogEditorModel& Model() { return model_; }
    TLogMemo* Memo() const { return mLog_; }
    QPrinter& Printer();

public Q_SLOTS:
    void bSaveAsClick();
    void bCancelClick();
    void bOKClick();
    void bPrintClick();
    // Escape, the title bar's close button and close() come here: a
    // modified text asks first.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Closed();

    LogEditorModel model_;
    TLogMemo* mLog_;
    std::unique_ptr<QPrinter> printer_;
};
