#include "ui/vorn_tile.h"

// The main window's left panel (the gradient and buffer thumbnails, the
// effect tree) and the display with the seam map over it, and what the
// window brings up to date after an effect ran.

#include <algorithm>

#include <QAction>
#include <QFontMetrics>
#include <QStyle>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QToolButton>
#include <QTreeWidget>

#include "commands/command_table.h"
#include "commands/session_commands.h"
#include "document/command_guard.h"
#include "commands/catalogue.h"
#include "commands/dispatch.h"
#include "effects/seam_meter.h"
#include "gradients/gradient_designer.h"
#include "io/file_commands.h"
#include "tools/selection.h"
#include "tools/text_tool.h"
#include "ui/display_tools.h"
#include "ui/display_view.h"
#include "ui/live_preview.h"
#include "ui/floating_views.h"
#include "ui/panel_widgets.h"
#include "core/qt_text.h"
#include "ui/text_dialog.h"
#include "ui/tool_box.h"
#include "ui/view_menu.h"

void TfVornTile::BuildLayout() {
    ScrollBox1_ = new QScrollArea;
    ScrollBox1_->setObjectName("ScrollBox1");
    ScrollBox1_->setFrameShape(QFrame::NoFrame);
    ScrollBox1_->setBackgroundRole(QPalette::Window);
    pnlSine_ = new QWidget;
    pnlSine_->setObjectName("pnlSine");
    auto* layout = new QHBoxLayout(pnlSine_);
    layout->setContentsMargins(4, 0, 0, 0);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    imSine_ = new DisplayView(pnlSine_);
    imSine_->AddOverlay([this](QPainter& painter, const QRect& exposed, const DisplayViewport& viewport) {
        PaintSeamMap(painter, exposed, viewport);
    });
    layout->addWidget(imSine_, 0, Qt::AlignLeft | Qt::AlignTop);
    ScrollBox1_->setWidget(pnlSine_);
    ScrollBox1_->setWidgetResizable(false);
    ScrollBox1_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The drawing tools take the display's mouse (and write panels 2 and 3).
    displayTools_ = new DisplayTools(*drawing_, imSine_);
    // The select and text tools and the floating paste work over the display.
    textTool_ = std::make_unique<TextTool>(*doc_);
    textTool_->Dialog.FormCreate(ScreenFonts());
    pasteOverlay_ = new PasteOverlay(*doc_, *panel_, imSine_);
    auto* imText = new TextOverlay(*textTool_, *drawing_, imSine_);
    drawing_->onSelectRelease = [this](int x1, int y1, int x2, int y2) {
        SelectRelease(*doc_, *drawing_, x1, y1, x2, y2);
        imSine_->update();
        AfterEffectCommand();
    };
    drawing_->onTextPress = [imText](int x, int y) { imText->TextPress(x, y); };
    // Zoom and the tiled view; the floating pictures follow them.
    viewMenu_ = new ViewMenu(imSine_, ScrollBox1_, this);
    viewMenu_->onViewChanged = [this, imText] {
        pasteOverlay_->ViewChanged();
        imText->ViewChanged();
    };
    statusBar()->addPermanentWidget(viewMenu_->ZoomPanel());
    auto* central = new QWidget;
    auto* row = new QHBoxLayout(central);
    row->setContentsMargins(0, 5, 0, 0);
    row->setSpacing(0);
    auto* panel1 = new QFrame;
    panel1->setObjectName("Panel1");
    panel1->setFrameShape(QFrame::Panel);
    panel1->setFrameShadow(QFrame::Sunken);
    BuildLeftPanel(panel1);
    // 185 pixels as designed, wider only when the font would cut the longest
    // effect name ("StretchBlur with Buffer") at the tree's edge.
    panel1->setFixedWidth(std::max(185, LeftPanelWidthForNames()));
    row->addWidget(panel1);
    row->addWidget(ScrollBox1_, 1);
    setCentralWidget(central);
}

