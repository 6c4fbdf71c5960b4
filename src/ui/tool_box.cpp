#include "ui/tool_box.h"

#include <algorithm>

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QIcon>
#include <QPixmap>
#include <QTransform>
#include <QLabel>
#include <QRegularExpressionValidator>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

#include "commands/command_routines.h"
#include "commands/scroll_bar_event.h"
#include "effects/colour_sliders.h"
#include "commands/panel_model.h"
#include "effects/seamless_commands.h"
#include "ui/field_steps.h"
#include "ui/fine_scroll_bar.h"
#include "ui/glyph_colours.h"
#include "ui/glyphs.h"
#include "ui/panel_widgets.h"
#include "core/qt_text.h"

namespace {
// Between the panel's rows of fields, and between the tool box's sections:
// tight enough that the tools, the effect's bar, five fields, the help line
// and the buttons fit in the designed height.
constexpr int kFieldSpacing = 2;
constexpr int kSectionSpacing = 3;
}  // namespace

// Text for a slider's distance from neutral: 30 above gives "+30", 30 below gives "-30" and
// neutral gives "0". QString::number writes the minus itself, so only the plus is added here.
QString SliderAmountText(int position) {
    const int amount = position - ColourSliders::kNeutral;
    return amount > 0 ? "+" + QString::number(amount) : QString::number(amount);
}

TfToolBox::TfToolBox(PanelModel& panel, ColourSliders& sliders, QWidget* parent)
    // A tool window stays above its parent, the main window, but not above
    // the dialogs (a stays-on-top hint would cover them).
    : QWidget(parent, Qt::Tool | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint | Qt::WindowTitleHint),
      panel_(panel),
      colourSliders_(sliders) {
    setObjectName("TfToolBox");
    setWindowTitle("Tool Box");
    setMinimumHeight(kHeightWithoutSliders);

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(3, 4, 3, 4);
    root->setSpacing(kSectionSpacing);

    toolsSection_ = new QVBoxLayout;
    root->addLayout(toolsSection_);

    BuildEffectBar(root);

    // The parameter area keeps one height for every effect, so Apply, Undo
    // and the slider switch under it stay where the hand expects them.
    pnlParams_ = new QWidget(this);
    pnlParams_->setObjectName("pnlParams");
    auto* params = new QVBoxLayout(pnlParams_);
    params->setContentsMargins(0, 0, 0, 0);
    params->setSpacing(4);
    root->addWidget(pnlParams_);

    BuildFields(params);
    BuildCheckBoxes(params);
    BuildScrollBars(params);
    BuildHelpRow(params);
    BuildButtons(root);

    pnlColors_ = new QWidget(this);
    pnlColors_->setObjectName("pnlColors");
    pnlColors_->setVisible(false);
    root->addWidget(pnlColors_);
    BuildColourPanel();
    root->addStretch();

    setMinimumWidth(std::max(minimumWidth(), root->minimumSize().width()));
    fittedWidth_ = std::max(kDesignedWidth, minimumWidth());
    resize(fittedWidth_, kHeightWithoutSliders);
    Refresh();
}

