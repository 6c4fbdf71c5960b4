#include "ui/tool_palette.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>

#include "ui/tool_glyphs.h"
#include "core/qt_text.h"

namespace {

const char* const kTips[kToolCount] = {"Free Hand",  "Ellipse",    "Rectangle",
                                       "Line",       "Text",       "Select Area",
                                       "Flood Fill", "Eyedropper", "Clone Brush: Ctrl+click sets the source"};

QIcon Swatch(TColor c) {
    QPixmap pm(14, 14);
    pm.fill(QColor(RedOf(c), GreenOf(c), BlueOf(c)));
    QPainter p(&pm);
    p.setPen(Qt::black);
    // The outline's far edges fall on pixel 13, the last column and row of the 14 x 14 pixmap;
    // with 14 they would be lost.
    p.drawRect(0, 0, 13, 13);
    return QIcon(pm);
}

}  // namespace

ToolPalette::ToolPalette(DrawingTools& tools, QWidget* parent) : QWidget(parent), tools_(tools) {
    setObjectName("ToolPalette");
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(0);
    grid->setVerticalSpacing(1);
    auto* group = new QButtonGroup(this);
    group->setExclusive(true);
    for (const ToolInfo& info : kTools) {
        const int i = static_cast<int>(info.tool);
        auto* b = new QToolButton(this);
        b->setObjectName(QText(info.button));
        b->setCheckable(true);
        b->setAutoRaise(true);
        b->setIcon(ToolIcon(info.tool));
        b->setIconSize(QSize(16, 16));
        b->setFixedSize(20, 20);  // nine buttons across the narrow tool box
        b->setToolTip(kTips[i]);
        group->addButton(b, i);
        connect(b, &QToolButton::clicked, this, [this, tool = info.tool] { tools_.SelectTool(tool); });
        grid->addWidget(b, 0, i);
        buttons_[i] = b;
    }
    // Colour swatches; the tool box is narrow, so the names are in the hints.
    bPen_ = new QPushButton(this);
    bPen_->setObjectName("bPen");
    bPen_->setToolTip("Pen colour");
    bPen_->setFixedWidth(32);
    bBrush_ = new QPushButton(this);
    bBrush_->setObjectName("bBrush");
    bBrush_->setToolTip("Brush colour");
    bBrush_->setFixedWidth(32);
    connect(bPen_, &QPushButton::clicked, this, [this] { tools_.ChoosePenColour(); });
    connect(bBrush_, &QPushButton::clicked, this, [this] { tools_.ChooseBrushColour(); });
    ePenSize_ = new QLineEdit(this);
    ePenSize_->setObjectName("ePenSize");
    ePenSize_->setFixedWidth(30);
    ePenSize_->setToolTip("Pen size");
    connect(ePenSize_, &QLineEdit::textEdited, this, [this](const QString& t) { tools_.PenSize = StdText(t); });
    cFill_ = new QCheckBox("Fill", this);
    cFill_->setObjectName("cFill");
    connect(cFill_, &QCheckBox::toggled, this, [this](bool on) { tools_.Filled = on; });
    auto* sizeLabel = new QLabel("Size", this);
    sizeLabel->setBuddy(ePenSize_);
    // The second row in a line of its own, so the fields keep their widths
    // and the check box never runs into the size field.
    auto* second = new QHBoxLayout;
    second->setContentsMargins(0, 2, 0, 0);
    second->setSpacing(3);
    second->addWidget(bPen_);
    second->addWidget(bBrush_);
    second->addSpacing(3);
    second->addWidget(sizeLabel);
    second->addWidget(ePenSize_);
    second->addSpacing(3);
    second->addWidget(cFill_);
    second->addStretch(1);
    grid->addLayout(second, 1, 0, 1, kToolCount);

    QPointer<ToolPalette> self(this);
    tools_.Subscribe([self] {
        if (self) self->Refresh();
    });
    Refresh();
}

void ToolPalette::Refresh() {
    if (QToolButton* b = ToolButton(tools_.Tool()); b && !b->isChecked()) b->setChecked(true);
    bPen_->setIcon(Swatch(tools_.PenColour()));
    bBrush_->setIcon(Swatch(tools_.BrushColour()));
    const QString size = QText(tools_.PenSize);
    // Setting even an equal text would throw the caret to the end while the user types in the
    // middle.
    if (ePenSize_->text() != size) ePenSize_->setText(size);
    if (cFill_->isChecked() != tools_.Filled) cFill_->setChecked(tools_.Filled);
}
