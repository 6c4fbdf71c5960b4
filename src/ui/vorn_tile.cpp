#include "ui/vorn_tile.h"

#include "ui/command_progress.h"

#include <algorithm>

#include "document/command_guard.h"

#include <QAction>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMessageBox>
#include <QMimeData>
#include <QPrintDialog>
#include <QPrinter>
#include <QTextDocument>
#include <QActionGroup>
#include <QFileDialog>
#include <QDir>
#include <QFileInfo>
#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPainter>
#include <QScrollArea>
#include <QStatusBar>
#include <QTimer>
#include <QKeyEvent>
#include <QLocale>
#include <QSplitter>
#include <QTextBrowser>
#include <QToolBar>
#include <QTreeWidget>
#include <QToolButton>

#include "document/program_folder.h"
#include "effects/catalogue.h"
#include "effects/convolution.h"
#include "effects/dispatch.h"
#include "effects/effect_log.h"
#include "gradients/generator_commands.h"
#include "gradients/gradient_designer.h"
#include "io/file_commands.h"
#include "tools/selection.h"
#include "tools/text_tool.h"
#include "io/new_image.h"
#include "io/print_layout.h"
#include "io/wallpaper.h"
#include "effects/make_seamless_commands.h"
#include "effects/seamless_commands.h"
#include "effects/seam_meter.h"
#include "log/log_commands.h"
#include "commands/session_commands.h"
#include "log/log_replay.h"
#include "log/log_viewer_model.h"
#include "io/image_files.h"
#include "ui/about_box.h"
#include "ui/display_view.h"
#include "ui/screen_placement.h"
#include "ui/filter_dialog.h"
#include "ui/gif_dialog.h"
#include "ui/gradient_dialog.h"
#include "ui/multi_gradient_dialog.h"
#include "ui/texture_dialog.h"
#include "ui/print_dialog.h"
#include "ui/jpeg_dialog.h"
#include "ui/tile_preview.h"
#include "ui/log_editor.h"
#include "ui/log_viewer.h"
#include "ui/sizer_dialog.h"
#include "ui/display_tools.h"
#include "ui/view_menu.h"
#include "ui/floating_views.h"
#include "ui/glyphs.h"
#include "ui/select_dialog.h"
#include "ui/text_dialog.h"
#include "ui/transparent_dialog.h"
#include "ui/tool_palette.h"
#include "ui/panel_widgets.h"
#include "ui/tool_box.h"
#include "ui/window_placement.h"
#include "ui/caption_fit.h"
#include <QHeaderView>
#include <QSignalBlocker>

namespace {
// The status bar panels' designed widths (the sixth draws itself).
constexpr int kStatusPanelWidths[5] = {75, 75, 50, 50, 175};
constexpr int kIdlePanelNarrowest = 40;
}  // namespace

// Status panel 5: the logging indicator, drawn by the program.
class LoggingPanel : public QWidget {
public:
    explicit LoggingPanel(QWidget* parent) : QWidget(parent) { setFixedWidth(80); }
    void SetLogging(bool on) {
        logging_ = on;
        setToolTip(on ? "Logging" : "Not Logging");
        update();
    }
    bool Logging() const { return logging_; }
    QString Text() const { return logging_ ? "Logging" : "Not Logging"; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const int textTop = 2;
        if (logging_) {
            p.drawPixmap(5, 3, GlyphPixmap(Glyph::Logging, 12).scaled(10, 12));
            p.drawText(QRect(18, textTop, width() - 18, height() - textTop), Qt::AlignLeft | Qt::AlignVCenter, "Logging");
        } else {
            p.drawText(QRect(5, textTop, width() - 5, height() - textTop), Qt::AlignLeft | Qt::AlignVCenter,
                       "Not Logging");
        }
    }

private:
    bool logging_ = false;
};