void TfToolBox::BuildEffectBar(QVBoxLayout* root) {
    lblEffect_ = new Label3D("");
    lblEffect_->setObjectName("lblEffect");
    lblEffect_->SetStyle3D(Label3D::Style::Raised);
    lblEffect_->setFrameShape(QFrame::Panel);
    lblEffect_->setFrameShadow(QFrame::Raised);
    lblEffect_->setMinimumHeight(22);
    // The name has the bar to itself: at the designed width every effect's
    // name shows whole.  A longer text (a larger font) is shortened with
    // "…" rather than widening the tool box over the main window; the whole
    // name is the label's tip.
    lblEffect_->setMinimumWidth(40);
    auto* effectBar = new QVBoxLayout;
    effectBar->setSpacing(2);
    effectBar->addWidget(lblEffect_);
    // Under the name, what acts on the chosen effect's values as a whole:
    // the live preview's box (off at start; the window keeps its state) and
    // the "D" button.
    ckbxPreview_ = new QCheckBox("Preview", this);
    ckbxPreview_->setObjectName("ckbxPreview");
    ckbxPreview_->setToolTip("Show the chosen effect with these values before Apply");
    btnDefault_ = new QToolButton(this);
    btnDefault_->setObjectName("btnDefault");
    btnDefault_->setText("D");
    btnDefault_->setAutoRaise(true);
    btnDefault_->setToolTip("Restore the default values of this effect");
    btnDefault_->setFixedSize(22, ckbxPreview_->sizeHint().height());
    connect(btnDefault_, &QToolButton::clicked, this, [this] {
        panel_.DefaultClick();
        Refresh();
        ValuesChanged();
    });
    auto* valuesRow = new QHBoxLayout;
    valuesRow->setSpacing(4);
    valuesRow->addWidget(ckbxPreview_);
    valuesRow->addStretch(1);
    valuesRow->addWidget(btnDefault_);
    effectBar->addLayout(valuesRow);
    root->addLayout(effectBar);
}

void TfToolBox::BuildFields(QVBoxLayout* params) {
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(kFieldSpacing);
    auto makeEdit = [this](const char* name, const char* labelName, QLineEdit*& edit, QLabel*& label) {
        edit = new QLineEdit(this);
        edit->setObjectName(name);
        edit->setMaximumWidth(80);
        label = new QLabel(this);
        label->setObjectName(labelName);
        label->setBuddy(edit);
        connect(edit, &QLineEdit::textEdited, this, [this] {
            ReadFieldsIntoModel();
            ValuesChanged();
        });
        connect(edit, &QLineEdit::returnPressed, this, [this] {
            if (onApply) onApply();
        });
        // Up and Down step the number, as typing changes it.
        new FieldSteps(edit, QChar(panel_.DecimalSeparator()), [this] {
            ReadFieldsIntoModel();
            ValuesChanged();
        });
    };
    makeEdit("eAmtMain", "lblMain", eAmtMain_, lblMain_);
    makeEdit("eAmtSecond", "lblSecond", eAmtSecond_, lblSecond_);
    makeEdit("ePeaks2", "lblPeaks2", ePeaks2_, lblPeaks2_);
    makeEdit("eHeight2", "lblHeight2", eHeight2_, lblHeight2_);
    makeEdit("eYPos", "lYPos", eYPos_, lYPos_);
    grid->addWidget(eAmtMain_, 0, 0);
    grid->addWidget(lblMain_, 0, 1);
    grid->addWidget(eAmtSecond_, 1, 0);
    grid->addWidget(lblSecond_, 1, 1);
    grid->addWidget(ePeaks2_, 2, 0);
    grid->addWidget(lblPeaks2_, 2, 1);
    grid->addWidget(eHeight2_, 3, 0);
    grid->addWidget(lblHeight2_, 3, 1);
    grid->addWidget(eYPos_, 4, 0);
    grid->addWidget(lYPos_, 4, 1);
    params->addLayout(grid);
}

void TfToolBox::BuildCheckBoxes(QVBoxLayout* params) {
    auto* checks = new QHBoxLayout;
    ckbxPeaks_ = new QCheckBox(QText(PanelModel::kUsePeaksCaption), this);
    ckbxPeaks_->setObjectName("ckbxPeaks");
    ckbxWrap_ = new QCheckBox("Wrap", this);
    ckbxWrap_->setObjectName("ckbxWrap");
    cbBump_ = new QCheckBox(this);
    cbBump_->setObjectName("cbBump");
    checks->addWidget(ckbxPeaks_);
    checks->addWidget(ckbxWrap_);
    checks->addWidget(cbBump_);
    checks->addStretch();
    params->addLayout(checks);
    connect(ckbxPeaks_, &QCheckBox::clicked, this, [this](bool on) {
        panel_.SetPeaksChecked(on);
        Refresh();
        ValuesChanged();
    });
    connect(ckbxWrap_, &QCheckBox::clicked, this, [this](bool on) {
        panel_.SetWrapChecked(on);
        ValuesChanged();
    });
    connect(cbBump_, &QCheckBox::clicked, this, [this](bool on) {
        panel_.cbBump.checked = on;
        ValuesChanged();
    });
}

