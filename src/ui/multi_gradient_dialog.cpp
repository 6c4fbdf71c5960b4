#include "ui/multi_gradient_dialog.h"

#include <algorithm>

#include <QColorDialog>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "gradients/generators.h"
#include "core/qt_text.h"

namespace {

constexpr int kBarHeight = 20;
// Larger designs scroll inside the dialog instead of growing it off screen.
constexpr int kMaxViewWidth = 1024, kMaxViewHeight = 700;

QColor ToQColor(TColor c) { return QColor(RedOf(c), GreenOf(c), BlueOf(c)); }

// Sets the Window colour and turns on background filling, because a child widget does not
// otherwise fill itself from its own palette.
void Paint(QWidget* w, TColor c) {
    QPalette p = w->palette();
    p.setColor(QPalette::Window, ToQColor(c));
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

// A panel that hands its mouse events to the dialog.
class MousePanel : public QFrame {
public:
    using QFrame::QFrame;
    // Any callback may be left empty. Positions are global because a handle moves under the mouse
    // during a drag, which would shift local coordinates.
    std::function<void(QPoint)> onPress, onMove;
    std::function<void()> onRelease, onDoubleClick;

protected:
    // The overrides do not call the base class, so the event stays accepted and a double-click on
    // a handle's colour panel does not travel on to the bar, which would pick the side colour.
    void mousePressEvent(QMouseEvent* e) override {
        if (e->button() == Qt::LeftButton && onPress) onPress(e->globalPosition().toPoint());
    }
    void mouseMoveEvent(QMouseEvent* e) override {
        // A move event names no single button, so the buttons held down are tested instead.
        if ((e->buttons() & Qt::LeftButton) && onMove) onMove(e->globalPosition().toPoint());
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        if (e->button() == Qt::LeftButton && onRelease) onRelease();
    }
    void mouseDoubleClickEvent(QMouseEvent* e) override {
        if (e->button() == Qt::LeftButton && onDoubleClick) onDoubleClick();
    }
};

}  // namespace

// A handle: a raised 12-pixel panel with its colour panel inside.
class MultiHandlePanel : public QFrame {
public:
    MultiHandlePanel(QWidget* parent, const QString& name) : QFrame(parent) {
        setObjectName(name);
        setFrameStyle(QFrame::Panel | QFrame::Raised);
        setFixedSize(MultiGradientModel::kHandleWidth, kBarHeight);
        colour = new MousePanel(this);
        colour->setObjectName(name + "Clr");
        // Leaves a 2-pixel rim for the raised frame: in a handle 12 wide and 20 high the colour
        // panel is 8 by 16.
        colour->setGeometry(2, 2, MultiGradientModel::kHandleWidth - 4, kBarHeight - 4);
    }
    MousePanel* colour;
};

// Image1: paints the ramp at its own size.
class MultiGradientPreview : public QWidget {
public:
    using QWidget::QWidget;
    // Borrowed from Run, which clears it after the dialog closes; while it is null nothing is
    // painted.
    const MultiGradientModel* model = nullptr;

protected:
    void paintEvent(QPaintEvent*) override {
        if (!model) return;
        QPainter canvas(this);
        PaintMultiGradient(canvas, width(), height(), model->Stops());
    }
};

TfGradMulti::TfGradMulti(QWidget* parent) : QDialog(parent) {
    setObjectName("TfGradMulti");
    setWindowTitle("Multi Gradient");
    auto* root = new QGridLayout(this);
    BuildFields(root);
    BuildBarAndPreview(root);
    BuildHint(root);
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    UseStandardDialogs();
    WireHandles();
    WireFields();
}

// The size fields, the handles' positions and OK, in the top row.
void TfGradMulti::BuildFields(QGridLayout* root) {
    auto* fields = new QGridLayout;
    fields->addWidget(new QLabel("Width", this), 0, 0);
    eWide_ = new QLineEdit("256", this);
    eWide_->setObjectName("eWide");
    eWide_->setMaximumWidth(70);
    fields->addWidget(eWide_, 0, 1);
    fields->addWidget(new QLabel("Height", this), 0, 2);
    eHigh_ = new QLineEdit("256", this);
    eHigh_->setObjectName("eHigh");
    eHigh_->setMaximumWidth(70);
    fields->addWidget(eHigh_, 0, 3);
    lLeft_ = new QLabel(this);
    lLeft_->setObjectName("lLeft");
    lRight_ = new QLabel(this);
    lRight_->setObjectName("lRight");
    fields->addWidget(new QLabel("Left", this), 1, 0);
    fields->addWidget(lLeft_, 1, 1);
    fields->addWidget(new QLabel("Right", this), 1, 2);
    fields->addWidget(lRight_, 1, 3);
    Button1_ = new QPushButton("OK", this);
    Button1_->setObjectName("Button1");
    Button1_->setDefault(true);
    fields->addWidget(Button1_, 0, 4, 2, 1);
    root->addLayout(fields, 0, 0);
}

// The bar with its two handles over the preview; the two scroll together.
void TfGradMulti::BuildBarAndPreview(QGridLayout* root) {
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    pSides_ = new MousePanel(content);
    pSides_->setObjectName("pSides");
    pSides_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    column->addWidget(pSides_, 0, Qt::AlignLeft);
    pL_ = new MultiHandlePanel(pSides_, "pL");
    pR_ = new MultiHandlePanel(pSides_, "pR");
    Image1_ = new MultiGradientPreview(content);
    Image1_->setObjectName("Image1");
    column->addWidget(Image1_, 0, Qt::AlignLeft | Qt::AlignTop);
    scroll_ = new QScrollArea(this);
    scroll_->setWidget(content);
    scroll_->setWidgetResizable(false);
    scroll_->setFrameShape(QFrame::NoFrame);
    root->addWidget(scroll_, 1, 0);
}

// How the bar is used, under it.
void TfGradMulti::BuildHint(QGridLayout* root) {
    auto* hint = new QLabel(
        "Drag a handle along the bar to move its colour; double-click a handle, or the bar "
        "for the side colour, to change the colour.",
        this);
    hint->setObjectName("lblHint");
    hint->setWordWrap(true);
    hint->setMaximumWidth(300);
    root->addWidget(hint, 2, 0);
}

// The colour dialog and the message box, until a test replaces them.
void TfGradMulti::UseStandardDialogs() {
    chooseColour = [this](TColor initial) -> std::optional<TColor> {
        const QColor c = QColorDialog::getColor(ToQColor(initial), this);
        if (!c.isValid()) return std::nullopt;
        return RGBColour(c.red(), c.green(), c.blue());
    };
    onMessage = [this](const QString& text) { QMessageBox::warning(this, windowTitle(), text); };
}

// The handles' colour panels drag and pick colours; the bar picks the side colour.
void TfGradMulti::WireHandles() {
    auto wire = [this](MultiHandlePanel* panel, MultiHandle h) {
        panel->colour->onPress = [this, h](QPoint g) { Pressed(h, g); };
        panel->colour->onMove = [this, h](QPoint g) { Moved(h, g); };
        panel->colour->onRelease = [this, h] { Released(h); };
        panel->colour->onDoubleClick = [this, h] { PickColour(h); };
    };
    wire(pL_, MultiHandle::Left);
    wire(pR_, MultiHandle::Right);
    static_cast<MousePanel*>(pSides_)->onDoubleClick = [this] { PickColour(MultiHandle::Side); };
}

// The size fields go to the model as typed; OK closes only on a size the
// program can make.
void TfGradMulti::WireFields() {
    auto edited = [this](QLineEdit* field, bool wide) {
        connect(field, &QLineEdit::textEdited, this, [this, wide](const QString& text) {
            if (!model_ || showing_) return;
            const std::string t = StdText(text);
            const auto message = wide ? model_->EditWide(t) : model_->EditHigh(t);
            ShowModel();
            if (message && onMessage) onMessage(QText(*message));
        });
    };
    edited(eWide_, true);
    edited(eHigh_, false);
    connect(Button1_, &QPushButton::clicked, this, [this] {
        if (!model_) return;
        if (const auto refused = model_->CheckFields()) {
            if (onMessage) onMessage(QText(*refused));
            return;
        }
        accept();
    });
}

QWidget* TfGradMulti::Bar() const { return pSides_; }
QWidget* TfGradMulti::Preview() const { return Image1_; }
QWidget* TfGradMulti::Handle(MultiHandle h) const {
    // The side colour has no handle, so the bar stands in for it here and in HandleColour.
    return h == MultiHandle::Right ? static_cast<QWidget*>(pR_) : h == MultiHandle::Left ? pL_ : pSides_;
}
QWidget* TfGradMulti::HandleColour(MultiHandle h) const {
    return h == MultiHandle::Right ? pR_->colour : h == MultiHandle::Left ? pL_->colour : pSides_;
}

void TfGradMulti::ShowModel() {
    if (!model_) return;
    showing_ = true;
    const QString wide = QText(model_->WideText());
    const QString high = QText(model_->HighText());
    // setText puts the cursor at the end, so a field that already holds the model's text is left
    // alone while the user types in it.
    if (eWide_->text() != wide) eWide_->setText(wide);
    if (eHigh_->text() != high) eHigh_->setText(high);
    const int w = model_->PreviewWidth(), h = model_->PreviewHeight();
    Image1_->setFixedSize(w, h);
    pSides_->setFixedSize(w, kBarHeight);
    Paint(pSides_, model_->Colour(MultiHandle::Side));
    Paint(pL_->colour, model_->Colour(MultiHandle::Left));
    Paint(pR_->colour, model_->Colour(MultiHandle::Right));
    pL_->move(model_->HandleLeft(MultiHandle::Left), 0);
    pR_->move(model_->HandleLeft(MultiHandle::Right), 0);
    lLeft_->setText(QString::number(model_->LeftPosition()));
    lRight_->setText(QString::number(model_->RightPosition()));
    QWidget* content = scroll_->widget();
    // Must follow the new bar and preview sizes and precede the reading of content's size. A 256
    // by 256 preview makes content 256 by 278 (bar 20, spacing 2, preview 256) and the scroll area
    // 258 by 280; content 2000 wide stops at 1026.
    content->adjustSize();
    scroll_->setFixedSize(std::min(content->width(), kMaxViewWidth) + 2,
                          std::min(content->height(), kMaxViewHeight) + 2);
    // The stops can change while the size stays the same, so the repaint is asked for explicitly.
    Image1_->update();
    showing_ = false;
}

void TfGradMulti::PickColour(MultiHandle h) {
    if (!model_) return;
    // The model supplies the colour the chooser starts from. After a cancelled choice SetColour is
    // not called, but the widgets are still refreshed.
    const TColor initial = model_->BeginColourChoice(h);
    if (chooseColour)
        if (const auto c = chooseColour(initial)) model_->SetColour(h, *c);
    // The press the platform reports with the double-click starts no drag.
    if (h != MultiHandle::Side) model_->Press(h);
    ShowModel();
}

void TfGradMulti::Pressed(MultiHandle h, QPoint global) {
    // The drag's starting point is recorded only when the model accepts the press.
    if (!model_ || !model_->Press(h)) return;
    dragStartX_ = global.x();
    dragStartLeft_ = model_->HandleLeft(h);
}

void TfGradMulti::Moved(MultiHandle h, QPoint global) {
    if (!model_ || !model_->Dragging(h)) return;
    // The distance is measured from the start of the drag, not from the last move, so adjustments
    // by the model do not add up. Pressed at screen x 500 with the handle at 100, a move to 530
    // asks for 130.
    model_->DragTo(h, dragStartLeft_ + global.x() - dragStartX_);
    // The handle goes where the model put it, which need not be where the mouse asked. The labels
    // and the ramp wait for ShowModel in Released.
    Handle(h)->move(model_->HandleLeft(h), 0);
}

void TfGradMulti::Released(MultiHandle h) {
    if (!model_) return;
    model_->EndDrag(h);
    ShowModel();
}

// The model must outlive the call. Edits go straight into it, and Run restores nothing on Cancel,
// so a caller that needs the old values has to keep them.
bool TfGradMulti::Run(MultiGradientModel& model) {
    model_ = &model;
    Image1_->model = &model;
    ShowModel();
    const bool ok = exec() == QDialog::Accepted;
    Image1_->model = nullptr;
    model_ = nullptr;
    return ok;
}