TfVornTile::TfVornTile(QStringList arguments, QWidget* parent)
    : QMainWindow(parent), host_(this), arguments_(std::move(arguments)) {
    setObjectName("TfVornTile");
    setWindowTitle("Tessellor 99");
    setAcceptDrops(true);
    resize(541, 445);
    // Every window of the program is shown wide enough for its caption.
    QApplication::instance()->installEventFilter(new CaptionFitter(this));
    doc_ = std::make_unique<Session>(host_);
    const QString point = QLocale().decimalPoint();
    const char decimal = point.size() == 1 && point[0].unicode() < 128 ? char(point[0].unicode()) : '.';
    panel_ = std::make_unique<PanelModel>(*doc_, decimal);
    drawing_ = std::make_unique<DrawingTools>(*doc_);
    filterDialog_ = new TfFilter(this);
    host_.filterDialog = filterDialog_;
    host_.gifDialog = new TfGif(this);
    host_.jpegDialog = new TfJPGComp(this);
    host_.printDialog = new TfPrint(this);
    host_.textureDialog = new TfTexture(this);
    host_.gradientDialog = new TfGradient(this);
    host_.multiGradientDialog = new TfGradMulti(this);
    host_.selectDialog = new TfSelect(this);
    host_.transDialog = new TfTrans(this);
    host_.textDialog = new TfText(this);
    host_.onGradientReady = [this](const TFastDIB& gradient, std::string_view hint) {
        imGrad_->SetPicture(gradient);
        imGrad_->setVisible(true);
        if (!hint.empty()) imGrad_->setToolTip(QString::fromUtf8(hint.data(), int(hint.size())));
        Action("PasteToImage1")->setEnabled(true);
        Action("bPstGrad")->setEnabled(true);
        Action("MergeWithImage1")->setEnabled(EffectAvailable(49));
        Lbl3D1_->SetStyle3D(Label3D::Style::Raised);
    };
    host_.decimal = decimal;
    host_.onBufferChanged = [this] { UpdateBufferState(); };
    sizerDialog_ = new TfrmSizer(this);
    host_.onSizeDialog = [this](SizerModel& model) { return sizerDialog_->Run(model); };
    host_.onShowPicture = [this](const TFastDIB& picture) { ShowPicture(picture); };
    host_.onStatusText = [this](int panel, const QString& text) { SetStatus(panel, text); };
    host_.onUndoAvailable = [this](bool on) {
        if (QAction* a = Action("bUndo")) a->setEnabled(on);
    };
    host_.onRedoAvailable = [this](bool on) {
        if (QAction* a = Action("Redo1")) a->setEnabled(on);
    };
    host_.onLoggingChanged = [this](bool on) {
        if (loggingPanel_) loggingPanel_->SetLogging(on);
    };
    BuildStatusBar();
    BuildLayout();
    BuildMenus();
    BuildToolBar();
    ShowPicture(doc_->Display);
    SetStatus(0, "Width: " + QString::number(doc_->Display.Width()));
    SetStatus(1, "Height: " + QString::number(doc_->Display.Height()));
    SetStatus(4, "Idle...");
    ReadSettings();
    doc_->CurrentEffect = -1;

    toolBox_ = new TfToolBox(*panel_, colourSliders_, this);
    toolBox_->move(ClampedFrameToScreens(*toolBox_, toolBoxSettings_.Left, toolBoxSettings_.Top, toolBox_->width(),
                                         toolBox_->height())
                       .topLeft());
    toolBox_->ToolsSection()->addWidget(new ToolPalette(*drawing_, toolBox_));
    toolBox_->onApply = [this] { ApplyClick(); };
    toolBox_->onUndo = [this] { RunCommandSafely(*doc_, [this] { UnDo1Click(); }); };
    toolBox_->onRedo = [this] { RunCommandSafely(*doc_, [this] { doc_->RedoCommand(); }); };
    toolBox_->onColours = [this] { bColorClick(); };
    toolBox_->onClosedByUser = [this] { toolBoxShown_ = false; };
    toolBox_->onPreviewPending = [this](bool pending) {
        // The main window is disabled while a slider preview waits.
        menuBar()->setEnabled(!pending);
        centralWidget()->setEnabled(!pending);
        for (QToolBar* tb : findChildren<QToolBar*>()) tb->setEnabled(!pending);
        if (!pending) activateWindow();
    };
    panel_->ConfigurePanel(-1, "");
    toolBox_->Refresh();

    logViewer_ = new TfLog(*doc_, this);
    logEditor_ = new TfELog(*doc_, this);
    for (auto* show : {&logViewer_->showToolBox, &logEditor_->showToolBox})
        *show = [this](bool on) {
            if (toolBox_) toolBox_->setVisible(on);
        };
    logViewer_->saveImageWithLogFileName = [this] { return Action("SaveImagewithLogFileName1")->isChecked(); };
    logViewer_->pictureFolder = [this] { return doc_->Files.LastFolder; };
    logViewer_->pictureSave = [this](const LogSaveOutcome& o) {
        // The picture dialog starts in the text's folder with the proposed name.
        doc_->Files.LastFolder = o.pictureFolder;
        if (o.proposedPictureName) doc_->Files.LastFolder += "/" + *o.proposedPictureName;
        if (!SaveAsCommand(*doc_)) doc_->Files.LastFolder = o.pictureFolder;
    };
    UpdateBufferState();
}

TfVornTile::~TfVornTile() { WriteSettings(); }

void TfVornTile::ReadSettings() {
    doc_->ProgramFolder = FindProgramFolder();
    const char decimal = panel_->DecimalSeparator();
    const IniFile ini = LoadSettingsFile(SettingsFileIn(doc_->ProgramFolder), decimal, &settingsProblem_);
    if (!settingsProblem_.empty()) qWarning("%s", settingsProblem_.c_str());
    settings_.DefaultDirectory = doc_->ProgramFolder + "/";
    LoadMainSettings(ini, doc_->Params, settings_, doc_->ProgramFolder);
    LoadToolBoxSettings(ini, toolBoxSettings_);
    FilterTexts texts;
    for (std::size_t i = 0; i < texts.size(); ++i) texts[i] = doc_->CustomFilter.texts[i];
    if (LoadFilterSettings(ini, texts))
        for (std::size_t i = 0; i < texts.size(); ++i) doc_->CustomFilter.texts[i] = texts[i];
    doc_->Undo.Reset(settings_.UndoLevels);
    doc_->PenMode = settings_.PenStyle;
    for (int i = 0; i < kPenModeCount; ++i)
        Action(std::string(kPenModes[i].menuItem).c_str())->setChecked(i == settings_.PenStyle);
    drawing_->PenSize = toolBoxSettings_.PenSize;
    doc_->PenColor = toolBoxSettings_.PenColor;
    doc_->BrushColor = toolBoxSettings_.BrushColor;
    doc_->Files.LastFolder = settings_.DefaultDirectory;
    JpegDialogSettings jpeg;
    if (LoadJpegSettings(ini, jpeg)) doc_->Files.JpegDialog.Restore(jpeg);
    const QRect placed = ClampedFrameToScreens(*this, settings_.Left, settings_.Top, settings_.Width, settings_.Height);
    PlaceWindowFrame(*this, placed.left(), placed.top(), placed.width(), placed.height());
    if (settings_.Status == WindowStatus::Maximized) setWindowState(Qt::WindowMaximized);
    else if (settings_.Status == WindowStatus::Minimized) setWindowState(Qt::WindowMinimized);
    Action("PromptforSaveAtTermination1")->setChecked(settings_.PromptForSaveAtTermination);
    Action("SaveImagewithLogFileName1")->setChecked(settings_.SaveImageWithLogFileName);
}

