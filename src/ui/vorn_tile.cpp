#include "ui/vorn_tile.h"

#include <QAction>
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

#include "effects/convolution.h"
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
    QMenu* edit = bar->addMenu("&Edit");
    AddItem(edit, "UnDo1", "&Undo", "Ctrl+Z", [this] { UnDo1Click(); });
    AddItem(edit, "Reset1", "&Reset to Loaded Picture", {}, [this] { doc_->ResetImage(); });

    QMenu* effects = bar->addMenu("E&ffects");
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
    tb->setIconSize(QSize(16, 16));
    auto* undo = tb->addAction(GlyphIcon(Glyph::Undo), "Undo");
    undo->setObjectName("bUndo");
    undo->setToolTip("Undo the last change");
    undo->setEnabled(false);
    connect(undo, &QAction::triggered, this, [this] { UnDo1Click(); });
    actions_["bUndo"] = undo;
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

void TfVornTile::closeEvent(QCloseEvent* event) { event->accept(); }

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
