#include "ui/text_dialog.h"

#include <optional>
#include <string>

#include <QColorDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QFontMetrics>
#include <QPainter>
#include <QPixmap>
#include <QStyle>

#include "tools/text_tool.h"
#include "core/qt_text.h"

// The weighted sum gives brightness from 0 to 255. Pure red gives 299 * 255 / 1000 = 76 and gets
// white; yellow gives 225 and gets black.
QColor SampleBackground(TColor text) {
    // Light letters on black, dark ones on white.
    const int luma = (299 * RedOf(text) + 587 * GreenOf(text) + 114 * BlueOf(text)) / 1000;
    return luma >= 128 ? QColor(Qt::black) : QColor(Qt::white);
}

TfText::TfText(QWidget* parent) : QDialog(parent) {
    setObjectName("TfText");
    setWindowTitle("Text");
    auto* grid = new QGridLayout(this);
    BuildLists(grid);
    BuildSample(grid);
    BuildMemo(grid);
    BuildButtons(grid);
    ConnectEdits();
    setFixedSize(sizeHint().expandedTo(QSize(371, 440)));
}

// The font, style and size fields over their lists, in the top two rows.
void TfText::BuildLists(QGridLayout* grid) {
    eFontName_ = new QLineEdit(this);
    eFontName_->setObjectName("eFontName");
    lbFonts_ = new QListWidget(this);
    lbFonts_->setObjectName("lbFonts");
    eStyle_ = new QLineEdit(this);
    eStyle_->setObjectName("eStyle");
    eStyle_->setReadOnly(true);
    lbStyle_ = new QListWidget(this);
    lbStyle_->setObjectName("lbStyle");
    for (auto s : kTextStyles) lbStyle_->addItem(QText(s));
    eSize_ = new QLineEdit(this);
    eSize_->setObjectName("eSize");
    lbSize_ = new QListWidget(this);
    lbSize_->setObjectName("lbSize");
    for (auto s : kTextSizes) lbSize_->addItem(QText(s));
    grid->addWidget(eFontName_, 0, 0);
    grid->addWidget(lbFonts_, 1, 0);
    grid->addWidget(eStyle_, 0, 1);
    grid->addWidget(lbStyle_, 1, 1);
    grid->addWidget(eSize_, 0, 2);
    grid->addWidget(lbSize_, 1, 2);
}

// The sample panel across the dialog.
void TfText::BuildSample(QGridLayout* grid) {
    tPnl1_ = new QLabel(this);
    tPnl1_->setObjectName("tPnl1");
    tPnl1_->setAlignment(Qt::AlignCenter);
    tPnl1_->setTextFormat(Qt::PlainText);
    tPnl1_->setFrameShape(QFrame::Panel);
    tPnl1_->setFrameShadow(QFrame::Sunken);
    tPnl1_->setAutoFillBackground(true);
    // Room for two lines at 36 points, the size a caption is often set in.
    QFont big = font();
    big.setPointSize(36);
    tPnl1_->setMinimumHeight(2 * QFontMetrics(big).lineSpacing() + 2 * tPnl1_->frameWidth() + 4);
    grid->addWidget(tPnl1_, 2, 0, 1, 3);
}

// The text itself, under the sample.
void TfText::BuildMemo(QGridLayout* grid) {
    Memo1_ = new QPlainTextEdit(this);
    Memo1_->setObjectName("Memo1");
    Memo1_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    grid->addWidget(Memo1_, 3, 0, 1, 3);
}

// The alignment buttons and Color in a row, then OK and Cancel.
void TfText::BuildButtons(QGridLayout* grid) {
    auto* row = new QHBoxLayout;
    const char* alignNames[] = {"Left", "Center", "Right"};
    for (int i = 0; i < 3; ++i) {
        align_[i] = new QRadioButton(alignNames[i], this);
        row->addWidget(align_[i]);
        connect(align_[i], &QRadioButton::clicked, this, [this, i] {
            if (!model_) return;
            model_->AlignmentClick(i);
            ShowModel();
        });
    }
    bColor_ = new QPushButton("Color", this);
    bColor_->setObjectName("bColor");
    row->addWidget(bColor_);
    grid->addLayout(row, 4, 0, 1, 3);
    BitBtn1_ = new QPushButton("OK", this);
    BitBtn1_->setObjectName("BitBtn1");
    BitBtn2_ = new QPushButton("Cancel", this);
    BitBtn2_->setObjectName("BitBtn2");
    grid->addWidget(BitBtn1_, 5, 1);
    grid->addWidget(BitBtn2_, 5, 2);
    connect(BitBtn1_, &QPushButton::clicked, this, &QDialog::accept);
    connect(BitBtn2_, &QPushButton::clicked, this, &QDialog::reject);
}

