/*
 * Shows the log read-only in a window that can stay open beside the main one. Its text comes from
 * LogViewerModel, which is refreshed on each real showing and by the Refresh button. ShowLog hides
 * the tool box and closeEvent brings it back, so the two form a pair. The links to the main window
 * are optional callbacks, each tested before it is called.
 */
#include "ui/log_viewer.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include "log/log_text.h"
#include "ui/log_printing.h"
#include "ui/log_window_parts.h"
#include "ui/qt_text.h"

TfLog::TfLog(WorkingDocument& doc, QWidget* parent) : QWidget(parent, Qt::Window), model_(doc) {
    setObjectName("TfLog");
    setWindowTitle("Log File");
    resize(560, 400);
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);

    mLog_ = new QPlainTextEdit(this);
    mLog_->setReadOnly(true);
    PlaceLogMemo(mLog_, root);

    QHBoxLayout* row = AddLogButtonRow(this, root);
    QWidget* pLog = row->parentWidget();
    QPushButton* bRefresh = LogButton("bRefresh", "&Refresh", pLog);
    QPushButton* bSaveAs = LogButton("bSaveAs", "&Save As", pLog);
    QPushButton* bCancel = LogButton("bCancel", "&OK", pLog);
    QPushButton* bPrint = LogButton("bPrint", "&Print", pLog);
    row->addWidget(bRefresh);
    row->addWidget(bSaveAs);
    row->addStretch(1);
    row->addWidget(bCancel);
    row->addWidget(bPrint);

    connect(bRefresh, &QPushButton::clicked, this, &TfLog::bRefreshClick);
    connect(bSaveAs, &QPushButton::clicked, this, &TfLog::bSaveAsClick);
    connect(bCancel, &QPushButton::clicked, this, &TfLog::bCancelClick);
    connect(bPrint, &QPushButton::clicked, this, &TfLog::bPrintClick);
}

TfLog::~TfLog() = default;

// Created on first use and kept for the window's life, so print settings carry over between
// prints.
QPrinter& TfLog::Printer() {
    if (!printer_) printer_ = std::make_unique<QPrinter>();
    return *printer_;
}

// A hidden window loads the log through showEvent. One that is already visible gets no new show
// event from show(), so it has to be refreshed here explicitly.
void TfLog::ShowLog() {
    if (showToolBox) showToolBox(false);
    if (isVisible()) bRefreshClick();  // already open: bring it up to date
    show();
    raise();
    activateWindow();
}

void TfLog::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A window coming back from the task bar keeps what it shows.
    if (!event->spontaneous()) bRefreshClick();
}

void TfLog::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    // Both the bCancel button, through close(), and the title bar end up here, so the tool box
    // returns either way.
    if (showToolBox) showToolBox(true);
}

void TfLog::ShowLines() {
    // An entry's own line breaks (CR LF) show as the memo's.
    mLog_->setPlainText(QText(TextFromLines(model_.Lines())).replace("\r\n", "\n"));
}

void TfLog::bRefreshClick() {
    // Must precede ShowLines, which only copies the lines the model holds into the memo.
    model_.Refresh();
    ShowLines();
}

void TfLog::bSaveAsClick() {
    // Without the callback the model gets an empty folder; likewise, a missing option callback
    // below counts as unchecked.
    const std::string folder = pictureFolder ? pictureFolder() : std::string();
    const bool withPicture = saveImageWithLogFileName && saveImageWithLogFileName();
    const LogSaveOutcome outcome = model_.SaveAs(folder, withPicture);
    // The picture step runs only after the log was really saved and the model proposed a picture
    // name, so a cancelled or failed save does not lead on to a second dialog.
    if (outcome.saved && outcome.proposedPictureName && pictureSave) pictureSave(outcome);
}

void TfLog::bCancelClick() { close(); }

void TfLog::bPrintClick() { PrintLogLinesWithDialog(this, Printer(), model_.Lines()); }
