/*
 * Builds one button per entry of kSelectButtons; a press ends exec() with that entry's code, which
 * Run hands back.
 */
#include "ui/select_dialog.h"

#include <QHBoxLayout>
#include <QPushButton>

#include "tools/selection.h"
#include "ui/qt_text.h"

TfSelect::TfSelect(QWidget* parent) : QDialog(parent) {
    setObjectName("TfSelect");
    setWindowTitle("Selection");
    auto* row = new QHBoxLayout(this);
    for (const auto& b : kSelectButtons) {
        auto* button = new QPushButton(QText(b.caption), this);
        button->setObjectName(QText(b.name));
        const int result = static_cast<int>(b.result);
        connect(button, &QPushButton::clicked, this, [this, result] { done(result); });
        row->addWidget(button);
    }
    setFixedSize(sizeHint().expandedTo(QSize(322, 84)));
}

int TfSelect::Run() {
    const int result = exec();
    // Escape and the window's close button end with Rejected, which is 0, so a button result of 0
    // would also read as Cancel.
    return result == QDialog::Rejected ? static_cast<int>(SelectResult::Cancel) : result;
}