void TfToolBox::BuildScrollBars(QVBoxLayout* params) {
    sbLR_ = new QScrollBar(Qt::Horizontal, this);
    sbLR_->setObjectName("sbLR");
    sbUD_ = new QScrollBar(Qt::Vertical, this);
    sbUD_->setObjectName("sbUD");
    sbUD_->setMinimumHeight(60);
    auto* scrolls = new QHBoxLayout;
    scrolls->addWidget(sbLR_, 1);
    scrolls->addWidget(sbUD_);
    params->addLayout(scrolls);
    connect(sbLR_, &QScrollBar::valueChanged, this, [this](int v) {
        if (refreshing_) return;
        ReadFieldsIntoModel();
        ScrollBarEvent(panel_.doc(), panel_, ScrollBarKind::LR, v, lastLR_);
        if (onScrolled) onScrolled();
    });
    connect(sbUD_, &QScrollBar::valueChanged, this, [this](int v) {
        if (refreshing_) return;
        ReadFieldsIntoModel();
        ScrollBarEvent(panel_.doc(), panel_, ScrollBarKind::UD, v, lastUD_);
        if (onScrolled) onScrolled();
    });
}

// The button's note and the help line under the fields, and the panel's
// one height for every effect.
void TfToolBox::BuildHelpRow(QVBoxLayout* params) {
    lblBtn_ = new QLabel(this);
    lblBtn_->setObjectName("lblBtn");
    lblBtn_->setWordWrap(true);
    params->addWidget(lblBtn_);
    params->addStretch(1);

    lblHelp_ = new QLabel(this);
    lblHelp_->setObjectName("lblHelp");
    ShowHintInPaletteColour();
    lblHelp_->setWordWrap(true);
    params->addWidget(lblHelp_);
    // Room for the tallest panel: five fields and a help line.
    const int row = eAmtMain_->sizeHint().height();
    pnlParams_->setFixedHeight(5 * row + 4 * kFieldSpacing + params->spacing() + lblHelp_->fontMetrics().height());
}

void TfToolBox::BuildButtons(QVBoxLayout* root) {
    auto* buttons = new QHBoxLayout;
    bGo2_ = new QPushButton(GlyphIcon(Glyph::Apply), "Apply", this);
    bGo2_->setObjectName("bGo2");
    bGo2_->setToolTip("Apply the chosen effect");
    SpeedButton1_ = new QPushButton(GlyphIcon(Glyph::Undo), "", this);
    SpeedButton1_->setObjectName("SpeedButton1");
    SpeedButton1_->setToolTip("Undo the last change");
    bCols2_ = new QPushButton(GlyphIcon(Glyph::Colour), "", this);
    bCols2_->setObjectName("bCols2");
    bCols2_->setToolTip("Show or hide the colour sliders");
    buttons->addWidget(bGo2_, 1);
    buttons->addWidget(SpeedButton1_);
    // Redo: the undo glyph mirrored.
    bRedo2_ =
        new QPushButton(QIcon(GlyphIcon(Glyph::Undo).pixmap(16, 16).transformed(QTransform().scale(-1, 1))), "", this);
    bRedo2_->setObjectName("bRedo2");
    bRedo2_->setToolTip("Redo what was undone last");
    connect(bRedo2_, &QPushButton::clicked, this, [this] {
        if (onRedo) onRedo();
    });
    buttons->addWidget(bRedo2_);
    buttons->addWidget(bCols2_);
    root->addLayout(buttons);
    connect(bGo2_, &QPushButton::clicked, this, [this] {
        if (onApply) onApply();
    });
    connect(SpeedButton1_, &QPushButton::clicked, this, [this] {
        if (onUndo) onUndo();
    });
    connect(bCols2_, &QPushButton::clicked, this, [this] {
        if (onColours) onColours();
    });
}

