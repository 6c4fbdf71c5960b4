/*
 * Builds the gradient design dialog and keeps its controls in step with a GradientDesigner owned
 * by the caller. Run stores the model and the paste callback, fills the controls and blocks until
 * the dialog closes. A typed field, a chosen style or a picked colour goes into the model first,
 * and the preview then repaints from the model's own gradient bitmap. The handlers that touch the
 * model return early while none is set, so the dialog can be built before there is one. A separate
 * function scales a gradient to a square thumbnail.
 */
#include "ui/gradient_dialog.h"

#include <algorithm>
#include <string>

#include <QColorDialog>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScreen>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/fast_dib.h"
#include "gradients/gradient_designer.h"
#include "core/qt_text.h"

namespace {

// Returns a QColor, not text: an overload on TColor that shares its name with the string
// conversion used for labels and messages below.
QColor QText(TColor c) { return QColor(RedOf(c), GreenOf(c), BlueOf(c)); }

QIcon Swatch(TColor c) {
    QPixmap p(16, 16);
    p.fill(QText(c));
    return QIcon(p);
}

QLineEdit* Field(const char* name, QWidget* parent) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setMaximumWidth(64);
    return e;
}

}  // namespace

void GradientPreview::SetModel(GradientDesigner* model) {
    model_ = model;
    Refresh();
}

void GradientPreview::Refresh() {
    // The widget takes the gradient's own pixel size, which gives the 1:1 view and tells the
    // scroll area how far it can scroll. Negative sizes count as 0.
    if (model_) setFixedSize(std::max(model_->hGrad.Width(), 0), std::max(model_->hGrad.Height(), 0));
    // Needed even when the size is unchanged: setting the same fixed size repaints nothing, so a
    // new colour, style or angle would not show.
    update();
}

void GradientPreview::paintEvent(QPaintEvent*) {
    if (!model_) return;
    const TFastDIB& bitmap = model_->hGrad.Paint();
    if (bitmap.Empty()) return;
    QPainter painter(this);
    painter.drawImage(0, 0, bitmap.ConstView());
}

TfGradient::TfGradient(QWidget* parent) : QDialog(parent) {
    setObjectName("TfGradient");
    setWindowTitle("Design Gradient");
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
    chooseColour = [](const QColor& initial, QWidget* p) { return QColorDialog::getColor(initial, p, "Color"); };
    showError = [](const QString& text, QWidget* p) { QMessageBox::critical(p, "Error", text); };

    auto* root = new QVBoxLayout(this);
    root->setSizeConstraint(QLayout::SetFixedSize);  // the dialog follows its controls
    auto* grid = new QGridLayout;
    meWide_ = Field("meWide", this);
    meHigh_ = Field("meHigh", this);
    meAngle_ = Field("meAngle", this);
    cbStyle_ = new QComboBox(this);
    cbStyle_->setObjectName("cbStyle");
    // Items go in table order, so the combo box index is the style index that SelectStyle takes
    // and StyleIndex returns.
    for (const GradientStyleItem& item : kGradientStyleItems) cbStyle_->addItem(QText(item.text));
    bFromCl_ = new QPushButton("From Color", this);
    bFromCl_->setObjectName("bFromCl");
    bClTo_ = new QPushButton("To Color", this);
    bClTo_->setObjectName("bClTo");
    bPaste_ = new QToolButton(this);
    bPaste_->setObjectName("bPaste");
    bPaste_->setText("Paste");
    bPaste_->setToolTip("Paste the gradient into the image now");
    bDefault_ = new QToolButton(this);
    bDefault_->setObjectName("bDefault");
    bDefault_->setText("D");
    bDefault_->setToolTip("Back to the default settings");
    bOK_ = new QPushButton("OK", this);
    bOK_->setObjectName("bOK");
    bOK_->setDefault(true);

    grid->addWidget(new QLabel("Width", this), 0, 0);
    grid->addWidget(meWide_, 0, 1);
    grid->addWidget(new QLabel("Height", this), 0, 2);
    grid->addWidget(meHigh_, 0, 3);
    grid->addWidget(new QLabel("Style", this), 0, 4);
    grid->addWidget(cbStyle_, 0, 5);
    grid->addWidget(new QLabel("Angle", this), 1, 0);
    grid->addWidget(meAngle_, 1, 1);
    grid->addWidget(bFromCl_, 1, 2, 1, 2);
    grid->addWidget(bClTo_, 1, 4, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(bPaste_);
    buttons->addWidget(bDefault_);
    buttons->addStretch();
    buttons->addWidget(bOK_);
    root->addLayout(grid);
    root->addLayout(buttons);

    // Created without a parent because setWidget below hands it to the scroll area, which then
    // owns it.
    hGrad_ = new GradientPreview;
    hGrad_->setObjectName("hGrad");
    scroll_ = new QScrollArea(this);
    scroll_->setWidget(hGrad_);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    root->addWidget(scroll_);

    // textEdited fires for the user's typing but not for setText, so ShowModel can fill the fields
    // without coming back through Typed.
    for (QLineEdit* field : {meWide_, meHigh_, meAngle_})
        connect(field, &QLineEdit::textEdited, this, [this, field](const QString& text) { Typed(field, text); });
    connect(cbStyle_, &QComboBox::currentIndexChanged, this, [this](int index) {
        // currentIndexChanged also fires when ShowModel sets the index; showing_ keeps that from
        // being taken for a user's choice.
        if (!model_ || showing_) return;
        model_->SelectStyle(index);
        hGrad_->Refresh();
    });
    connect(bFromCl_, &QPushButton::clicked, this, [this] { ChooseColour(true); });
    connect(bClTo_, &QPushButton::clicked, this, [this] { ChooseColour(false); });
    connect(bPaste_, &QToolButton::clicked, this, [this] {
        if (paste_) paste_();
    });
    connect(bDefault_, &QToolButton::clicked, this, [this] {
        if (!model_) return;
        model_->Default();
        ShowModel();
    });
    connect(bOK_, &QPushButton::clicked, this, &QDialog::accept);
}

// The paste callback is held just for this run, and bPaste can call it repeatedly while the dialog
// stays open. Closing by any way other than OK returns false, but edits already made to the model
// are not undone here.
bool TfGradient::Run(GradientDesigner& model, const std::function<void()>& paste) {
    model_ = &model;
    paste_ = paste;
    hGrad_->SetModel(model_);
    ShowModel();
    const bool ok = exec() == QDialog::Accepted;
    paste_ = nullptr;
    return ok;
}

void TfGradient::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FitToPreview();  // shrink or grow around the preview at its current size
}