void TfVornTile::BuildLeftPanel(QWidget* panel) {
    auto* v = new QVBoxLayout(panel);
    v->setContentsMargins(4, 8, 4, 4);
    v->setSpacing(3);
    auto* thumbs = new QGridLayout;
    imGrad_ = new Thumbnail;
    imGrad_->setObjectName("imGrad");
    imGrad_->setVisible(false);  // shown once the first gradient exists
    // A double click pastes the gradient as Gradient > Paste to Image does.
    connect(imGrad_, &Thumbnail::DoubleClicked, this, [this] {
        if (Action("PasteToImage1")->isEnabled()) RunRow(*FindCommandRow("PasteToImage1"));
    });
    imBuffer_ = new Thumbnail;
    imBuffer_->setObjectName("imBuffer");
    imBuffer_->SetPicture(doc_->BufferImage);
    // A double click on a filled buffer pastes it as Buffer > Paste Buffer to Image does.
    connect(imBuffer_, &Thumbnail::DoubleClicked, this, [this] {
        if (doc_->BufferFilled) RunRow(*FindCommandRow("PasteBuffertoImage1"));
    });
    Lbl3D1_ = new Label3D("Gradient");
    Lbl3D1_->setObjectName("Lbl3D1");
    Lbl3D2_ = new Label3D("Buffer");
    Lbl3D2_->setObjectName("Lbl3D2");
    auto* gradFrame = new QFrame;
    gradFrame->setFrameShape(QFrame::Box);
    gradFrame->setFixedSize(69, 69);
    auto* gl = new QVBoxLayout(gradFrame);
    gl->setContentsMargins(2, 2, 2, 2);
    gl->addWidget(imGrad_);
    auto* bufFrame = new QFrame;
    bufFrame->setFrameShape(QFrame::Box);
    bufFrame->setFixedSize(69, 69);
    auto* bl = new QVBoxLayout(bufFrame);
    bl->setContentsMargins(2, 2, 2, 2);
    bl->addWidget(imBuffer_);
    thumbs->addWidget(gradFrame, 0, 0, Qt::AlignHCenter);
    thumbs->addWidget(bufFrame, 0, 1, Qt::AlignHCenter);
    thumbs->addWidget(Lbl3D1_, 1, 0);
    thumbs->addWidget(Lbl3D2_, 1, 1);
    v->addLayout(thumbs);
    auto* line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    v->addWidget(line);
    auto* head = new QHBoxLayout;
    auto* Lbl3D3 = new Label3D("Effects");
    Lbl3D3->setObjectName("Lbl3D3");
    Lbl3D3->SetStyle3D(Label3D::Style::Raised);
    bExpand_ = new QToolButton;
    bExpand_->setObjectName("bExpand");
    bExpand_->setText("E");
    bExpand_->setToolTip("Expand or collapse the effect groups");
    bExpand_->setFixedSize(20, 20);
    connect(bExpand_, &QToolButton::clicked, this, [this] { ExpandClick(); });
    head->addWidget(Lbl3D3, 1);
    head->addWidget(bExpand_);
    v->addLayout(head);

    tree_ = new QTreeWidget;
    tree_->setObjectName("TreeView1");
    tree_->setHeaderHidden(true);
    tree_->setIndentation(19);
    tree_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Names are never cut: the column takes the longest shown name and the
    // tree scrolls sideways when the panel is narrower.
    tree_->setTextElideMode(Qt::ElideNone);
    tree_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    tree_->header()->setStretchLastSection(false);
    tree_->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    for (const EffectTreeGroup& g : EffectTree()) {
        auto* node = new QTreeWidgetItem(tree_, {QText(g.name)});
        for (const EffectInfo* e : g.leaves) {
            auto* leaf = new QTreeWidgetItem(node, {QText(e->name)});
            leaf->setToolTip(0, leaf->text(0));
            if (!EffectAvailable(e->number)) {
                leaf->setDisabled(true);
                leaf->setToolTip(0, "Not available yet");
            }
        }
    }
    connect(tree_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) { TreeChoose(item); });
    connect(tree_, &QTreeWidget::itemPressed, this, [this](QTreeWidgetItem* item) { TreeChoose(item); });
    connect(tree_, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
        if (!item || item->isDisabled()) return;
        const std::string text = StdText(item->text(0));
        RunOnWorker(text, [this, &text] { DoubleClickTree(*doc_, *panel_, text); });
        AfterEffectCommand();
    });
    tree_->installEventFilter(this);
    v->addWidget(tree_, 1);
}

int TfVornTile::LeftPanelWidthForNames() const {
    const QFontMetrics metrics(tree_->font());
    int widest = 0;
    for (int i = 0; i < tree_->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* group = tree_->topLevelItem(i);
        widest = std::max(widest, tree_->indentation() + metrics.horizontalAdvance(group->text(0)));
        for (int j = 0; j < group->childCount(); ++j)
            widest = std::max(widest, 2 * tree_->indentation() + metrics.horizontalAdvance(group->child(j)->text(0)));
    }
    // The item's own margins, the tree's frame and vertical scroll bar, the
    // panel's margins and frame.
    const int itemMargins = 2 * (tree_->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, tree_) + 1) + 4;
    const int scrollBar = tree_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, tree_);
    return widest + itemMargins + 2 * tree_->frameWidth() + scrollBar + 8 + 2 * 2;
}

