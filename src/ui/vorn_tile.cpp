#include "ui/vorn_tile.h"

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
#include <QToolBar>
#include <QToolButton>

#include "effects/convolution.h"
#include "io/image_files.h"
#include "ui/about_box.h"
#include "ui/display_view.h"
#include "ui/filter_dialog.h"
#include "ui/glyphs.h"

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
    doc_ = std::make_unique<WorkingDocument>(host_);
    filterDialog_ = new TfFilter(this);
    host_.filterDialog = filterDialog_;
    host_.onShowPicture = [this](const TFastDIB& picture) { ShowPicture(picture); };
    host_.onStatusText = [this](int panel, const QString& text) { SetStatus(panel, text); };
    host_.onUndoAvailable = [this](bool on) {
        if (QAction* a = Action("bUndo")) a->setEnabled(on);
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
}

TfVornTile::~TfVornTile() = default;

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
    layout->addWidget(imSine_, 0, Qt::AlignLeft | Qt::AlignTop);
    ScrollBox1_->setWidget(pnlSine_);
    ScrollBox1_->setWidgetResizable(false);
    ScrollBox1_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    connect(imSine_, &DisplayView::MouseMovedTo, this, [this](int x, int y) {
        SetStatus(2, "X: " + QString::number(x));
        SetStatus(3, "Y: " + QString::number(y));
    });
    setCentralWidget(ScrollBox1_);
}

void TfVornTile::BuildStatusBar() {
    QStatusBar* bar = statusBar();
    bar->setObjectName("stBar");
    bar->setSizeGripEnabled(true);
    const int widths[5] = {75, 75, 50, 50, 175};
    for (int i = 0; i < 5; ++i) {
        panels_[i] = new QLabel;
        panels_[i]->setObjectName(QString("stBarPanel%1").arg(i));
        panels_[i]->setMinimumWidth(widths[i]);
        panels_[i]->setFrameShape(QFrame::Panel);
        panels_[i]->setFrameShadow(QFrame::Sunken);
        bar->addWidget(panels_[i], i == 4 ? 1 : 0);
    }
    loggingPanel_ = new LoggingPanel(bar);
    loggingPanel_->setObjectName("stBarPanel5");
    bar->addWidget(loggingPanel_);
}