void TfVornTile::WriteSettings() {
    if (settingsWritten_) return;
    settingsWritten_ = true;
    if (isMaximized()) settings_.Status = WindowStatus::Maximized;
    else if (isMinimized()) settings_.Status = WindowStatus::Minimized;
    else {
        settings_.Status = WindowStatus::Normal;
        const QRect g = WindowFramePlacement(*this);
        settings_.Left = g.left();
        settings_.Top = g.top();
        settings_.Width = g.width();
        settings_.Height = g.height();
    }
    settings_.UndoLevels = doc_->Undo.MaxUndo();
    settings_.PenStyle = doc_->PenMode;
    toolBoxSettings_.PenSize = drawing_->PenSize;
    settings_.PromptForSaveAtTermination = Action("PromptforSaveAtTermination1")->isChecked();
    settings_.SaveImageWithLogFileName = Action("SaveImagewithLogFileName1")->isChecked();
    if (!doc_->Files.LastFolder.empty()) settings_.DefaultDirectory = doc_->Files.LastFolder;
    toolBoxSettings_.PenColor = doc_->PenColor;
    toolBoxSettings_.BrushColor = doc_->BrushColor;
    if (toolBox_) {
        toolBoxSettings_.Left = toolBox_->pos().x();
        toolBoxSettings_.Top = toolBox_->pos().y();
    }
    FilterTexts texts;
    for (std::size_t i = 0; i < texts.size(); ++i) texts[i] = doc_->CustomFilter.texts[i];
    std::string error;
    const bool ok = UpdateSettingsFile(
        SettingsFileIn(doc_->ProgramFolder),
        [&](IniFile& ini) {
            SaveMainSettings(ini, doc_->Params, settings_);
            SaveToolBoxSettings(ini, toolBoxSettings_);
            SaveFilterSettings(ini, texts);
            SaveJpegSettings(ini, doc_->Files.JpegDialog.Settings());
        },
        &error, panel_->DecimalSeparator());
    // A file that was not read has been reported at start already.
    if (!ok && !error.empty() && settingsProblem_.empty()) qWarning("%s", error.c_str());
}

QAction* TfVornTile::Action(const QString& name) const {
    const auto it = actions_.find(name);
    return it == actions_.end() ? nullptr : it->second;
}

QString TfVornTile::StatusText(int panel) const {
    if (panel == 5) return loggingPanel_ ? loggingPanel_->Text() : QString();
    return panel >= 0 && panel < 6 && panels_[panel] ? panels_[panel]->text() : QString();
}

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
    new DisplayTools(*drawing_, imSine_);
    // The select and text tools and the floating paste work over the display.
    textTool_ = std::make_unique<TextTool>(*doc_);
    textTool_->Dialog.FormCreate(ScreenFonts());
    pasteOverlay_ = new PasteOverlay(*doc_, imSine_);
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
    panel1->setFixedWidth(185);
    BuildLeftPanel(panel1);
    row->addWidget(panel1);
    row->addWidget(ScrollBox1_, 1);
    setCentralWidget(central);

    // PopMenu: the display's context menu.
    popMenu_ = new QMenu(this);
    popMenu_->setObjectName("PopMenu");
    AddItem(popMenu_, "ColorWheel1", "Color &Wheel", {}, [this] { ColorWheelCommand(*doc_); });
    AddItem(popMenu_, "MultiGradient1", "&Multi Gradient...", {}, [this] { MultiGradientCommand(*doc_); });
    AddItem(popMenu_, "Rainbow1", "&Rainbow", {}, [this] { RainbowCommand(*doc_); });
    popMenu_->addSeparator();
    AddItem(popMenu_, "Resize1", "Re&size...", {}, [this] { MenuEffectClick(39); });
    connect(imSine_, &DisplayView::ContextMenuAt, this, [this](const QPoint& at) { popMenu_->popup(at); });
}

