/*
 * Builds widgets that a log window arranges in its root layout; PlaceLogMemo and AddLogButtonRow
 * both append to that layout, so the memo has to be placed first to sit above the buttons.
 */
#include "ui/log_window_parts.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

QPushButton* LogButton(const char* name, const char* text, QWidget* parent) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    // Inside a QDialog a push button is auto-default unless told otherwise, and Enter could press
    // it.
    b->setAutoDefault(false);
    return b;
}

void PlaceLogMemo(QPlainTextEdit* memo, QVBoxLayout* root) {
    memo->setObjectName("mLog");
    memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    root->addWidget(memo, 1);
}

QHBoxLayout* AddLogButtonRow(QWidget* window, QVBoxLayout* root) {
    auto* pLog = new QWidget(window);
    pLog->setObjectName("pLog");
    root->addWidget(pLog);
    // Constructing the layout on pLog installs it there, so the panel owns the row.
    return new QHBoxLayout(pLog);
}
