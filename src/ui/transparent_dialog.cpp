/*
 * Edits a caller's TransparentPasteModel in a modal dialog. Run lends the model to the dialog for
 * the length of exec. A radio button passes its choice to the model and ShowModel then sets the
 * controls from it, while a press on the swatch reaches the colour picker through eventFilter.
 * Outside Run model_ is null and the handlers change nothing.
 */
#include "ui/transparent_dialog.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "tools/selection.h"

TfTrans::TfTrans(QWidget* parent) : QDialog(parent) {
    setObjectName("TfTrans");
    setWindowTitle("Paste Transparent");
    auto* grid = new QGridLayout(this);
    rbNorm_ = new QRadioButton("Normal (bottom-left pixel)", this);
    rbNorm_->setObjectName("rbNorm");
    rbNorm_->setChecked(true);
    rbPen_ = new QRadioButton("Pen Color", this);
    rbPen_->setObjectName("rbPen");
    rbCustom_ = new QRadioButton("Custom Color", this);
    rbCustom_->setObjectName("rbCustom");
    grid->addWidget(rbNorm_, 0, 0);
    grid->addWidget(rbPen_, 1, 0);
    grid->addWidget(rbCustom_, 2, 0);
    auto* lblTrans = new QLabel("Transparent Color", this);
    lblTrans->setObjectName("lblTrans");
    grid->addWidget(lblTrans, 0, 1);
    Shape1_ = new QFrame(this);
    Shape1_->setObjectName("Shape1");
    Shape1_->setFixedSize(48, 32);
    Shape1_->setFrameShape(QFrame::Box);
    // Makes the frame paint the Window colour that ShowModel puts in its palette.
    Shape1_->setAutoFillBackground(true);
    Shape1_->setCursor(Qt::PointingHandCursor);
    // A QFrame has no clicked signal, so the dialog watches its events.
    Shape1_->installEventFilter(this);
    grid->addWidget(Shape1_, 1, 1, 2, 1);
    cbReSize_ = new QCheckBox("Stretch to the picture's size", this);
    cbReSize_->setObjectName("cbReSize");
    cbReSize_->setChecked(true);
    grid->addWidget(cbReSize_, 3, 0, 1, 2);
    btnOK_ = new QPushButton("OK", this);
    btnOK_->setObjectName("btnOK");
    btnOK_->setDefault(true);
    btnCancel_ = new QPushButton("Cancel", this);
    btnCancel_->setObjectName("btnCancel");
    grid->addWidget(btnOK_, 4, 0);
    grid->addWidget(btnCancel_, 4, 1);
    connect(btnOK_, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel_, &QPushButton::clicked, this, &QDialog::reject);
    // clicked answers the user only; toggled would also fire when ShowModel sets the buttons, and
    // call the model again.
    connect(rbNorm_, &QRadioButton::clicked, this, [this] {
        if (model_) model_->ChooseNormal();
        ShowModel();
    });
    connect(rbPen_, &QRadioButton::clicked, this, [this] {
        if (model_) model_->ChoosePen();
        ShowModel();
    });
    connect(rbCustom_, &QRadioButton::clicked, this, [this] {
        if (model_) model_->ChooseCustom();
        ShowModel();
    });
    // Has to follow the last widget, as the hint is measured from the filled grid.
    setFixedSize(sizeHint());
}

void TfTrans::ShowModel() {
    if (!model_) return;
    // Qt refuses to untick the ticked button of an exclusive set. Going from Normal to Pen, this
    // call does nothing and ticking rbPen_ is what clears rbNorm_.
    rbNorm_->setChecked(model_->Choice == TransparentChoice::Normal);
    rbPen_->setChecked(model_->Choice == TransparentChoice::Pen);
    rbCustom_->setChecked(model_->Choice == TransparentChoice::Custom);
    cbReSize_->setChecked(model_->ReSize);
    QPalette palette = Shape1_->palette();
    palette.setColor(QPalette::Window, QColor(RedOf(model_->Swatch), GreenOf(model_->Swatch), BlueOf(model_->Swatch)));
    Shape1_->setPalette(palette);
}

bool TfTrans::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Shape1_ && event->type() == QEvent::MouseButtonPress && model_ && model_->SwatchPicksColour()) {
        const TColor c = model_->CustomColour;
        const QColor chosen = QColorDialog::getColor(QColor(RedOf(c), GreenOf(c), BlueOf(c)), this);
        // A cancelled picker returns an invalid colour, and the model then keeps the one it has.
        if (chosen.isValid()) model_->SwatchChosen(RGBColour(chosen.red(), chosen.green(), chosen.blue()));
        ShowModel();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

bool TfTrans::Run(TransparentPasteModel& model) {
    model_ = &model;
    ShowModel();
    const bool ok = exec() == QDialog::Accepted;
    // No signal of the box is connected, so its tick reaches the model here, after Cancel as well
    // as OK.
    model.ReSize = cbReSize_->isChecked();
    model_ = nullptr;
    return ok;
}