void TfVornTile::BuildLeftPanel(QWidget* panel) {
    auto* v = new QVBoxLayout(panel);
    v->setContentsMargins(4, 8, 4, 4);
    v->setSpacing(3);
    auto* thumbs = new QGridLayout;
    imGrad_ = new Thumbnail;
    imGrad_->setObjectName("imGrad");
    imGrad_->setVisible(false);  // shown once the first gradient exists
    connect(imGrad_, &Thumbnail::DoubleClicked, this, [this] {
        if (!Action("PasteToImage1")->isEnabled()) return;
        RunCommandSafely(*doc_, [this] { PasteGradientToImage(*doc_); });
        AfterEffectCommand();
    });
    imBuffer_ = new Thumbnail;
    imBuffer_->setObjectName("imBuffer");
    imBuffer_->SetPicture(doc_->BufferImage);
    connect(imBuffer_, &Thumbnail::DoubleClicked, this, [this] {
        RunCommandSafely(*doc_, [this] { BufferDoubleClick(*doc_); });
        AfterEffectCommand();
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
        auto* node = new QTreeWidgetItem(tree_, {QString::fromUtf8(g.name.data(), int(g.name.size()))});
        for (const EffectInfo* e : g.leaves) {
            auto* leaf = new QTreeWidgetItem(node, {QString::fromUtf8(e->name.data(), int(e->name.size()))});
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
        const std::string text = item->text(0).toStdString();
        RunCommandSafely(*doc_, [this, &text] { DoubleClickTree(*doc_, *panel_, text); });
        AfterEffectCommand();
    });
    tree_->installEventFilter(this);
    v->addWidget(tree_, 1);
}

void TfVornTile::TreeChoose(QTreeWidgetItem* item) {
    if (!item) return;
    ChooseEffectFromTree(*doc_, *panel_, item->text(0).toStdString());
    if (toolBox_) toolBox_->Refresh();
}

bool TfVornTile::eventFilter(QObject* watched, QEvent* event) {
    if (watched == tree_ && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            TreeEnterKey(*doc_, *panel_);
            AfterEffectCommand();
            return true;  // swallowed
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void TfVornTile::ExpandClick() {
    if (bExpand_->text() == "E") {
        tree_->expandAll();
        bExpand_->setText("C");
    } else {
        tree_->collapseAll();
        bExpand_->setText("E");
    }
}

void TfVornTile::BuildStatusBar() {
    QStatusBar* bar = statusBar();
    bar->setObjectName("stBar");
    bar->setSizeGripEnabled(true);
    for (int i = 0; i < 5; ++i) {
        panels_[i] = new QLabel;
        panels_[i]->setObjectName(QString("stBarPanel%1").arg(i));
        panels_[i]->setMinimumWidth(kStatusPanelWidths[i]);
        // The last panel takes the room that is left and gives it up first
        // (to the zoom and progress panels), so the panels never overlap.
        if (i == 4) {
            panels_[i]->setMinimumWidth(kIdlePanelNarrowest);
            panels_[i]->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        }
        panels_[i]->setFrameShape(QFrame::Panel);
        panels_[i]->setFrameShadow(QFrame::Sunken);
        bar->addWidget(panels_[i], i == 4 ? 1 : 0);
    }
    loggingPanel_ = new LoggingPanel(bar);
    loggingPanel_->setObjectName("stBarPanel5");
    bar->addWidget(loggingPanel_);
    host_.progress = new CommandProgress(bar);
}

QAction* TfVornTile::AddItem(QMenu* menu, const char* name, const QString& text, const QString& shortcut,
                             Command command) {
    auto* a = new QAction(text, this);
    a->setObjectName(name);
    if (!shortcut.isEmpty()) a->setShortcut(QKeySequence(shortcut, QKeySequence::PortableText));
    if (command) {
        // Running out of memory anywhere in a command ends it with a message.
        connect(a, &QAction::triggered, this, [this, command] { RunCommandSafely(*doc_, command); });
    } else {
        a->setEnabled(false);  // its feature is not built yet
    }
    menu->addAction(a);
    actions_[name] = a;
    return a;
}

void TfVornTile::BuildMenus() {
    QMenuBar* bar = menuBar();

    QMenu* file = bar->addMenu("&File");
    AddItem(file, "Open1", "&Open...", {}, [this] {
        OpenCommand(*doc_);
        AfterEffectCommand();
    });
    AddItem(file, "New1", "&New", {}, [this] { NewImage(*doc_); });
    AddItem(file, "SaveAs1", "Save &As...", {}, [this] { SaveAsCommand(*doc_); });
    AddItem(file, "Print1", "&Print...", {}, [this] { PrintCommand(*doc_); });
    file->addSeparator();
    QMenu* log = file->addMenu("&Log");
    log->setObjectName("Log1");
    AddItem(log, "LogthisSession1", "&Log this Session", {}, [this] { LogthisSession1Click(*doc_); });
    AddItem(log, "CloseLog1", "&Close Log", {}, [this] { CloseLog1Click(*doc_); });
    AddItem(log, "AppendtoLog1", "&Append to Log", {}, [this] { AppendtoLog1Click(*doc_); });
    AddItem(log, "ViewLog1", "&View Log", {}, [this] {
        if (ViewLog1Click(*doc_)) logViewer_->ShowLog();
    });
    AddItem(log, "EditLog1", "&Edit Log...", {}, [this] {
        if (EditLog1Click(*doc_)) logEditor_->Run();
    });
    AddItem(log, "ReplayLog1", "&Replay Log...", {}, [this] {
        ReplayOptions options;
        options.textAlignment = textTool_ ? textTool_->Dialog.Alignment : 0;
        ReplayLogCommand(*doc_, options);
        AfterEffectCommand();
    });
    file->addSeparator();
    AddItem(file, "Exit1", "E&xit", {}, [this] { close(); });

    QMenu* edit = bar->addMenu("&Edit");
    AddItem(edit, "UnDo1", "&Undo", "Ctrl+Z", [this] { UnDo1Click(); });
    // Redo: enabled while an undo can be taken back.  (Ctrl+Y is Soften Less.)
    AddItem(edit, "Redo1", "&Redo", "Ctrl+Shift+Z", [this] { doc_->RedoCommand(); })->setEnabled(false);
    AddItem(edit, "Copy1", "&Copy", "Ctrl+C", [this] { CopyCommand(*doc_); });
    QMenu* paste = edit->addMenu("&Paste");
    paste->setObjectName("Paste1");
    AddItem(paste, "AsSelection1", "As &Selection", {}, [this] { pasteOverlay_->AsSelection1Click(); });
    AddItem(paste, "ReplaceImage1", "&Replace Image", "Ctrl+V", [this] { ReplaceImageCommand(*doc_); });
    AddItem(paste, "Transparent1", "&Transparent...", {}, [this] { PasteTransparentCommand(*doc_); });
    AddItem(edit, "Reset1", "&Reset to Loaded Picture", {}, [this] { doc_->ResetImage(); });

    QMenu* gradient = bar->addMenu("&Gradient");
    AddItem(gradient, "Design1", "&Design...", {}, [this] {
        DesignGradient(*doc_);
        AfterEffectCommand();
    });
    AddItem(gradient, "PasteToImage1", "&Paste to Image", {}, [this] {
        RunCommandSafely(*doc_, [this] { PasteGradientToImage(*doc_); });
        AfterEffectCommand();
    })->setEnabled(false);  // until the first gradient exists
    AddItem(gradient, "MergeWithImage1", "&Merge with Image", {}, [this] {
        MergeGradientWithImage(*doc_, *panel_);
        ShowCurrentEffectInTree();
        AfterEffectCommand();
    })->setEnabled(false);

    QMenu* buffer = bar->addMenu("&Buffer");
    AddItem(buffer, "CopyImagetoBuffer1", "&Copy Image to Buffer", {}, [this] {
        CopyImageToBufferCommand(*doc_);
        AfterEffectCommand();
    });
    AddItem(buffer, "PasteBuffertoImage1", "&Paste Buffer to Image", {}, [this] {
        PasteBufferToImageCommand(*doc_);
        AfterEffectCommand();
    });
    AddItem(buffer, "MergeBufferWithImage1", "&Merge Buffer with Image", {}, [this] {
        if (doc_->BufferFilled && EffectAvailable(50)) MenuEffectClick(50);
    });
    AddItem(buffer, "LoadBufferfromFile1", "&Load Buffer from File...", {}, [this] {
        LoadBufferFromFileCommand(*doc_);
        AfterEffectCommand();
    });
    AddItem(buffer, "CopyBuffertoClipboard1", "Copy Buffer to Clip&board", {}, [this] { CopyBufferToClipboardCommand(*doc_); });
    AddItem(buffer, "PasteClipboardtoBuffer1", "Paste Clipboard to B&uffer", {}, [this] {
        PasteClipboardToBufferCommand(*doc_);
        AfterEffectCommand();
    });

    QMenu* image = bar->addMenu("&Image");
    AddItem(image, "TestTiles1", "&Test Tiles", {}, [this] { TestTiles1Click(); });
    QMenu* seamless = image->addMenu("&Seamless");
    seamless->setObjectName("Seamless1");
    QMenu* merge = seamless->addMenu("&Edge Merge");
    merge->setObjectName("EdgeMerge1");
    AddItem(merge, "N1161", "1/16", {}, [this] { EdgeMergeCommand(*doc_, 16); });
    AddItem(merge, "N181", "1/8", {}, [this] { EdgeMergeCommand(*doc_, 8); });
    AddItem(merge, "N141", "1/4", {}, [this] { EdgeMergeCommand(*doc_, 4); });
    AddItem(seamless, "MakeSeamless1", "&Make Seamless", {}, [this] { MakeSeamlessCommand(*doc_); });
    AddItem(seamless, "N4WayFlip1", "&4-Way Flip", {}, [this] { FourWayFlipCommand(*doc_); });
    AddItem(image, "SetAsWallpaper1", "Set as &Wallpaper", {}, [this] { SetAsWallpaper(*doc_); });
    AddItem(image, "SeamMap1", "Seam &Map", {}, [this] { UpdateSeamMap(); })->setCheckable(true);

    effectsMenu_ = bar->addMenu("E&ffects");
    effectsMenu_->setObjectName("Effects1");
    BuildEffectsMenu(effectsMenu_);

    QMenu* pen = bar->addMenu("&Pen");
    penGroup_ = new QActionGroup(this);
    penGroup_->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    for (int i = 0; i < kPenModeCount; ++i) {
        const PenModeInfo& m = kPenModes[static_cast<std::size_t>(i)];
        QAction* a = AddItem(pen, std::string(m.menuItem).c_str(),
                             QString::fromUtf8(m.caption.data(), int(m.caption.size())), {},
                             [this, i] { drawing_->SetPenMode(i); });
        a->setCheckable(true);
        penGroup_->addAction(a);
    }
    Action("Normal1")->setChecked(true);
    // Wrap Tools: the tools paint across the picture's edges (off at start).
    pen->addSeparator();
    QAction* wrap = AddItem(pen, "WrapTools1", "&Wrap Tools", "Ctrl+Shift+W", {});
    wrap->setCheckable(true);
    wrap->setEnabled(true);
    connect(wrap, &QAction::toggled, this, [this](bool on) { doc_->WrapTools = on; });

    QMenu* view = bar->addMenu("&View");
    view->setObjectName("View1");
    viewMenu_->Build(view, [this](QMenu* m, const char* name, const QString& text, const QString& key,
                                  std::function<void()> command) { return AddItem(m, name, text, key, command); });

    QMenu* options = bar->addMenu("&Options");
    AddItem(options, "SetJPGCompression2", "Set &JPG Compression...", {}, [this] { SetJpegCompressionCommand(*doc_); });
    QMenu* gif = options->addMenu("&GIF Transparency");
    gif->setObjectName("GIFTransparency1");
    auto* group = new QActionGroup(this);
    QAction* showDlg = AddItem(gif, "ShowDialogDuringSave1", "&Show Dialog During Save", {}, [this] { doc_->Files.ShowGifDialog = true; });
    QAction* hideDlg = AddItem(gif, "HideDialogDuringSave1", "&Hide Dialog During Save", {}, [this] { doc_->Files.ShowGifDialog = false; });
    for (QAction* a : {showDlg, hideDlg}) {
        a->setCheckable(true);
        group->addAction(a);
    }
    hideDlg->setChecked(true);
    QMenu* logFile = options->addMenu("&Log File");
    logFile->setObjectName("LogFile1");
    AddItem(logFile, "SaveImagewithLogFileName1", "&Save Image with Log File Name", {}, [] {})->setCheckable(true);
    AddItem(options, "ChangeUndoQuantity1", "Change &Undo Quantity...", {}, [this] { doc_->ChangeUndoQuantity(); });
    AddItem(options, "PromptforSaveAtTermination1", "&Prompt for Save at Termination", {}, [] {})
        ->setCheckable(true);
    AddItem(options, "PrintShortcutKeyList1", "Print Shortcut &Key List...", {}, [this] { PrintShortcutKeyList1Click(); });

    QMenu* help = bar->addMenu("&Help");
    AddItem(help, "Contents1", "&Contents", "F1", [this] { Contents1Click(); });
    AddItem(help, "About1", "&About...", {}, [this] {
        if (!about_) about_ = new TfAbout(this);
        about_->exec();
    });
}

void TfVornTile::BuildEffectsMenu(QMenu* effects) {
    for (const EffectGroupInfo& g : EffectGroups()) {
        QString title = QString::fromUtf8(g.name.data(), int(g.name.size()));
        QMenu* sub = effects->addMenu(title.replace("&", "&&"));
        sub->setObjectName(QString::fromUtf8(g.menuItem.data(), int(g.menuItem.size())));
        for (const EffectInfo* e : MenuEffects(g.group)) {
            const QString item = QString::fromUtf8(e->menuItem.data(), int(e->menuItem.size()));
            QString text = QString::fromUtf8(e->name.data(), int(e->name.size())).replace("&", "&&");
            if (e->number == 14) text += "...";
            const QString key = QString::fromUtf8(e->shortcut.data(), int(e->shortcut.size()));
            const int n = e->number;
            Command command;
            if (EffectAvailable(n)) command = [this, n] { MenuEffectClick(n); };
            AddItem(sub, item.toUtf8().constData(), text, key, command);
        }
    }
}

void TfVornTile::MenuEffectClick(int n) {
    RunMenuCommand(*doc_, *panel_, n);
    ShowCurrentEffectInTree();
    AfterEffectCommand();
}

void TfVornTile::ShowCurrentEffectInTree() {
    const int n = doc_->CurrentEffect;
    if (n < 0 || n >= kEffectCount) return;
    const std::string_view name = kEffects[static_cast<std::size_t>(n)].name;
    const auto found = tree_->findItems(QString::fromUtf8(name.data(), int(name.size())),
                                        Qt::MatchExactly | Qt::MatchRecursive);
    if (found.isEmpty() || tree_->currentItem() == found.first()) return;
    // Only the selection follows: the menu's log name stays the effect's name.
    const QSignalBlocker quiet(tree_);
    tree_->setCurrentItem(found.first());
    tree_->scrollToItem(found.first());
}

void TfVornTile::ApplyClick() {
    RunCommandSafely(*doc_, [this] { Apply(*doc_, *panel_); });
    AfterEffectCommand();
}

void TfVornTile::AfterEffectCommand() {
    if (toolBox_) toolBox_->Refresh();
    UpdateBufferState();
}

void TfVornTile::TestTiles1Click() {
    if (!tester_) {
        // No Qt parent: the preview must stay enabled while the main window is disabled.
        tester_ = std::make_unique<TfTester>(this);
    }
    tester_->ShowTiles(doc_->WorkImage);
}

void TfVornTile::bToolsClick() {
    toolBox_->setVisible(!toolBox_->isVisible());
    toolBoxShown_ = toolBox_->isVisible();
}

void TfVornTile::bColorClick() { toolBox_->SetColoursVisible(!toolBox_->ColoursVisible()); }

void TfVornTile::Contents1Click() {
    if (!helpWindow_) {
        auto* browser = new QTextBrowser(this);
        browser->setWindowFlag(Qt::Window);
        browser->setObjectName("HelpWindow");
        browser->setWindowTitle("Tessellor 99 Help");
        browser->setOpenExternalLinks(true);
        browser->setSource(QUrl("qrc:/help.html"));
        browser->resize(640, 600);
        helpWindow_ = browser;
    }
    helpWindow_->show();
    helpWindow_->raise();
}

void TfVornTile::BuildToolBar() {
    QToolBar* tb = addToolBar("Tools");
    tb->setObjectName("ToolBar1");
    tb->setMovable(false);
    tb->setFloatable(false);
    tb->setIconSize(QSize(16, 16));
    tb->setToolButtonStyle(Qt::ToolButtonIconOnly);
    struct Button { const char* name; Glyph glyph; const char* hint; const char* command; };
    // nullptr marks a separator; "command" is the menu item the button runs.
    const Button buttons[] = {
        {"bOpen", Glyph::Open, "Open a picture", "Open1"},
        {"bSave", Glyph::Save, "Save the picture", "SaveAs1"},
        {nullptr, Glyph::Open, nullptr, nullptr},
        {"bCopy", Glyph::Copy, "Copy the picture to the clipboard", "Copy1"},
        {"bPaste", Glyph::Paste, "Paste the clipboard as the picture", "ReplaceImage1"},
        {nullptr, Glyph::Open, nullptr, nullptr},
        {"bTools", Glyph::Tools, "Show or hide the tool box", nullptr},
        {"bColor", Glyph::Colour, "Show or hide the colour sliders", nullptr},
        {nullptr, Glyph::Open, nullptr, nullptr},
        {"bGo", Glyph::Apply, "Apply the chosen effect", nullptr},
        {nullptr, Glyph::Open, nullptr, nullptr},
        {"bUndo", Glyph::Undo, "Undo the last change", "UnDo1"},
        {nullptr, Glyph::Open, nullptr, nullptr},
        {"bPrint", Glyph::Print, "Print the picture", "Print1"},
        {nullptr, Glyph::Open, nullptr, nullptr},
        {"bPstGrad", Glyph::PasteGradient, "Paste the gradient as the picture", "PasteToImage1"},
        {nullptr, Glyph::Open, nullptr, nullptr},
        {"bCpyBufr", Glyph::CopyToBuffer, "Copy the picture to the buffer", "CopyImagetoBuffer1"},
        {"bPstBufr", Glyph::PasteBuffer, "Paste the buffer into the picture", "PasteBuffertoImage1"},
        {nullptr, Glyph::Open, nullptr, nullptr},
        {"bPreview", Glyph::Preview, "Preview the picture as tiles", "TestTiles1"},
    };
    for (const Button& b : buttons) {
        if (!b.name) {
            tb->addSeparator();
            continue;
        }
        auto* a = new QAction(GlyphIcon(b.glyph), b.hint, this);
        a->setObjectName(b.name);
        a->setToolTip(b.hint);
        if (std::string_view(b.name) == "bGo") {
            a->setText("Apply");
            a->setIconText("Apply");
        }
        tb->addAction(a);
        actions_[b.name] = a;
        if (std::string_view(b.name) == "bTools") {
            connect(a, &QAction::triggered, this, [this] { bToolsClick(); });
        } else if (std::string_view(b.name) == "bColor") {
            connect(a, &QAction::triggered, this, [this] { bColorClick(); });
        } else if (std::string_view(b.name) == "bGo") {
            connect(a, &QAction::triggered, this, [this] { ApplyClick(); });
        } else if (b.command) {
            QAction* item = Action(b.command);
            a->setEnabled(item && item->isEnabled());
            if (item) {
                connect(a, &QAction::triggered, item, &QAction::trigger);
                // The button follows its menu item, except Undo, which starts disabled.
                if (std::string_view(b.name) != "bUndo")
                    connect(item, &QAction::changed, a, [a, item] { a->setEnabled(item->isEnabled()); });
            }
        } else {
            a->setEnabled(false);
        }
    }
    Action("bUndo")->setEnabled(false);
    for (const char* name : {"bTools", "bColor", "bGo"}) Action(name)->setEnabled(true);
    if (auto* go = qobject_cast<QToolButton*>(tb->widgetForAction(Action("bGo")))) {
        go->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        go->setLayoutDirection(Qt::RightToLeft);  // glyph right of the caption
        go->setMinimumWidth(63);
    }
}

void TfVornTile::ShowPicture(const TFastDIB& picture) {
    imSine_->SetPicture(&picture);
    pnlSine_->adjustSize();
    // A new size moves the tiled view's centre copy: the floating pictures
    // stay on their picture pixels.
    if (viewMenu_ && viewMenu_->onViewChanged) viewMenu_->onViewChanged();
    UpdateSeamMap();
}

void TfVornTile::UpdateSeamMap() {
    const QAction* item = Action("SeamMap1");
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
    const QRect picture(QPoint(viewport.StripToWidget(x0), viewport.StripToWidget(y0)),
                        QPoint(viewport.StripToWidget(x0 + seamMap_.Width()) - 1,
                               viewport.StripToWidget(y0 + seamMap_.Height()) - 1));
    if (!picture.intersects(exposed)) return;
    const ZoomStep z = viewport.Zoom();
    painter.setClipRect(exposed);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, z.num < z.den);
    painter.drawImage(picture, seamMap_.ConstView());
}

void TfVornTile::SetStatus(int panel, const QString& text) {
    if (panel >= 0 && panel < 5 && panels_[panel]) {
        panels_[panel]->setText(text);
        // The number panels keep their designed width and grow when their text
        // needs more ("Width: 2560" and the like are never cut).  The last one
        // already takes all the room that is left: growing it would push the
        // bar past the window and over the logging panel, so its whole text is
        // its tool tip instead.
        if (panel < 4)
            panels_[panel]->setMinimumWidth(std::max(kStatusPanelWidths[panel], panels_[panel]->sizeHint().width()));
        else
            panels_[panel]->setToolTip(text);
    }
}

void TfVornTile::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (toolBoxShown_ && toolBox_ && shownOnce_) toolBox_->show();
    setEnabled(true);
    if (!shownOnce_) {
        shownOnce_ = true;
        // The rest of the start-up runs once the window is on screen.
        QMetaObject::invokeMethod(this, [this] { DeferredStart(); }, Qt::QueuedConnection);
    }
}

void TfVornTile::hideEvent(QHideEvent* event) {
    if (toolBox_ && toolBox_->isVisible()) {
        toolBoxShown_ = true;
        toolBox_->hide();
    }
    QMainWindow::hideEvent(event);
}

void TfVornTile::DeferredStart() {
    QApplication::processEvents();
    RenderFirstGradient(*doc_);
    if (toolBox_) {
        toolBox_->show();
        toolBoxShown_ = true;
    }
    // Said once in the window too: the file will not be written at exit.
    if (!settingsProblem_.empty()) host_.ShowError(settingsProblem_);
    OpenStartupFile();
    deferredStartDone_ = true;
    ++deferredStartRuns_;
}

void TfVornTile::OpenStartupFile() {
    if (arguments_.isEmpty() || arguments_.first().isEmpty()) return;
    LoadPictureIntoDocument(*doc_, arguments_.first().toStdString());
}

void TfVornTile::closeEvent(QCloseEvent* event) {
    QAction* prompt = Action("PromptforSaveAtTermination1");
    if (!quitting_ && prompt && prompt->isChecked()) {
        const auto answer = QMessageBox::question(
            this, "Confirm",
            "Save the Current Image?\n\n(To avoid this prompt, uncheck the menu item under the Options menu)",
            QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes);
        if (answer == QMessageBox::Cancel) {
            event->ignore();
            return;
        }
        if (answer == QMessageBox::Yes) SaveAsCommand(*doc_);  // closes even if the save was cancelled
    }
    if (onClosing) onClosing();
    if (toolBox_) toolBox_->hide();
    if (helpWindow_) helpWindow_->close();
    WriteSettings();
    event->accept();
}

QStringList TfVornTile::ShortcutList() const {
    QStringList lines;
    std::function<void(const QMenu*, const QString&)> walk = [&](const QMenu* menu, const QString& path) {
        for (QAction* a : menu->actions()) {
            if (a->isSeparator()) continue;
            const QString text = QString(a->text()).remove('&');
            if (a->menu()) {
                walk(a->menu(), path + text + " > ");
            } else if (!a->shortcut().isEmpty()) {
                lines << path + text + "\t" + a->shortcut().toString(QKeySequence::NativeText);
            }
        }
    };
    for (QAction* top : menuBar()->actions())
        if (top->menu()) walk(top->menu(), QString(top->text()).remove('&') + " > ");
    return lines;
}

void TfVornTile::PrintShortcutKeyList1Click() {
    QPrinter printer;
    QPrintDialog dialog(&printer, this);
    dialog.setWindowTitle("Print Shortcut Key List");
    if (dialog.exec() != QDialog::Accepted) return;
    PrintShortcutList(printer);
    ReportPrintedFile(this, printer);
}

void TfVornTile::PrintShortcutList(QPrinter& printer) const {
    QString html = "<h2>Tessellor 99 shortcut keys</h2><table cellspacing=0 cellpadding=2>";
    for (const QString& line : ShortcutList()) {
        const QStringList parts = line.split('\t');
        html += "<tr><td>" + parts.value(0).toHtmlEscaped() + "</td><td>&nbsp;&nbsp;<b>" +
                parts.value(1).toHtmlEscaped() + "</b></td></tr>";
    }
    html += "</table>";
    QTextDocument doc;
    doc.setHtml(html);
    doc.print(&printer);
}

void TfVornTile::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasUrls() && event->mimeData()->urls().value(0).isLocalFile()) event->acceptProposedAction();
}

