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
#include "ui/qt_text.h"

namespace {
QPushButton* Button(const char* name, const char* text, QWidget* parent) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    // Enter belongs to the memo, never to a button.
    b->setAutoDefault(false);
    return b;
}
}  // namespace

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
    mLog_->setObjectName("mLog");
    mLog_->setLineWrapMode(QPlainTextEdit::NoWrap);
    mLog_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    root->addWidget(mLog_, 1);

    auto* pLog = new QWidget(this);
    pLog->setObjectName("pLog");
    auto* row = new QHBoxLayout(pLog);
    QPushButton* bSaveAs = Button("bSaveAs", "&Save As", pLog);
    QPushButton* bCancel = Button("bCancel", "&Cancel", pLog);
    QPushButton* bOK = Button("bOK", "&OK", pLog);
    QPushButton* bPrint = Button("bPrint", "&Print", pLog);
    row->addWidget(bSaveAs);
    row->addStretch(1);
    row->addWidget(bCancel);
    row->addWidget(bOK);
    row->addWidget(bPrint);
    root->addWidget(pLog);

    connect(bSaveAs, &QPushButton::clicked, this, &TfELog::bSaveAsClick);
    connect(bCancel, &QPushButton::clicked, this, &TfELog::bCancelClick);
    connect(bOK, &QPushButton::clicked, this, &TfELog::bOKClick);
    connect(bPrint, &QPushButton::clicked, this, &TfELog::bPrintClick);
    connect(mLog_, &QPlainTextEdit::textChanged, this,
            [this] { model_.TextEdited(StdText(mLog_->toPlainText())); });
}

TfELog::~TfELog() = default;

QPrinter& TfELog::Printer() {
    if (!printer_) printer_ = std::make_unique<QPrinter>();
    return *printer_;
}

int TfELog::Run() { return exec(); }

void TfELog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (event->spontaneous()) return;
    model_.Load();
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
    reject();
}

void TfELog::bOKClick() {
    if (!model_.Ok()) return;
    Closed();
    accept();
}

void TfELog::bPrintClick() { PrintLogLinesWithDialog(this, Printer(), model_.Lines()); }

void TfELog::reject() {
    if (!model_.MayClose()) return;
    Closed();
    QDialog::reject();
}
