#include "ui/vorn_tile.h"

// The main window's construction, layout of the status bar, showing and
// closing.  Its menus are built in vorn_tile_menus.cpp from the command
// table, their own handlers sit in the vorn_tile_*_menu.cpp files, the left
// panel and the display in vorn_tile_layout.cpp, the settings file in
// vorn_tile_settings.cpp.

#include <algorithm>

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QLocale>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QStatusBar>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "commands/command_table.h"
#include "commands/session_commands.h"
#include "document/command_guard.h"
#include "commands/dispatch.h"
#include "effects/effect_numbers.h"
#include "gradients/gradient_designer.h"
#include "io/file_commands.h"
#include "log/log_viewer_model.h"
#include "tools/text_tool.h"
#include "ui/caption_fit.h"
#include "ui/command_progress.h"
#include "ui/command_runner.h"
#include "ui/live_preview.h"
#include "ui/display_view.h"
#include "ui/filter_dialog.h"
#include "ui/gif_dialog.h"
#include "ui/glyphs.h"
#include "ui/gradient_dialog.h"
#include "ui/jpeg_dialog.h"
#include "ui/log_editor.h"
#include "ui/log_viewer.h"
#include "ui/multi_gradient_dialog.h"
#include "ui/panel_widgets.h"
#include "ui/print_dialog.h"
#include "ui/recovery_copy.h"
#include "ui/display_tools.h"
#include "core/qt_text.h"
#include "ui/screen_placement.h"
#include "ui/select_dialog.h"
#include "ui/sizer_dialog.h"
#include "ui/text_dialog.h"
#include "ui/texture_dialog.h"
#include "ui/tile_preview.h"
#include "ui/tool_box.h"
#include "ui/tool_palette.h"
#include "ui/transparent_dialog.h"
#include "ui/view_menu.h"
#include "ui/window_placement.h"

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
            p.drawText(QRect(18, textTop, width() - 18, height() - textTop), Qt::AlignLeft | Qt::AlignVCenter,
                       "Logging");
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
    runner_ = std::make_unique<CommandRunner>(host_, [this] { return host_.progress; });
    doc_ = std::make_unique<Session>(runner_->DocumentHost());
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
        if (!hint.empty()) imGrad_->setToolTip(QText(hint));
        Action("PasteToImage1")->setEnabled(true);
        Action("bPstGrad")->setEnabled(true);
        Action("MergeWithImage1")->setEnabled(EffectAvailable(kEffectMergeGradient));
        Lbl3D1_->SetStyle3D(Label3D::Style::Raised);
    };
    host_.decimal = decimal;
    host_.onBufferChanged = [this] { UpdateBufferState(); };
    sizerDialog_ = new TfrmSizer(this);
    host_.onSizeDialog = [this](SizerModel& model) { return sizerDialog_->Run(model); };
    host_.onShowPicture = [this](const TFastDIB& picture) { ShowPicture(picture); };
    host_.onStatusText = [this](int panel, const QString& text) {
        SetStatus(panel, text);
        if (panel == 4) outcomeShown_ = false;
    };
    host_.onPictureSaved = [this] {
        if (recovery_) recovery_->Discard();
    };
    host_.onOutcome = [this](const QString& text) {
        SetStatus(4, text);
        outcomeShown_ = true;
    };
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
    SetUpRunner();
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
    toolBox_->onUndo = [this] { RunRow(*FindCommandRow("UnDo1")); };
    toolBox_->onRedo = [this] { RunRow(*FindCommandRow("Redo1")); };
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
    // F6 works from the tool box too, which is a window of its own.
    if (QAction* f6 = Action("ToolBoxFocus1")) f6->setShortcutContext(Qt::ApplicationShortcut);
    SetUpPreview();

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

TfVornTile::~TfVornTile() {
    // No job may outlive the window's parts (a preview in flight), and the
    // preview goes before the document it shows.
    runner_->Drain();
    delete preview_;
    preview_ = nullptr;
    WriteSettings();
}