void TfVornTile::dropEvent(QDropEvent* event) {
    const QList<QUrl> urls = event->mimeData()->urls();
    if (urls.isEmpty() || !urls.first().isLocalFile()) return;
    event->acceptProposedAction();
    OpenFile(urls.first().toLocalFile());
}

void TfVornTile::FinishForExit() {
    WriteSettings();
    doc_->Log.Close();
}

void TfVornTile::QuitWithoutAsking() {
    quitting_ = true;
    close();
}

void TfVornTile::UnDo1Click() { doc_->UndoCommand(); }

void TfVornTile::OpenFile(const QString& name) {
    OpenFileCommand(*doc_, name.toStdString());
    AfterEffectCommand();
}

void TfVornTile::UpdateBufferState() {
    imBuffer_->SetPicture(doc_->BufferImage);
    Lbl3D2_->SetStyle3D(doc_->BufferLabelRaised ? Label3D::Style::Raised : Label3D::Style::Inset);
    for (const char* name : {"PasteBuffertoImage1", "MergeBufferWithImage1", "CopyBuffertoClipboard1"})
        if (QAction* a = Action(name)) a->setEnabled(doc_->BufferFilled);
    if (QAction* m = Action("MergeBufferWithImage1")) m->setEnabled(doc_->BufferFilled && EffectAvailable(50));
}