QAction* TfVornTile::AddItem(QMenu* menu, const char* name, const QString& text, const QString& shortcut,
                             Command command) {
    auto* a = new QAction(text, this);
    a->setObjectName(name);
    if (!shortcut.isEmpty()) a->setShortcut(QKeySequence(shortcut, QKeySequence::PortableText));
    if (command) {
        connect(a, &QAction::triggered, this, [command] { command(); });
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
    AddItem(file, "Open1", "&Open...", {}, [this] { Open1Click(); });
    AddItem(file, "New1", "&New...");
    AddItem(file, "SaveAs1", "Save &As...", {}, [this] { SaveAs1Click(); });
    AddItem(file, "Print1", "&Print...");
    file->addSeparator();
    QMenu* log = file->addMenu("&Log");
    log->setObjectName("Log1");
    AddItem(log, "LogthisSession1", "&Log this Session");
    AddItem(log, "CloseLog1", "&Close Log");
    AddItem(log, "AppendtoLog1", "&Append to Log");
    AddItem(log, "ViewLog1", "&View Log");
    AddItem(log, "EditLog1", "&Edit Log");
    file->addSeparator();
    AddItem(file, "Exit1", "E&xit", {}, [this] { close(); });

    QMenu* edit = bar->addMenu("&Edit");
    AddItem(edit, "UnDo1", "&Undo", "Ctrl+Z", [this] { UnDo1Click(); });
    AddItem(edit, "Copy1", "&Copy", "Ctrl+C");
    QMenu* paste = edit->addMenu("&Paste");
    paste->setObjectName("Paste1");
    AddItem(paste, "AsSelection1", "As &Selection");
    AddItem(paste, "ReplaceImage1", "&Replace Image", "Ctrl+V");
    AddItem(paste, "Transparent1", "&Transparent...");
    AddItem(edit, "Reset1", "&Reset to Loaded Picture", {}, [this] { doc_->ResetImage(); });

    QMenu* gradient = bar->addMenu("&Gradient");
    AddItem(gradient, "Design1", "&Design...");
    AddItem(gradient, "PasteToImage1", "&Paste to Image");
    AddItem(gradient, "MergeWithImage1", "&Merge with Image");

    QMenu* buffer = bar->addMenu("&Buffer");
    AddItem(buffer, "CopyImagetoBuffer1", "&Copy Image to Buffer");
    AddItem(buffer, "PasteBuffertoImage1", "&Paste Buffer to Image");
    AddItem(buffer, "MergeBufferWithImage1", "&Merge Buffer with Image");
    AddItem(buffer, "LoadBufferfromFile1", "&Load Buffer from File...");
    AddItem(buffer, "CopyBuffertoClipboard1", "Copy Buffer to Clip&board");
    AddItem(buffer, "PasteClipboardtoBuffer1", "Paste Clipboard to B&uffer");

    QMenu* image = bar->addMenu("&Image");
    AddItem(image, "TestTiles1", "&Test Tiles");
    QMenu* seamless = image->addMenu("&Seamless");
    seamless->setObjectName("Seamless1");
    QMenu* merge = seamless->addMenu("&Edge Merge");
    merge->setObjectName("EdgeMerge1");
    AddItem(merge, "N1161", "1/16");
    AddItem(merge, "N181", "1/8");
    AddItem(merge, "N141", "1/4");
    AddItem(seamless, "N4WayFlip1", "&4-Way Flip");
    AddItem(image, "SetAsWallpaper1", "Set as &Wallpaper");

    effectsMenu_ = bar->addMenu("E&ffects");
    effectsMenu_->setObjectName("Effects1");
    BuildEffectsMenu(effectsMenu_);

    QMenu* pen = bar->addMenu("&Pen");
    const std::pair<const char*, const char*> penModes[] = {
        {"Normal1", "&Normal"},           {"MaskNotPen1", "Mask Not Pen"}, {"MaskPen1", "Mask Pen"},
        {"MaskPenNot1", "Mask Pen Not"},  {"MergeNotPen1", "Merge Not Pen"}, {"MergePen1", "Merge Pen"},
        {"MergePenNot1", "Merge Pen Not"}, {"NotCopyPen1", "Not Copy Pen"}, {"NotMaskPen1", "Not Mask Pen"},
        {"NotMergePen1", "Not Merge Pen"}, {"NotXORPen1", "Not XOR Pen"}, {"XORPen1", "XOR Pen"}};
    for (auto [name, text] : penModes) AddItem(pen, name, text)->setCheckable(true);
    Action("Normal1")->setChecked(true);

    QMenu* options = bar->addMenu("&Options");
    AddItem(options, "SetJPGCompression2", "Set &JPG Compression...");
    QMenu* gif = options->addMenu("&GIF Transparency");
    gif->setObjectName("GIFTransparency1");
    auto* group = new QActionGroup(this);
    QAction* showDlg = AddItem(gif, "ShowDialogDuringSave1", "&Show Dialog During Save", {}, [] {});
    QAction* hideDlg = AddItem(gif, "HideDialogDuringSave1", "&Hide Dialog During Save", {}, [] {});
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
    AddItem(help, "Contents1", "&Contents");
    AddItem(help, "About1", "&About...", {}, [this] {
        if (!about_) about_ = new TfAbout(this);
        about_->exec();
    });
}

void TfVornTile::BuildEffectsMenu(QMenu* effects) {
    QMenu* filters = effects->addMenu("&Filters");
    filters->setObjectName("Filters1");
    struct Fixed { int n; const char* item; const char* text; const char* key; };
    const Fixed fixed[] = {
        {10, "Blur1", "Blur", "Ctrl+Alt+H"}, {6, "ClassicEmboss1", "Classic Emboss", "Ctrl+Alt+E"},
        {14, "DesignYourOwn1", "Design Your Own...", "Ctrl+F5"},
        {5, "EdgeEmbossLess1", "Edge Emboss Less", "Ctrl+Alt+D"}, {4, "EdgeEmbossMore1", "Edge Emboss More", "Ctrl+Alt+C"},
        {3, "EdgeEnhanceLess1", "Edge Enhance Less", "Ctrl+Alt+B"},
        {2, "EdgeEnhanceMore1", "Edge Enhance More", "Ctrl+Alt+A"}, {11, "FindEdges1", "Find Edges", "Ctrl+Alt+F"},
        {12, "GaussianSoft1", "Gaussian Soft", "Ctrl+Alt+G"}, {7, "HiPass1", "Hi Pass", "Ctrl+I"},
        {9, "Laplace1", "Laplace", "Ctrl+P"}, {8, "Sharpen1", "Sharpen", "Ctrl+S"},
        {1, "SoftenLess1", "Soften Less", "Ctrl+Y"}, {0, "SoftenMore1", "Soften More", "Ctrl+Alt+Y"}};
    for (const auto& f : fixed) {
        Command c;
        if (f.n == 14) c = [this] { DesignYourOwn1Click(); };
        else if (f.n == 6) c = [this] { ClassicEmboss1Click(); };
        else c = [this, n = f.n] { FilterClick(n); };
        AddItem(filters, f.item, f.text, f.key, c);
    }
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
        if (b.command) {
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
    if (auto* go = qobject_cast<QToolButton*>(tb->widgetForAction(Action("bGo")))) {
        go->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        go->setLayoutDirection(Qt::RightToLeft);  // glyph right of the caption
        go->setMinimumWidth(63);
    }
}

void TfVornTile::ShowPicture(const TFastDIB& picture) {
    imSine_->SetPicture(&picture);
    pnlSine_->adjustSize();
}

void TfVornTile::SetStatus(int panel, const QString& text) {
    if (panel >= 0 && panel < 5 && panels_[panel]) panels_[panel]->setText(text);
}

void TfVornTile::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    setEnabled(true);
    if (!shownOnce_) {
        shownOnce_ = true;
        // The rest of the start-up runs once the window is on screen.
        QMetaObject::invokeMethod(this, [this] { DeferredStart(); }, Qt::QueuedConnection);
    }
}

void TfVornTile::DeferredStart() {
    QApplication::processEvents();
    OpenStartupFile();
    deferredStartDone_ = true;
}

void TfVornTile::OpenStartupFile() {
    if (arguments_.isEmpty() || arguments_.first().isEmpty()) return;
    doc_->LoadPictureIntoDocument(arguments_.first().toStdString());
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
        if (answer == QMessageBox::Yes) SaveAs1Click();  // closes even if the save was cancelled
    }
    if (onClosing) onClosing();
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

void TfVornTile::QuitWithoutAsking() {
    quitting_ = true;
    close();
}

void TfVornTile::UnDo1Click() { doc_->UndoCommand(); }

void TfVornTile::FilterClick(int n) {
    const auto kernel = FixedKernel(n);
    if (!kernel) return;
    doc_->BeginChange();
    Convolve3x3(doc_->WorkImage, *kernel);
    doc_->EndChange();
}

void TfVornTile::ClassicEmboss1Click() {
    doc_->BeginChange();
    ClassicEmboss(doc_->WorkImage, doc_->PreviewImage, doc_->Params.EffectVals[6]);
    doc_->EndChange();
}

void TfVornTile::DesignYourOwn1Click() {
    if (!host_.RunFilterDialog(doc_->CustomFilter)) return;
    std::string error;
    const auto kernel = doc_->CustomFilter.ToKernel(&error);
    if (!kernel) {
        host_.ShowError(error);
        return;
    }
    doc_->BeginChange();
    Convolve3x3(doc_->WorkImage, *kernel);
    doc_->EndChange();
    doc_->WriteLogLine(doc_->CustomFilter.LogLine());
}

void TfVornTile::Open1Click() {
    const QString name = QFileDialog::getOpenFileName(this, "Open", lastFolder_, "Bitmaps (*.bmp)");
    if (name.isEmpty()) return;
    OpenFile(name);
}

void TfVornTile::OpenFile(const QString& name) {
    doc_->PushSnapshot();
    if (!doc_->LoadPictureIntoDocument(name.toStdString())) return;
    lastFolder_ = QFileInfo(name).absolutePath();
    doc_->WriteLogLine("Open File " + QFileInfo(name).absoluteFilePath().toStdString());
}

void TfVornTile::SaveAs1Click() {
    QString name = QFileDialog::getSaveFileName(this, "Save As", lastFolder_, "Bitmaps (*.bmp)");
    if (name.isEmpty()) return;
    if (QFileInfo(name).suffix().isEmpty()) name += ".bmp";
    lastFolder_ = QFileInfo(name).absolutePath();
    std::string error;
    if (!SaveImageFile(name.toStdString(), doc_->Display, &error)) host_.ShowError(error);
}