void TfGradient::ShowModel() {
    if (!model_) return;
    // Covers the setCurrentIndex call below; it must be lowered again before returning, or the
    // style box would stop reaching the model.
    showing_ = true;
    meWide_->setText(QText(model_->WideText()));
    meHigh_->setText(QText(model_->HighText()));
    meAngle_->setText(QText(model_->AngleText()));
    cbStyle_->setCurrentIndex(model_->StyleIndex());
    showing_ = false;
    ShowColours();
    FitToPreview();
}

void TfGradient::ShowColours() {
    if (!model_) return;
    bFromCl_->setIcon(Swatch(model_->hGrad.BeginColor()));
    bClTo_->setIcon(Swatch(model_->hGrad.EndColor()));
    hGrad_->Refresh();
}

// The preview is shown whole up to most of the screen, with scroll bars
// beyond that.
void TfGradient::FitToPreview() {
    // Comes first because the size read below must be that of the current gradient, not of the one
    // shown before.
    hGrad_->Refresh();
    QSize limit(1024, 768);
    // Three quarters of the usable screen: 1920 x 1040 gives a limit of 1440 x 780. Without a
    // screen the fixed limit above stays.
    if (const QScreen* s = screen()) limit = s->availableSize() * 3 / 4;
    const QSize want = hGrad_->size();
    const bool scrolls = want.width() > limit.width() || want.height() > limit.height();
    const int bar = scrolls ? scroll_->style()->pixelMetric(QStyle::PM_ScrollBarExtent) : 0;
    // A scroll bar on one axis takes room from the other, so its thickness is added there. With a
    // 1440 x 780 limit, a 16 pixel bar and a 2000 x 500 gradient, the width is cut to 1440 and the
    // height becomes 500 + 16 = 516, so no second bar is needed.
    scroll_->setFixedSize(std::min(want.width() + (want.height() > limit.height() ? bar : 0), limit.width()),
                          std::min(want.height() + (want.width() > limit.width() ? bar : 0), limit.height()));
}

// Runs on each keystroke and never rewrites the field, so the cursor and half-typed text are left
// alone.
void TfGradient::Typed(QLineEdit* field, const QString& text) {
    if (!model_) return;
    const std::string t = StdText(text);
    std::string error;
    bool ok = true;
    if (field == meWide_) ok = model_->EditWide(t, &error);
    else if (field == meHigh_) ok = model_->EditHigh(t, &error);
    else ok = model_->EditAngle(t, &error);
    // Done before any message, since a modal box would otherwise hold back the resized preview
    // until it is dismissed.
    FitToPreview();
    if (!ok && showError) showError(QText(error), this);
}

void TfGradient::ChooseColour(bool begin) {
    if (!model_ || !chooseColour) return;
    const QColor c = chooseColour(QText(begin ? model_->hGrad.BeginColor() : model_->hGrad.EndColor()), this);
    if (!c.isValid()) return;  // cancelled: the colour stays
    // Only red, green and blue are passed on; an alpha value from the dialog is dropped.
    const TColor chosen = RGBColour(c.red(), c.green(), c.blue());
    if (begin) model_->SetBeginColor(chosen);
    else model_->SetEndColor(chosen);
    // Updates both swatches and the preview. No refit is needed, because a colour does not alter
    // the gradient's size.
    ShowColours();
}

// Width and height are scaled separately, so proportions are not kept: a 200 x 50 gradient still
// fills the whole square. An empty gradient is not stretched, and the picture is then the new
// bitmap as constructed.
QPixmap GradientThumbnailPixmap(const TFastDIB& gradient, int side) {
    TFastDIB thumb(side, side);
    if (!gradient.Empty()) gradient.StretchTo(thumb, 0, 0, side, side);
    return QPixmap::fromImage(SurfaceToImage(thumb));
}
