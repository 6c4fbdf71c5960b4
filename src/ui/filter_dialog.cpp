/*
 * Builds a dialog of nine weight boxes and a divisor box, and carries their texts to and from a
 * FilterModel. All ten boxes share one array, the weights row by row in slots 0 to 8 and the
 * divisor in slot 9, and Run pairs them with the model's texts by index. The texts are neither
 * parsed nor checked here.
 */
#include "ui/filter_dialog.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "effects/convolution.h"
#include "ui/qt_text.h"

TfFilter::TfFilter(QWidget* parent) : QDialog(parent) {
    setObjectName("TfFilter");
    setWindowTitle("Design Your Own Filter");
    auto* layout = new QVBoxLayout(this);
    auto* note = new QLabel(
        "Each box is the weight of one pixel: the centre box is the pixel itself, the others its "
        "neighbours. The weighted pixels are added up and divided by the divisor. Negative "
        "numbers may be used. Do not use 0 as the divisor.");
    note->setWordWrap(true);
    layout->addWidget(note);
    auto* grid = new QGridLayout;
    for (int i = 0; i < 9; ++i) {
        auto* e = new QLineEdit;
        e->setObjectName(QString("e%1").arg(i + 1));
        e->setMaximumWidth(60);
        e->setAlignment(Qt::AlignRight);
        // Row by row: i = 5 lands in row 1, column 2, and is named e6.
        grid->addWidget(e, i / 3, i % 3);
        fields_[static_cast<std::size_t>(i)] = e;
    }
    auto* divLabel = new QLabel("Divisor");
    auto* div = new QLineEdit;
    div->setObjectName("eDiv");
    div->setMaximumWidth(70);
    div->setAlignment(Qt::AlignRight);
    divLabel->setBuddy(div);
    grid->addWidget(divLabel, 0, 4);
    grid->addWidget(div, 1, 4);
    // Column 3 holds no widget; it is the gap between weights and divisor.
    grid->setColumnMinimumWidth(3, 16);
    fields_[9] = div;
    layout->addLayout(grid);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

bool TfFilter::Run(FilterModel& model) {
    for (std::size_t i = 0; i < fields_.size(); ++i) fields_[i]->setText(QText(model.texts[i]));
    fields_[0]->setFocus();
    // Cancelling returns before the write-back, so the model keeps its old texts.
    if (exec() != QDialog::Accepted) return false;
    for (std::size_t i = 0; i < fields_.size(); ++i) model.texts[i] = StdText(fields_[i]->text());
    return true;
}
