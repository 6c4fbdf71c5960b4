#pragma once
// TfLog: the log viewer, a sizeable window (not modal) over LogViewerModel.

#include <functional>
#include <memory>
#include <string>

#include <QWidget>

#include "log/log_viewer_model.h"

class QPlainTextEdit;
class QPrinter;
class QPushButton;
class WorkingDocument;

class TfLog : public QWidget {
    Q_OBJECT
public:
    explicit TfLog(WorkingDocument& doc, QWidget* parent = nullptr);
    ~TfLog() override;

    // Links to the main window, set once by it.
    // Hides (false) or shows (true) the tool box.
    std::function<void(bool)> showToolBox;
    // Whether SaveImagewithLogFileName1 is checked.
    std::function<bool()> saveImageWithLogFileName;
    // The last-used picture folder.
    std::function<std::string()> pictureFolder;
    // After a Save As with the option checked: take the outcome's folder as
    // the last-used picture folder and run the picture Save As proposing
    // its name.
    std::function<void(const LogSaveOutcome&)> pictureSave;

    // ViewLog1 after its check: hides the tool box and shows the window,
    // which loads the log.
    void ShowLog();

    LogViewerModel& Model() { return model_; }
    QPlainTextEdit* Memo() const { return mLog_; }
    QPrinter& Printer();

public Q_SLOTS:
    void bRefreshClick();
    void bSaveAsClick();
    void bCancelClick();
    void bPrintClick();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void ShowLines();

    LogViewerModel model_;
    QPlainTextEdit* mLog_;
    std::unique_ptr<QPrinter> printer_;
};
