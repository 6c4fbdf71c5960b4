#include "ui/log_editor.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPrinter>
#include <QPushButton>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "log/log_text.h"
#include "ui/log_printing.h"
#include "ui/log_window_parts.h"
#include "core/qt_text.h"

void TLogMemo::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (event->modifiers() & Qt::ControlModifier) insertPlainText("\n");
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

TfELog::TfELog(WorkingDocument& doc, QWidget* parent) : QDialog(parent), model_(doc) {
    setObjectName("TfELog");
    setWindowTitle("Edit Log File");
    setSizeGripEnabled(true);
    resize(560, 400);
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);

    mLog_ = new TLogMemo(this);
    PlaceLogMemo(mLog_, root);

    QHBoxLayout* row = AddLogButtonRow(this, root);
    QWidget* pLog = row->parentWidget();
    QPushButton* bSaveAs = LogButton("bSaveAs", "&Save As", pLog);
    QPushButton* bCancel = LogButton("bCancel", "&Cancel", pLog);
    QPushButton* bOK = LogButton("bOK", "&OK", pLog);
    QPushButton* bPrint = LogButton("bPrint", "&Print", pLog);
    row->addWidget(bSaveAs);
    row->addStretch(1);
    row->addWidget(bCancel);
    row->addWidget(bOK);
    row->addWidget(bPrint);

    connect(bSaveAs, &QPushButton::clicked, this, &TfELog::bSaveAsClick);
    connect(bCancel, &QPushButton::clicked, this, &TfELog::bCancelClick);
    connect(bOK, &QPushButton::clicked, this, &TfELog::bOKClick);
    connect(bPrint, &QPushButton::clicked, this, &TfELog::bPrintClick);
    // textChanged fires for setPlainText as well as for typing, which is why showEvent blocks the
    // memo's signals while loading.
    connect(mLog_, &QPlainTextEdit::textChanged, this, [this] { model_.TextEdited(StdText(mLog_->toPlainText())); });
}

TfELog::~TfELog() = default;

// Created on first use and then kept, so settings made in the print dialog carry over to the next
// print.
QPrinter& TfELog::Printer() {
    if (!printer_) printer_ = std::make_unique<QPrinter>();
    return *printer_;
}

int TfELog::Run() { return exec(); }

void TfELog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (event->spontaneous()) return;
    // A log that cannot be read (or is too large to show) has been reported:
    // there is nothing to edit, and OK must not overwrite it.
    if (!model_.Load()) {
        QMetaObject::invokeMethod(
            this, [this] { reject(); }, Qt::QueuedConnection);
        return;
    }
    {
        const QSignalBlocker quiet(mLog_);
        mLog_->setPlainText(QText(TextFromLines(model_.Lines())));
    }
    // Cleared once per showing: a message box or the print dialog handing
    // the focus back must not forget the user's changes.
    model_.Activate();
    if (showToolBox) showToolBox(false);
    mLog_->setFocus();
}

void TfELog::Closed() {
    if (showToolBox) showToolBox(true);
}

void TfELog::bSaveAsClick() { model_.SaveAs(); }

void TfELog::bCancelClick() {
    model_.Cancel();
    // Goes through the override below, so MayClose still has the last word after Cancel.
    reject();
}

void TfELog::bOKClick() {
    // When the model refuses, the editor stays open with its text and the tool box stays hidden.
    if (!model_.Ok()) return;
    // accept does not pass through reject, so the tool box has to be restored here too.
    Closed();
    accept();
}

void TfELog::bPrintClick() { PrintLogLinesWithDialog(this, Printer(), model_.Lines()); }

void TfELog::reject() {
    if (!model_.MayClose()) return;
    Closed();
    QDialog::reject();
}
