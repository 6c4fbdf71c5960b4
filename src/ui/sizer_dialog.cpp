/*
 * Shows a SizerModel and feeds the user's actions to it; the dialog computes no sizes itself. Each
 * action follows one path: a handler calls the model, then ShowModel copies the model's whole
 * state back into the widgets, since one change can affect several of them. Run sets model_ just
 * for the time of exec(), and handlers do nothing while it is null. showing_ marks a refresh in
 * progress, so that focus events it causes are not taken for the user's.
 */
#include "ui/sizer_dialog.h"

#include <QButtonGroup>
#include <QContextMenuEvent>
#include <QDialogButtonBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "io/sizer_model.h"
#include "ui/qt_text.h"

namespace {

// With 4 digits the pattern is [0-9]{0,4}; the zero lets the field be emptied while typing. The
// field is the validator's parent and deletes it.
QLineEdit* DigitsField(const char* name, int digits, QWidget* parent) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setMaximumWidth(70);
    // Digits only, as many as the field allows; typing is checked again by the model.
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QString("[0-9]{0,%1}").arg(digits)), e));
    return e;
}
}  // namespace

TfrmSizer::TfrmSizer(QWidget* parent) : QDialog(parent) {
    setObjectName("TfrmSizer");
    setWindowTitle("Image Size");
    auto* root = new QVBoxLayout(this);

    auto* presets = new QGroupBox("Size", this);
    auto* pv = new QVBoxLayout(presets);
    rgSizer_ = new QButtonGroup(this);
    rgSizer_->setObjectName("rgSizer");
    const char* texts[] = {"640 X 480", "800 X 600", "1024 X 768", "Custom"};
    for (int i = 0; i < 4; ++i) {
        auto* rb = new QRadioButton(texts[i], presets);
        // The ids 0 to 3 are the numbers that SelectPreset receives and Selected returns, so the
        // captions must keep the model's order.
        rgSizer_->addButton(rb, i);
        pv->addWidget(rb);
    }
    root->addWidget(presets);

    auto* grid = new QGridLayout;
    meWidth_ = DigitsField("meWidth", SizerModel::kWidthDigits, this);
    meHeight_ = DigitsField("meHeight", SizerModel::kHeightDigits, this);
    mePctWidth_ = DigitsField("mePctWidth", SizerModel::kPercentDigits, this);
    mePctHeight_ = DigitsField("mePctHeight", SizerModel::kPercentDigits, this);
    rbPix_ = new QRadioButton("Pixels", this);
    rbPix_->setObjectName("rbPix");
    rbPct_ = new QRadioButton("Percent", this);
    rbPct_->setObjectName("rbPct");
    grid->addWidget(rbPix_, 0, 0);
    grid->addWidget(new QLabel("Width"), 0, 1);
    grid->addWidget(meWidth_, 0, 2);
    grid->addWidget(new QLabel("Height"), 0, 3);
    grid->addWidget(meHeight_, 0, 4);
    grid->addWidget(rbPct_, 1, 0);
    grid->addWidget(new QLabel("Width %"), 1, 1);
    grid->addWidget(mePctWidth_, 1, 2);
    grid->addWidget(new QLabel("Height %"), 1, 3);
    grid->addWidget(mePctHeight_, 1, 4);
    root->addLayout(grid);
    Label4_ = new QLabel(this);
    Label4_->setObjectName("Label4");
    root->addWidget(Label4_);
    auto* hint = new QLabel("Right-click for CD booklet sizes.", this);
    hint->setEnabled(false);
    root->addWidget(hint);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        // Leaving the focused field first takes its number, as clicking OK does.
        if (auto* f = qobject_cast<QLineEdit*>(focusWidget()); f && !LeaveField(f)) return;
        accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    root->addWidget(buttons);

    // idClicked comes from clicks and not from setChecked, so ShowModel can check a button without
    // starting this handler again.
    connect(rgSizer_, &QButtonGroup::idClicked, this, [this](int id) {
        if (!model_) return;
        model_->SelectPreset(id);
        ShowModel();
    });
    connect(rbPct_, &QRadioButton::clicked, this, [this] {
        if (!model_) return;
        model_->SetPercentMode();
        ShowModel();
    });
    connect(rbPix_, &QRadioButton::clicked, this, [this] {
        if (!model_) return;
        model_->SetPixelMode();
        ShowModel();
    });
    for (QLineEdit* field : {meWidth_, meHeight_, mePctWidth_, mePctHeight_}) {
        // textEdited is sent for the user's typing but not for setText, so the refresh does not
        // loop back here.
        connect(field, &QLineEdit::textEdited, this, [this, field](const QString& text) { FieldTyped(field, text); });
        field->installEventFilter(this);
    }

    setContextMenuPolicy(Qt::DefaultContextMenu);
}

void TfrmSizer::FieldTyped(QLineEdit* field, const QString& text) {
    if (!model_) return;
    const std::string t = StdText(text);
    if (field == meWidth_) model_->TypeWidth(t);
    else if (field == meHeight_) model_->TypeHeight(t);
    else if (field == mePctWidth_) model_->TypePercentWidth(t);
    else if (field == mePctHeight_) model_->TypePercentHeight(t);
    ShowModel();
}