// Looks a field up by object name, such as "eAmtMain"; an unknown name gives null.
QLineEdit* TfToolBox::Field(const char* name) const { return findChild<QLineEdit*>(name); }

// Copies the raw text of all five fields, hidden ones too, without checking that it is a number.
// During Refresh it does nothing, since the fields may then be half old and half new.
void TfToolBox::ReadFieldsIntoModel() {
    if (refreshing_) return;
    panel_.eAmtMain.text = StdText(eAmtMain_->text());
    panel_.eAmtSecond.text = StdText(eAmtSecond_->text());
    panel_.ePeaks2.text = StdText(ePeaks2_->text());
    panel_.eHeight2.text = StdText(eHeight2_->text());
    panel_.eYPos.text = StdText(eYPos_->text());
}

void TfToolBox::Refresh() {
    refreshing_ = true;
    lblEffect_->setText(QText(panel_.lblEffect));
    lblEffect_->setToolTip(QText(panel_.lblEffect));
    auto show = [](QLineEdit* e, QLabel* l, const PanelEdit& m) {
        if (StdText(e->text()) != m.text) e->setText(QText(m.text));
        l->setText(QText(m.label));
        e->setVisible(m.visible);
        l->setVisible(m.visible);
    };
    show(eAmtMain_, lblMain_, panel_.eAmtMain);
    show(eAmtSecond_, lblSecond_, panel_.eAmtSecond);
    show(ePeaks2_, lblPeaks2_, panel_.ePeaks2);
    show(eHeight2_, lblHeight2_, panel_.eHeight2);
    show(eYPos_, lYPos_, panel_.eYPos);
    ckbxPeaks_->setChecked(panel_.PeaksChecked());
    ckbxPeaks_->setVisible(panel_.ckbxPeaksVisible);
    ckbxWrap_->setChecked(panel_.WrapChecked());
    ckbxWrap_->setVisible(panel_.ckbxWrapVisible);
    cbBump_->setText(QText(panel_.cbBump.caption));
    cbBump_->setChecked(panel_.cbBump.checked);
    cbBump_->setVisible(panel_.cbBump.visible);
    auto bar = [](QScrollBar* b, const PanelScrollBar& m) {
        b->setRange(m.min, m.max);
        b->setPageStep(m.largeChange);
        b->setValue(m.position);
        b->setVisible(m.visible);
    };
    bar(sbLR_, panel_.sbLR);
    bar(sbUD_, panel_.sbUD);
    lastLR_ = sbLR_->value();
    lastUD_ = sbUD_->value();
    lblBtn_->setText(QText(panel_.lblBtn));
    lblBtn_->setVisible(panel_.lblBtnVisible);
    lblHelp_->setText(QText(panel_.lblHelp));
    lblHelp_->setVisible(panel_.lblHelpVisible);
    btnDefault_->setVisible(panel_.btnDefaultVisible);
    refreshing_ = false;
}

// Changes the height along with the panel and keeps the width the user chose.
void TfToolBox::SetColoursVisible(bool visible) {
    pnlColors_->setVisible(visible);
    resize(width(), visible ? kHeightWithSliders : kHeightWithoutSliders);
}

// Asks whether the panel would show if the tool box did, so the answer stays right while the tool
// box itself is hidden; isVisible would then say false.
bool TfToolBox::ColoursVisible() const { return pnlColors_->isVisibleTo(this); }