QAction* TfVornTile::Action(const QString& name) const {
    const auto it = actions_.find(name);
    return it == actions_.end() ? nullptr : it->second;
}

QString TfVornTile::StatusText(int panel) const {
    if (panel == 5) return loggingPanel_ ? loggingPanel_->Text() : QString();
    return panel >= 0 && panel < 6 && panels_[panel] ? panels_[panel]->text() : QString();
}

void TfVornTile::BuildStatusBar() {
    QStatusBar* bar = statusBar();
    bar->setObjectName("stBar");
    bar->setSizeGripEnabled(true);
    for (int i = 0; i < 5; ++i) {
        // The last panel's texts vary most (an effect's name, a drawn shape's
        // size, what a command did, the preview's mark): one too long for
        // the room left is shortened with "…", the whole in its tip.
        panels_[i] = i == 4 ? new ElidingLabel : new QLabel;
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

void TfVornTile::ShowPicture(const TFastDIB& picture) {
    // What the last command said ("Make Seamless: seam 59.11 -> 0.71")
    // was about the picture that is now replaced.
    if (outcomeShown_) {
        outcomeShown_ = false;
        SetStatus(4, doc_->EffectLogName.empty() ? QString("Idle...") : QText(doc_->EffectLogName));
    }
    if (CommandRunning()) {
        // A dialog of the running command changed the picture while the
        // worker waits for it: shown from the display's own copy, which the
        // worker never touches.
        CopySurface(picture, shownPicture_);
        imSine_->SetPicture(&shownPicture_);
    } else {
        // Whatever changed the picture, a live preview of the old one goes.
        if (preview_ && preview_->Showing()) preview_->Drop();
        imSine_->SetPicture(&picture);
    }
    pnlSine_->adjustSize();
    if (recovery_) recovery_->PictureChanged();
    // A new size moves the tiled view's centre copy: the floating pictures
    // stay on their picture pixels.
    if (viewMenu_ && viewMenu_->onViewChanged) viewMenu_->onViewChanged();
    UpdateSeamMap();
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
        else panels_[panel]->setToolTip(text);
    }
}

void TfVornTile::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (toolBoxShown_ && toolBox_ && shownOnce_) {
        toolBox_->show();
        // Once the main window is on screen (it comes up over the tool box).
        QMetaObject::invokeMethod(
            this, [this] { BringToolBoxForward(); }, Qt::QueuedConnection);
    }
    setEnabled(true);
    if (!shownOnce_) {
        shownOnce_ = true;
        // The rest of the start-up runs once the window is on screen.
        QMetaObject::invokeMethod(
            this, [this] { DeferredStart(); }, Qt::QueuedConnection);
    }
}

void TfVornTile::BringToolBoxForward() {
    if (!toolBox_ || !toolBox_->isVisible()) return;
    KeepToolBoxClearOfBars();
    toolBox_->raise();
}

QRect TfVornTile::BarsOnScreen() const {
    const QRect frame = frameGeometry();
    int bottom = menuBar()->mapToGlobal(QPoint(0, menuBar()->height())).y() - 1;
    for (const QToolBar* bar : findChildren<QToolBar*>())
        if (bar->isVisible()) bottom = std::max(bottom, bar->mapToGlobal(QPoint(0, bar->height())).y() - 1);
    return QRect(QPoint(frame.left(), frame.top()), QPoint(frame.right(), bottom));
}

void TfVornTile::KeepToolBoxClearOfBars() {
    if (!toolBox_ || !isVisible()) return;
    const QScreen* on = screen();
    if (!on) return;
    const QRect picture(ScrollBox1_->mapToGlobal(QPoint(0, 0)), ScrollBox1_->size());
    const QRect now = toolBox_->frameGeometry();
    const QRect placed = ToolBoxPlaceClearOfBars(now, BarsOnScreen(), picture, on->availableGeometry());
    if (placed.topLeft() != now.topLeft()) toolBox_->move(placed.topLeft());
}