// Every edit goes to the model, and the dialog shows the model again.
void TfText::ConnectEdits() {
    connect(lbFonts_, &QListWidget::itemClicked, this, [this] {
        if (!model_ || showing_) return;
        Report(model_->FontsClick(lbFonts_->currentRow()));
        ShowModel();
    });
    connect(lbStyle_, &QListWidget::itemClicked, this, [this] {
        if (!model_ || showing_) return;
        Report(model_->StyleClick(lbStyle_->currentRow()));
        ShowModel();
    });
    connect(lbSize_, &QListWidget::itemClicked, this, [this] {
        if (!model_ || showing_) return;
        Report(model_->SizeClick(lbSize_->currentRow()));
        ShowModel();
    });
    connect(eSize_, &QLineEdit::textEdited, this, [this](const QString& t) {
        if (!model_) return;
        model_->SizeChange(StdText(t));
        ShowModel();
    });
    connect(eFontName_, &QLineEdit::textEdited, this, [this](const QString& t) {
        if (!model_) return;
        model_->FontNameChange(StdText(t));
        ShowModel();
    });
    connect(Memo1_, &QPlainTextEdit::textChanged, this, [this] {
        if (!model_ || showing_) return;
        model_->MemoChange(StdText(Memo1_->toPlainText()));
        ShowSample();
    });
    connect(bColor_, &QPushButton::clicked, this, [this] {
        if (!model_) return;
        const TColor c = model_->Colour;
        const QColor chosen = QColorDialog::getColor(QColor(RedOf(c), GreenOf(c), BlueOf(c)), this);
        if (!chosen.isValid()) return;
        model_->ColourChange(RGBColour(chosen.red(), chosen.green(), chosen.blue()));
        ShowSample();
    });
}

// A receiver in onConversionError replaces the message box, so nothing blocks when one is set.
void TfText::Report(const std::optional<std::string>& error) {
    if (!error) return;
    if (onConversionError) onConversionError(QText(*error));
    else QMessageBox::critical(this, windowTitle(), QText(*error));
}

void TfText::ShowModel() {
    if (!model_) return;
    showing_ = true;
    // ShowModel runs on each keystroke in the name and size fields, so the list is filled only
    // when its count differs from the model's.
    if (lbFonts_->count() != static_cast<int>(model_->Fonts.size())) {
        lbFonts_->clear();
        const QIcon trueType = style()->standardIcon(QStyle::SP_FileIcon);
        for (const auto& f : model_->Fonts) {
            // Passing the list to the constructor adds the item and gives the list ownership; a
            // further addItem is not needed.
            auto* item = new QListWidgetItem(QText(f.name), lbFonts_);
            if (IsTrueType(f)) item->setIcon(trueType);
        }
    }
    lbFonts_->setCurrentRow(model_->FontIndex);
    // The comparison keeps the cursor where the user is typing, as setText would send it to the
    // end.
    if (StdText(eFontName_->text()) != model_->FontName) eFontName_->setText(QText(model_->FontName));
    lbStyle_->setCurrentRow(model_->StyleIndex);
    eStyle_->setText(QText(model_->StyleText));
    if (StdText(eSize_->text()) != model_->SizeText) eSize_->setText(QText(model_->SizeText));
    lbSize_->setCurrentRow(model_->SizeIndex);
    // setPlainText also clears the undo history, one more reason to skip it when the text is the
    // same.
    if (StdText(Memo1_->toPlainText()) != model_->Text) Memo1_->setPlainText(QText(model_->Text));
    const Qt::Alignment align[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
    // Alignment indexes both arrays without a check, so the model must keep it between 0 and 2.
    align_[model_->Alignment]->setChecked(true);
    QTextOption option = Memo1_->document()->defaultTextOption();
    option.setAlignment(align[model_->Alignment]);
    Memo1_->document()->setDefaultTextOption(option);
    showing_ = false;
    ShowSample();
}

void TfText::ShowSample() {
    if (!model_) return;
    QFont font = model_->SampleFont();
    tPnl1_->setFont(font);
    const TColor c = model_->SampleColour;
    const QColor text(RedOf(c), GreenOf(c), BlueOf(c));
    const QColor back = SampleBackground(c);
    // name() gives "#rrggbb", so red text makes "color: #ff0000; background-color: #ffffff". The
    // sheet sets colours only and leaves the font to setFont.
    tPnl1_->setStyleSheet(QString("color: %1; background-color: %2").arg(text.name(), back.name()));
    tPnl1_->setText(QText(model_->SampleText));
    // The colour button shows the colour chosen.
    QPixmap swatch(16, 16);
    swatch.fill(text);
    // The one-pixel outline runs along pixels 0 and 15, the swatch's edge, so a colour like the
    // button's still shows. The temporary painter ends with this statement, before the pixmap is
    // copied into the icon.
    QPainter(&swatch).drawRect(0, 0, 15, 15);
    bColor_->setIcon(QIcon(swatch));
}

// Blocks until the dialog closes. The model must live that long, and edits reach it at once, so
// false does not mean it is unchanged.
bool TfText::Run(TextDialogModel& model) {
    model_ = &model;
    ShowModel();
    const bool ok = exec() == QDialog::Accepted;
    model_ = nullptr;
    return ok;
}