void TfVornTile::TreeChoose(QTreeWidgetItem* item) {
    if (!item) return;
    ChooseEffectFromTree(*doc_, *panel_, StdText(item->text(0)));
    if (toolBox_) toolBox_->Refresh();
    if (preview_) preview_->EffectChosen();
}

bool TfVornTile::eventFilter(QObject* watched, QEvent* event) {
    if (watched == tree_ && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            RunOnWorker(doc_->EffectLogName, [this] { TreeEnterKey(*doc_, *panel_); });
            AfterEffectCommand();
            return true;  // swallowed
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

// The button's letter is the state: E means the next click expands, C that it collapses. Opening
// groups by hand does not change the letter.
void TfVornTile::ExpandClick() {
    if (bExpand_->text() == "E") {
        tree_->expandAll();
        bExpand_->setText("C");
    } else {
        tree_->collapseAll();
        bExpand_->setText("E");
    }
}

void TfVornTile::UpdateSeamMap() {
    const QAction* item = Action("SeamMap1");
    // Taken before the map is replaced: once the map is switched off it is empty at the last line,
    // and only this flag still causes the repaint that removes it from the display.
    const bool shown = !seamMap_.Empty();
    if (item && item->isChecked()) seamMap_ = SeamHeatMap(doc_->Display);
    else seamMap_ = TFastDIB();
    if (shown || !seamMap_.Empty()) imSine_->update();
}

// The seam map's paint step: the map over the picture itself, at the
// display's zoom (in the tiled view the copies around it, and the frame
// between, stay as they are).
void TfVornTile::PaintSeamMap(QPainter& painter, const QRect& exposed, const DisplayViewport& viewport) const {
    if (seamMap_.Empty()) return;
    const long long x0 = viewport.OffsetX(), y0 = viewport.OffsetY();
    // The corners of a QRect are inclusive, hence the - 1: if the left and right edges map to 10
    // and 110, the rectangle runs from 10 to 109 and is 100 wide. Both edges go through
    // StripToWidget, so no separate scaling of the width is needed.
    const QRect picture(
        QPoint(viewport.StripToWidget(x0), viewport.StripToWidget(y0)),
        QPoint(viewport.StripToWidget(x0 + seamMap_.Width()) - 1, viewport.StripToWidget(y0 + seamMap_.Height()) - 1));
    if (!picture.intersects(exposed)) return;
    const ZoomStep z = viewport.Zoom();
    painter.setClipRect(exposed);
    // Smooths only when shrinking: at 1/2 the map's pixels are blended, while at 2/1 num is not
    // below den and they stay sharp blocks.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, z.num < z.den);
    painter.drawImage(picture, seamMap_.ConstView());
}

void TfVornTile::MenuEffectClick(int n) {
    RunOnWorker(EffectTable()[static_cast<std::size_t>(n)].name, [this, n] { RunMenuCommand(*doc_, *panel_, n); });
    ShowCurrentEffectInTree();
    AfterEffectCommand();
}

void TfVornTile::ShowCurrentEffectInTree() {
    const int n = doc_->CurrentEffect;
    if (n < 0 || n >= EffectCount()) return;
    const std::string_view name = EffectTable()[static_cast<std::size_t>(n)].name;
    const auto found = tree_->findItems(QText(name), Qt::MatchExactly | Qt::MatchRecursive);
    if (found.isEmpty() || tree_->currentItem() == found.first()) return;
    // Only the selection follows: the menu's log name stays the effect's name.
    const QSignalBlocker quiet(tree_);
    tree_->setCurrentItem(found.first());
    tree_->scrollToItem(found.first());
}

void TfVornTile::ApplyClick() { RunRow(*FindCommandRow("bGo")); }

// Call this after anything that may change the effect or the buffer. toolBox_ may still be null,
// but UpdateBufferState uses imBuffer_ and Lbl3D2_ directly, so BuildLeftPanel must have run.
void TfVornTile::AfterEffectCommand() {
    if (toolBox_) toolBox_->Refresh();
    UpdateBufferState();
}
