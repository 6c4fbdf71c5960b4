#include "ui/texture_dialog.h"

#include <string>

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include "effects/texture_model.h"
#include "core/qt_text.h"
#include "ui/panel_widgets.h"

namespace {
// Side of the square view in pixels; a 210 by 70 texture is squeezed into the same square as a 64
// by 64 one.
constexpr int kShownSide = 105;
}

TfTexture::TfTexture(QWidget* parent) : QDialog(parent) {
    setObjectName("TfTexture");
    setWindowTitle("Map Texture");
    chooseFile = [](QWidget* owner) {
        return QFileDialog::getOpenFileName(owner, "Open Texture", QString(), "BMP,JPG (*.bmp *.jpg)");
    };
    showError = [](QWidget* owner, const QString& text) { QMessageBox::warning(owner, "Map Texture", text); };

    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    // The texture keeps its own size; only the view is stretched.
    imTexture_ = new QLabel;
    imTexture_->setObjectName("imTexture");
    imTexture_->setFixedSize(kShownSide, kShownSide);
    imTexture_->setScaledContents(true);
    imTexture_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    row->addWidget(imTexture_);
    auto* buttons = new QVBoxLayout;
    bLoadTexur_ = new QPushButton("&Load Texture...");
    bLoadTexur_->setObjectName("bLoadTexur");
    bUseBufr_ = new QPushButton("Use &Buffer");
    bUseBufr_->setObjectName("bUseBufr");
    buttons->addWidget(bLoadTexur_);
    buttons->addWidget(bUseBufr_);
    buttons->addStretch();
    row->addLayout(buttons);
    layout->addLayout(row);
    // "Use File " and the file's whole path: a long one is shortened in its
    // middle, so both the folder's start and the file's name show, and is
    // whole in the tip; it never widens the dialog past the screen.
    lblSource_ = new ElidingLabel;
    lblSource_->setObjectName("lblSource");
    lblSource_->SetElideMode(Qt::ElideMiddle);
    lblSource_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    lblSource_->setMinimumWidth(64 * lblSource_->fontMetrics().averageCharWidth());
    layout->addWidget(lblSource_);
    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    box->button(QDialogButtonBox::Ok)->setObjectName("BitBtn1");
    box->button(QDialogButtonBox::Cancel)->setObjectName("BitBtn2");
    layout->addWidget(box);

    connect(bLoadTexur_, &QPushButton::clicked, this, [this] { bLoadTexurClick(); });
    connect(bUseBufr_, &QPushButton::clicked, this, [this] { bUseBufrClick(); });
    connect(box, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

bool TfTexture::Run(TextureModel& model) {
    model_ = &model;
    ShowModel();
    const bool ok = exec() == QDialog::Accepted;
    // The pointer is borrowed for one run; once it is null, the click handlers and ShowModel do
    // nothing.
    model_ = nullptr;
    return ok;
}

void TfTexture::bLoadTexurClick() {
    if (!model_) return;
    const QString name = chooseFile(this);
    // An empty name means the chooser was cancelled: the model stays untouched.
    if (name.isEmpty()) return;
    std::string error;
    // A failed load is reported but does not return, so the view still follows whatever the model
    // holds afterwards.
    if (!model_->LoadFile(StdText(name), &error)) showError(this, QText(error));
    ShowModel();
}

void TfTexture::bUseBufrClick() {
    if (model_ && model_->UseBuffer()) ShowModel();
}

void TfTexture::ShowModel() {
    if (!model_) return;
    imTexture_->setPixmap(QPixmap::fromImage(model_->Texture().ConstView()));
    lblSource_->setText(QText(model_->Source()));
    lblSource_->setToolTip(lblSource_->text());
    bUseBufr_->setEnabled(model_->BufferAvailable());
}