// Stops apply, undo, redo and the tool buttons while a colour preview waits for an answer. The
// slider switch and the sliders stay enabled, so the preview can still be adjusted.
void TfToolBox::SetCommandsBlocked(bool blocked) {
    bGo2_->setEnabled(!blocked);
    SpeedButton1_->setEnabled(!blocked);
    bRedo2_->setEnabled(!blocked);
    // Spacers and nested layouts have no widget and give null here; they are skipped.
    for (int i = 0; i < toolsSection_->count(); ++i)
        if (QWidget* w = toolsSection_->itemAt(i)->widget()) w->setEnabled(!blocked);
}

void TfToolBox::FocusPanel() {
    for (QLineEdit* field : {eAmtMain_, eAmtSecond_, ePeaks2_, eHeight2_, eYPos_})
        if (field->isVisibleTo(this) && field->isEnabled()) {
            field->setFocus(Qt::ShortcutFocusReason);
            field->selectAll();
            return;
        }
    bGo2_->setFocus(Qt::ShortcutFocusReason);
}

void TfToolBox::ShowHintInPaletteColour() {
    QPalette hint = lblHelp_->palette();
    hint.setColor(QPalette::WindowText, HintColour(QApplication::palette(this)));
    lblHelp_->setPalette(hint);
}

void TfToolBox::changeEvent(QEvent* event) {
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ApplicationPaletteChange)
        ShowHintInPaletteColour();
    QWidget::changeEvent(event);
}

// Tells the owner before the base class accepts the close. A plain hide() does not come through
// here, but close() called from code does.
void TfToolBox::closeEvent(QCloseEvent* event) {
    if (onClosedByUser) onClosedByUser();
    QWidget::closeEvent(event);
}

// The designed width is the frame's, as the windows' places are their
// frames' corners: the tool box at (3, 1) then ends left of the main window
// at (196, 1).  The frame is known once the window is on the desktop; a
// width the person chose stays.
void TfToolBox::FitFrameToDesignedWidth() {
    if (width() != fittedWidth_) return;
    const int frame = frameGeometry().width() - width();
    fittedWidth_ = std::max(minimumWidth(), kDesignedWidth - std::max(0, frame));
    if (fittedWidth_ != width()) resize(fittedWidth_, height());
}

// A desktop that adds its frame after the window is shown moves the inside
// then: the width follows the frame.
void TfToolBox::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    if (isVisible()) FitFrameToDesignedWidth();
}

void TfToolBox::showEvent(QShowEvent* event) {
    if (isMinimized()) showNormal();
    FitFrameToDesignedWidth();
    // The palette may have changed while the tool box was hidden.
    ShowHintInPaletteColour();
    QWidget::showEvent(event);
}