void TfVornTile::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // Maximised or back: the bars moved under the tool box, perhaps.
    if (event->type() == QEvent::WindowStateChange)
        QMetaObject::invokeMethod(
            this, [this] { BringToolBoxForward(); }, Qt::QueuedConnection);
}

void TfVornTile::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    if (shownOnce_) KeepToolBoxClearOfBars();
}

void TfVornTile::moveEvent(QMoveEvent* event) {
    QMainWindow::moveEvent(event);
    // Maximising moves the window too, and the desktop may report the move
    // after the new size.
    if (shownOnce_) KeepToolBoxClearOfBars();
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
    // A SIGTERM in those events has closed the window: show nothing more.
    if (quitting_) return;
    RenderFirstGradient(*doc_);
    if (toolBox_) {
        toolBox_->show();
        toolBoxShown_ = true;
        BringToolBoxForward();
    }
    // Said once in the window too: the file will not be written at exit.
    if (!settingsProblem_.empty()) host_.ShowError(settingsProblem_);
    OpenStartupFile();
    OfferRecovery();
    deferredStartDone_ = true;
    ++deferredStartRuns_;
}

void TfVornTile::KeepRecoveryCopies(const std::string& folder) {
    delete recovery_;
    recovery_ = new RecoveryCopy(
        folder, [this]() -> const TFastDIB& { return CommandRunning() ? shownPicture_ : doc_->WorkImage; }, this);
    if (displayTools_)
        displayTools_->onReleased = [this] {
            if (recovery_) recovery_->PictureChanged();
        };
}

void TfVornTile::OfferRecovery() {
    if (!recovery_) return;
    const std::optional<LeftRecoveryCopy> left = recovery_->FindLeftCopy();
    if (!left) return;
    if (host_.Confirm(StdText(RecoveryQuestion(*left)))) {
        doc_->PushSnapshot();
        if (LoadPictureIntoDocument(*doc_, left->path))
            host_.ReportOutcome("Recovered the picture from the last session");
    }
    recovery_->RemoveLeftCopies();
    // The recovered picture is this session's now: kept at once.
    recovery_->PictureChanged();
}

void TfVornTile::OpenStartupFile() {
    if (arguments_.isEmpty() || arguments_.first().isEmpty()) return;
    const std::string name = StdText(arguments_.first());
    RunOnWorker("Open", [this, &name] { LoadPictureIntoDocument(*doc_, name); });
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
    // A clean exit keeps no recovery copy; ending on a signal (a logout)
    // leaves it for the next start.
    if (recovery_ && !quitting_) {
        recovery_->Discard();
        // Nothing after this is kept: the window is going.
        delete recovery_;
        recovery_ = nullptr;
    }
    if (toolBox_) toolBox_->hide();
    if (helpWindow_) helpWindow_->close();
    WriteSettings();
    event->accept();
}

void TfVornTile::SwitchToolBoxFocus() {
    if (!toolBox_) return;
    QWidget* focus = QApplication::focusWidget();
    if (focus && focus->window() == toolBox_) {
        activateWindow();
        raise();
        QWidget* back = focusBeforeToolBox_ ? focusBeforeToolBox_.data() : static_cast<QWidget*>(tree_);
        back->setFocus(Qt::ShortcutFocusReason);
        return;
    }
    // Only from the main window: a dialog keeps the keyboard.
    QWidget* active = QApplication::activeWindow();
    if (active && active != this && active != toolBox_) return;
    focusBeforeToolBox_ = focus && focus->window() == this ? focus : nullptr;
    if (!toolBox_->isVisible()) {
        toolBox_->show();
        toolBoxShown_ = true;
    }
    toolBox_->raise();
    toolBox_->activateWindow();
    toolBox_->FocusPanel();
}

void TfVornTile::FinishForExit() {
    WriteSettings();
    doc_->Log.Close();
}

void TfVornTile::QuitWithoutAsking() {
    quitting_ = true;
    close();
    // Whatever else is still shown (the tool box, a floating window), the
    // program ends.
    QApplication::quit();
}
