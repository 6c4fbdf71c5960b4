#include "ui/jpeg_dialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>

#include "io/jpeg_quality_model.h"
#include "core/qt_text.h"

TfJPGComp::TfJPGComp(QWidget* parent) : QDialog(parent) {
    setObjectName("TfJPGComp");
    setWindowTitle("JPG Compression");
    auto* root = new QGridLayout(this);
    auto* Label1 = new QLabel(
        "JPG Compression Quality is a factor in the size of the saved *.jpg file.  A smaller number will "
        "produce a much smaller file, but at the expense of picture clarity, color sharpness, and details.",
        this);
    Label1->setObjectName("Label1");
    Label1->setWordWrap(true);
    root->addWidget(Label1, 0, 0, 1, 3);
    eCVal_ = new QLineEdit("90", this);
    eCVal_->setObjectName("eCVal");
    eCVal_->setMaximumWidth(60);
    root->addWidget(eCVal_, 1, 0);
    sbCVal_ = new QScrollBar(Qt::Horizontal, this);
    sbCVal_->setObjectName("sbCVal");
    sbCVal_->setRange(JpegQualityModel::kMin, JpegQualityModel::kMax);
    sbCVal_->setSingleStep(JpegQualityModel::kSmallChange);
    sbCVal_->setPageStep(JpegQualityModel::kLargeChange);
    sbCVal_->setValue(JpegQualityModel::kDefault);
    sbCVal_->setMinimumWidth(200);
    root->addWidget(sbCVal_, 1, 1, 1, 2);
    cbLossless_ = new QCheckBox("Lossless (WebP files keep every pixel exactly)", this);
    cbLossless_->setObjectName("cbLossless");
    cbLossless_->setChecked(true);
    root->addWidget(cbLossless_, 2, 0, 1, 3);
    losslessHint_ = new QLabel(this);
    losslessHint_->setObjectName("lblLossless");
    losslessHint_->setWordWrap(true);
    root->addWidget(losslessHint_, 3, 0, 1, 3);
    auto* buttons = new QHBoxLayout;
    BitBtn1_ = new QPushButton("OK", this);
    BitBtn1_->setObjectName("BitBtn1");
    BitBtn1_->setDefault(true);
    BitBtn2_ = new QPushButton("Cancel", this);
    BitBtn2_->setObjectName("BitBtn2");
    Button1_ = new QPushButton("Default", this);
    Button1_->setObjectName("Button1");
    buttons->addWidget(BitBtn1_);
    buttons->addWidget(BitBtn2_);
    buttons->addWidget(Button1_);
    root->addLayout(buttons, 4, 0, 1, 3);
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    onConversionError = [this](const QString& text) { QMessageBox::warning(this, windowTitle(), text); };

    connect(eCVal_, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (!model_ || showing_) return;
        const auto message = model_->EditText(StdText(text));
        ShowModel();
        if (message && onConversionError) onConversionError(QText(*message));
    });
    connect(sbCVal_, &QScrollBar::valueChanged, this, [this](int value) {
        if (!model_ || showing_) return;
        model_->MoveSlider(value);
        ShowModel();
    });
    connect(Button1_, &QPushButton::clicked, this, [this] {
        if (!model_) return;
        model_->Default();
        ShowModel();
    });
    connect(cbLossless_, &QCheckBox::toggled, this, [this](bool on) {
        if (!model_ || showing_) return;
        model_->SetLossless(on);
        ShowModel();
    });
    connect(BitBtn1_, &QPushButton::clicked, this, &QDialog::accept);
    connect(BitBtn2_, &QPushButton::clicked, this, &QDialog::reject);
}

void TfJPGComp::ShowModel() {
    if (!model_) return;
    showing_ = true;
    const QString text = QText(model_->Text());
    if (eCVal_->text() != text) eCVal_->setText(text);
    sbCVal_->setValue(model_->Position());
    cbLossless_->setChecked(model_->Lossless());
    // Saving a WebP file: the quality counts only for a lossy one.
    const bool qualityCounts = !model_->AskingForWebp() || !model_->Lossless();
    eCVal_->setEnabled(qualityCounts);
    sbCVal_->setEnabled(qualityCounts);
    setWindowTitle(model_->AskingForWebp() ? "WebP Compression" : "JPG Compression");
    losslessHint_->setText(model_->AskingForWebp()
                               ? "Lossless keeps the tile exactly; without it the quality above sets the size."
                               : "The quality is used for JPG files, and for WebP files when Lossless is off.");
    showing_ = false;
}

bool TfJPGComp::Run(JpegQualityModel& model) {
    model_ = &model;
    ShowModel();
    const bool ok = exec() == QDialog::Accepted;
    // The model belongs to the caller, so the pointer is dropped before returning and later
    // signals find no model.
    model_ = nullptr;
    return ok;
}