void TfToolBox::BuildColourPanel() {
    auto* grid = new QGridLayout(pnlColors_);
    grid->setContentsMargins(0, 4, 0, 0);
    grid->setVerticalSpacing(2);
    const char* names[6] = {"sbBright", "sbContrast", "sbSaturation", "sbRed", "sbGreen", "sbBlue"};
    const char* captions[6] = {"Lightness", "Contrast", "Saturation", "Red", "Green", "Blue"};
    for (int i = 0; i < 6; ++i) {
        auto* caption = new Label3D(captions[i], pnlColors_);
        caption->setObjectName(QString(names[i]) + "Caption");
        caption->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        // The caption whole: the bar gives way.
        caption->setMinimumWidth(caption->sizeHint().width());
        auto* bar = new FineScrollBar(pnlColors_);
        bar->setObjectName(names[i]);
        bar->setRange(ColourSliders::kMin, ColourSliders::kMax);
        bar->setSingleStep(ColourSliders::kSmallChange);
        bar->setPageStep(ColourSliders::kLargeChange);
        bar->setValue(ColourSliders::kNeutral);
        bar->setMinimumHeight(16);
        // The amount beside the bar: 0 at the centre, -255 .. +255.  It can
        // be typed: Enter (or leaving the field) moves the bar there, which
        // is one scroll event as a drag's step is.
        auto* amount = new QLineEdit(SliderAmountText(ColourSliders::kNeutral), pnlColors_);
        amount->setObjectName(QString(names[i]) + "Value");
        amount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // A sign and up to three digits; beyond the range it stops at the end.
        amount->setValidator(new QRegularExpressionValidator(QRegularExpression("[+-]?[0-9]{0,3}"), amount));
        amount->setToolTip("Type an amount from -255 to +255 and press Enter");
        // Room for "-255" and the field's frame, no more: the bar takes the rest.
        amount->setFixedWidth(amount->fontMetrics().horizontalAdvance("-255") + 14);
        connect(amount, &QLineEdit::editingFinished, this, [this, i] { AmountTyped(i); });
        grid->addWidget(caption, i, 0);
        grid->addWidget(bar, i, 1);
        grid->addWidget(amount, i, 2);
        sliders_[i] = bar;
        sliderValues_[i] = amount;
        connect(bar, &QScrollBar::valueChanged, amount, [amount](int v) {
            if (!amount->hasFocus()) amount->setText(SliderAmountText(v));
        });
        connect(bar, &QScrollBar::valueChanged, this, [this, i](int v) { SliderMoved(i, v, false); });
        connect(bar, &QScrollBar::sliderReleased, this, [this, i] { SliderMoved(i, sliders_[i]->value(), true); });
    }
    grid->setColumnStretch(1, 1);
    grid->setHorizontalSpacing(4);
    auto* row = new QHBoxLayout;
    bGood_ = new QPushButton("Accept", pnlColors_);
    bGood_->setObjectName("bGood");
    bGood_->setToolTip("Make the preview the picture");
    bBad_ = new QPushButton("Reject", pnlColors_);
    bBad_->setObjectName("bBad");
    bBad_->setToolTip("Go back to the picture as it was");
    row->addWidget(bGood_);
    row->addWidget(bBad_);
    grid->addLayout(row, 6, 0, 1, 3);
    bGood_->hide();
    bBad_->hide();
    connect(bGood_, &QPushButton::clicked, this, [this] {
        AcceptColourSliders(panel_.doc(), colourSliders_);
        EndPreview();
    });
    connect(bBad_, &QPushButton::clicked, this, [this] {
        colourSliders_.Reject(panel_.doc());
        EndPreview();
    });
}

// Passes one slider's position on, then shows the answer buttons if that left a preview pending.
// This can run many times in one drag, so onPreviewPending(true) may be called repeatedly.
void TfToolBox::SliderMoved(int index, int position, bool released) {
    if (refreshing_) return;
    colourSliders_.Scroll(panel_.doc(), static_cast<ColourSlider>(index), position);
    if (colourSliders_.Pending()) {
        bGood_->show();
        bBad_->show();
        SetCommandsBlocked(true);
        if (onPreviewPending) onPreviewPending(true);
        // Focus waits for the release: Accept is then one key press away, and the bar keeps the
        // focus during the drag.
        if (released) bGood_->setFocus();
    }
}

void TfToolBox::AmountTyped(int index) {
    QLineEdit* field = sliderValues_[index];
    bool ok = false;
    const int amount = field->text().toInt(&ok);
    QScrollBar* bar = sliders_[index];
    if (ok) {
        const int position = std::clamp(amount + ColourSliders::kNeutral, ColourSliders::kMin, ColourSliders::kMax);
        if (position != bar->value()) {
            {
                const QSignalBlocker quiet(bar);
                bar->setValue(position);
            }
            // One scroll event, as a released thumb's: Accept takes the keyboard.
            SliderMoved(index, position, true);
        }
    }
    field->setText(SliderAmountText(bar->value()));
}

void TfToolBox::EndPreview() {
    refreshing_ = true;
    for (QScrollBar* bar : sliders_) bar->setValue(ColourSliders::kNeutral);
    for (QLineEdit* amount : sliderValues_) amount->setText(SliderAmountText(ColourSliders::kNeutral));
    refreshing_ = false;
    bGood_->hide();
    bBad_->hide();
    SetCommandsBlocked(false);
    if (onPreviewPending) onPreviewPending(false);
}