// Null when no button has this id.
QRadioButton* TfrmSizer::Preset(int i) const { return qobject_cast<QRadioButton*>(rgSizer_->button(i)); }

// The index goes into the array unchecked and must be 0, 1 or 2.
void TfrmSizer::ChooseCd(int index) {
    if (!model_) return;
    const SizerModel::CdPreset presets[] = {SizerModel::CdPreset::Front, SizerModel::CdPreset::Back,
                                            SizerModel::CdPreset::FrontHalf};
    model_->ChooseCdPreset(presets[index]);
    ShowModel();
}

// Hands the field's end of editing to the model. False means the model refused the number and the
// user has been told; with no model, or for another field, the answer is true.
bool TfrmSizer::LeaveField(QLineEdit* field) {
    if (!model_) return true;
    std::optional<std::string> error;
    if (field == meWidth_) error = model_->LeaveWidth();
    else if (field == meHeight_) error = model_->LeaveHeight();
    else if (field == mePctWidth_) error = model_->LeavePercentWidth();
    else if (field == mePctHeight_) error = model_->LeavePercentHeight();
    else return true;
    ShowModel();
    if (error) {
        QMessageBox::warning(this, windowTitle(), QText(*error));
        return false;
    }
    return true;
}

bool TfrmSizer::eventFilter(QObject* watched, QEvent* event) {
    auto* field = qobject_cast<QLineEdit*>(watched);
    // Disabling a percent field that has the focus makes Qt move the focus on, which sends a
    // FocusOut in the middle of ShowModel. Without the showing_ test that would call the model and
    // start a nested refresh.
    if (field && model_ && !showing_) {
        if (event->type() == QEvent::FocusIn) {
            // Only the user entering a field counts, not the window getting focus back.
            const Qt::FocusReason why = static_cast<QFocusEvent*>(event)->reason();
            if (why == Qt::MouseFocusReason || why == Qt::TabFocusReason || why == Qt::BacktabFocusReason ||
                why == Qt::ShortcutFocusReason) {
                model_->EnterField();
                ShowModel();
            }
        } else if (event->type() == QEvent::FocusOut) {
            // The result is dropped because the focus has already gone; only the OK button can act
            // on a refusal.
            LeaveField(field);
        } else if (event->type() == QEvent::ContextMenu) {
            ShowCdMenu(static_cast<QContextMenuEvent*>(event)->globalPos());
            // Swallowing the event keeps the line edit's own Cut/Copy/Paste menu from opening as
            // well.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// The CD presets pop up anywhere on the dialog, as the print dialog's do.
void TfrmSizer::contextMenuEvent(QContextMenuEvent* event) { ShowCdMenu(event->globalPos()); }

void TfrmSizer::ShowCdMenu(const QPoint& at) {
    QMenu menu;
    menu.setObjectName("CdMenu");
    const char* items[] = {"CD Front 912 x 456", "CD Back 564 x 444", "CD Front 1/2"};
    const char* names[] = {"CDFront453x2281", "CDBack282x2221", "CDFront121"};
    for (int i = 0; i < 3; ++i) {
        QAction* a = menu.addAction(items[i]);
        a->setObjectName(names[i]);
        connect(a, &QAction::triggered, this, [this, i] { ChooseCd(i); });
    }
    // The menu lives on the stack: exec() blocks until a choice is made, and a receiver may use
    // the reference only during its call.
    if (onCdMenu) onCdMenu(menu);
    else menu.exec(at);
}

void TfrmSizer::ShowModel() {
    if (!model_) return;
    showing_ = true;
    auto set = [](QLineEdit* e, const std::string& t) {
        // setText moves the cursor to the end, so an unchanged text is left alone; otherwise
        // typing in the middle of a number would lose its place.
        if (StdText(e->text()) != t) e->setText(QText(t));
    };
    set(meWidth_, model_->WidthText());
    set(meHeight_, model_->HeightText());
    set(mePctWidth_, model_->PercentWidthText());
    set(mePctHeight_, model_->PercentHeightText());
    mePctWidth_->setEnabled(model_->PercentFieldsEnabled());
    mePctHeight_->setEnabled(model_->PercentFieldsEnabled());
    // These two share the dialog as parent and so exclude each other; the presets have their own
    // group and are not affected.
    rbPct_->setChecked(model_->PercentMode());
    rbPix_->setChecked(!model_->PercentMode());
    if (QAbstractButton* b = rgSizer_->button(model_->Selected())) b->setChecked(true);
    Label4_->setText(QText(model_->CurrentSizeText()));
    showing_ = false;
}

// The model is edited live, so after Cancel it may already hold changes; the caller has to go by
// the return value.
bool TfrmSizer::Run(SizerModel& model) {
    model_ = &model;
    ShowModel();
    // Starting on a radio button means that clicking or tabbing into a number field later arrives
    // as a real entry and reaches EnterField.
    Preset(SizerModel::kCustom)->setFocus();
    const bool ok = exec() == QDialog::Accepted;
    model_ = nullptr;
    return ok;
}
