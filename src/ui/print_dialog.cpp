#include "ui/print_dialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QDialogButtonBox>
#include <QDir>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPageLayout>
#include <QPainter>
#include <QPrintDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/fast_dib.h"
#include "core/qt_text.h"

namespace {

// Button ids count from 0 in list order and are passed to the model as they are, so "Stretch to
// Page" is size mode 2. Reordering the items would change what the model is told.
QButtonGroup* RadioGroup(const char* name, const char* title, std::initializer_list<const char*> items, QWidget* parent,
                         QLayout* into) {
    auto* box = new QGroupBox(title, parent);
    auto* layout = new QVBoxLayout(box);
    auto* group = new QButtonGroup(parent);
    group->setObjectName(name);
    int id = 0;
    for (const char* item : items) {
        auto* rb = new QRadioButton(item, box);
        group->addButton(rb, id++);
        layout->addWidget(rb);
    }
    into->addWidget(box);
    return group;
}

QLineEdit* Field(const char* name, QWidget* parent) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setMaximumWidth(90);
    return e;
}
}  // namespace

TfPrint::TfPrint(QWidget* parent) : QDialog(parent) {
    setObjectName("TfPrint");
    setWindowTitle("Print");
    auto* root = new QVBoxLayout(this);
    auto* groups = new QHBoxLayout;
    rgSize_ = RadioGroup("rgSize", "Size",
                         {"Match Screen Size", "Custom Size", "Stretch to Page", "CD Cover Front", "CD Cover Back"},
                         this, groups);
    auto* right = new QVBoxLayout;
    rgAlign_ = RadioGroup("rgAlign", "Position", {"Top Left", "Center"}, this, right);
    rgOrient_ = RadioGroup("rgOrient", "Orientation", {"Portrait", "Landscape"}, this, right);
    groups->addLayout(right);
    root->addLayout(groups);

    scaleControls_ = new QWidget(this);
    auto* scaleRow = new QHBoxLayout(scaleControls_);
    scaleRow->setContentsMargins(0, 0, 0, 0);
    eScale_ = Field("eScale", scaleControls_);
    auto* speedButton = new QToolButton(scaleControls_);
    speedButton->setObjectName("SpeedButton1");
    speedButton->setText("?");
    scaleRow->addWidget(new QLabel("Scale factor", scaleControls_));
    scaleRow->addWidget(eScale_);
    scaleRow->addWidget(speedButton);
    scaleRow->addStretch();
    root->addWidget(scaleControls_);

    inchControls_ = new QWidget(this);
    auto* inchGrid = new QGridLayout(inchControls_);
    inchGrid->setContentsMargins(0, 0, 0, 0);
    eWide_ = Field("eWide", inchControls_);
    eHigh_ = Field("eHigh", inchControls_);
    cbAspect_ = new QCheckBox("Keep aspect ratio", inchControls_);
    cbAspect_->setObjectName("cbAspect");
    inchGrid->addWidget(new QLabel("Width (inches)", inchControls_), 0, 0);
    inchGrid->addWidget(eWide_, 0, 1);
    inchGrid->addWidget(new QLabel("Height (inches)", inchControls_), 1, 0);
    inchGrid->addWidget(eHigh_, 1, 1);
    inchGrid->addWidget(cbAspect_, 2, 0, 1, 2);
    root->addWidget(inchControls_);

    auto* hint = new QLabel("Right-click for CD jacket sizes.", this);
    hint->setEnabled(false);
    root->addWidget(hint);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    auto* sbPrint = buttons->addButton("Printer Setup...", QDialogButtonBox::ActionRole);
    sbPrint->setObjectName("sbPrint");
    root->addWidget(buttons);

    // Enter can trigger OK while the focus stays in a field, so no focus-out has checked its
    // value. A refused value keeps the dialog open.
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        // Leaving the focused field first, as clicking OK does.
        if (auto* f = qobject_cast<QLineEdit*>(focusWidget()); f && !LeaveField(f)) return;
        accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(sbPrint, &QPushButton::clicked, this, [this] {
        // Works directly on printer_, so the choices made here are the ones Printer() hands to the
        // print command.
        QPrintDialog setup(&printer_, this);
        MakeSetupDialog(setup);
        setup.exec();
    });
    connect(speedButton, &QToolButton::clicked, this,
            [this] { QMessageBox::information(this, windowTitle(), QText(PrintModel::ScaleExplanation())); });
    connect(rgSize_, &QButtonGroup::idClicked, this, [this](int id) {
        if (!model_) return;
        // A new size mode can change the texts and which row of fields is visible, so the whole
        // dialog is refreshed, unlike after a change of position or orientation.
        model_->SelectSizeMode(id);
        ShowModel();
    });
    connect(rgAlign_, &QButtonGroup::idClicked, this, [this](int id) {
        if (model_) model_->SelectAlign(id);
    });
    connect(rgOrient_, &QButtonGroup::idClicked, this, [this](int id) {
        if (model_) model_->SelectOrientation(id);
    });
    connect(cbAspect_, &QCheckBox::toggled, this, [this](bool on) {
        // toggled also fires when ShowModel calls setChecked, hence the test of showing_. The
        // idClicked and textEdited signals come only from the user and need no such test.
        if (model_ && !showing_) model_->SetKeepAspect(on);
    });
    // Typing is passed on without a refresh, so the text is not rewritten under the cursor.
    connect(eScale_, &QLineEdit::textEdited, this, [this](const QString& t) {
        if (model_) model_->TypeScale(StdText(t));
    });
    connect(eWide_, &QLineEdit::textEdited, this, [this](const QString& t) {
        if (model_) model_->TypeWide(StdText(t));
    });
    connect(eHigh_, &QLineEdit::textEdited, this, [this](const QString& t) {
        if (model_) model_->TypeHigh(StdText(t));
    });
    // Only the two inch fields are watched for losing the focus; LeaveField has nothing to check
    // for the scale field.
    eWide_->installEventFilter(this);
    eHigh_->installEventFilter(this);
}

// Here and in the two lookups below, an id that is not in the group gives null.
QAbstractButton* TfPrint::SizeButton(int mode) const { return rgSize_->button(mode); }
QAbstractButton* TfPrint::AlignButton(int align) const { return rgAlign_->button(align); }
QAbstractButton* TfPrint::OrientButton(int orientation) const { return rgOrient_->button(orientation); }

void TfPrint::ChooseCdJacket(int index) {
    if (!model_) return;
    // Any index other than 0 means the back.
    model_->ChooseCdJacket(index == 0 ? PrintModel::CdJacket::Front : PrintModel::CdJacket::Back);
    ShowModel();
}

void TfPrint::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu;
    QAction* front = menu.addAction("CD Jacket - Front");
    front->setObjectName("CDJacketFront1");
    QAction* back = menu.addAction("CD Jacket - Back");
    back->setObjectName("CDJacketBack1");
    connect(front, &QAction::triggered, this, [this] { ChooseCdJacket(0); });
    connect(back, &QAction::triggered, this, [this] { ChooseCdJacket(1); });
    // exec blocks until the menu closes, so the menu can live on the stack; the chosen action has
    // already run its handler by then.
    menu.exec(event->globalPos());
}

// Has the model settle an inch field the user is leaving and returns false only when the model
// reports an error. Without a model, or for another field, there is nothing to refuse.
bool TfPrint::LeaveField(QLineEdit* field) {
    if (!model_) return true;
    std::optional<std::string> error;
    if (field == eWide_) error = model_->LeaveWide();
    else if (field == eHigh_) error = model_->LeaveHigh();
    else return true;
    // Comes before the error test because the model may have changed the texts in either case.
    ShowModel();
    if (error) {
        QMessageBox::warning(this, windowTitle(), QText(*error));
        return false;
    }
    return true;
}

bool TfPrint::eventFilter(QObject* watched, QEvent* event) {
    auto* field = qobject_cast<QLineEdit*>(watched);
    // Hiding the inch fields in ShowModel can take the focus from one of them; the test of
    // showing_ keeps that from starting a check in the middle of a refresh.
    if (field && model_ && !showing_ && event->type() == QEvent::FocusOut) LeaveField(field);
    // The event is passed on, so the line edit still handles its own loss of focus.
    return QDialog::eventFilter(watched, event);
}

void TfPrint::ShowModel() {
    if (!model_) return;
    showing_ = true;
    // Writes only a text that differs, since setText would move the cursor to the end.
    auto set = [](QLineEdit* e, const std::string& t) {
        if (StdText(e->text()) != t) e->setText(QText(t));
    };
    set(eScale_, model_->ScaleText());
    set(eWide_, model_->WideText());
    set(eHigh_, model_->HighText());
    cbAspect_->setChecked(model_->KeepAspect());
    // A mode without a button leaves the group as it was.
    if (QAbstractButton* b = rgSize_->button(model_->SizeMode())) b->setChecked(true);
    if (QAbstractButton* b = rgAlign_->button(model_->AlignIndex())) b->setChecked(true);
    if (QAbstractButton* b = rgOrient_->button(model_->OrientationIndex())) b->setChecked(true);
    scaleControls_->setVisible(model_->ShowsScale());
    inchControls_->setVisible(model_->ShowsInches());
    showing_ = false;
}

void TfPrint::done(int result) {
    lastPlace_ = pos();
    QDialog::done(result);
}

bool TfPrint::Run(PrintModel& model, PixelSize image, char decimal) {
    if (lastPlace_) move(*lastPlace_);
    model_ = &model;
    model.OnShow(ScreenMetricsOf(this), image, decimal);
    ShowModel();
    const bool ok = exec() == QDialog::Accepted;
    model_ = nullptr;
    return ok;
}

QString PrintedFileMessage(const QPrinter& printer) {
    if (printer.outputFileName().isEmpty()) return {};
    return "Printed to the file " + QDir::toNativeSeparators(printer.outputFileName()) + ".";
}

void ReportPrintedFile(QWidget* parent, const QPrinter& printer) {
    const QString message = PrintedFileMessage(printer);
    if (!message.isEmpty()) QMessageBox::information(parent, "Tessellor 99", message);
}

// Renames the OK button at once and again from the event loop. The timer has the dialog as its
// context, so the second call is dropped if the dialog is destroyed first, and the captured
// reference is not used after that.
void MakeSetupDialog(QPrintDialog& dialog) {
    dialog.setWindowTitle("Printer Setup");
    auto relabel = [&dialog] {
        for (QDialogButtonBox* box : dialog.findChildren<QDialogButtonBox*>())
            if (QPushButton* ok = box->button(QDialogButtonBox::Ok)) ok->setText("OK");
    };
    relabel();
    // The dialog names its button again as it opens.
    QTimer::singleShot(0, &dialog, relabel);
}

ScreenMetrics ScreenMetricsOf(const QWidget* widget) {
    // A null widget, or one without a screen, falls back to the primary screen; with no screen at
    // all the result is a default ScreenMetrics.
    const QScreen* screen = widget ? widget->screen() : nullptr;
    if (!screen) screen = QGuiApplication::primaryScreen();
    if (!screen) return {};
    return {screen->geometry().width(), qRound(screen->logicalDotsPerInchX()), qRound(screen->logicalDotsPerInchY())};
}

std::unique_ptr<QPrinter> PrinterForJob(const QPrinter& setup) {
    auto job = std::make_unique<QPrinter>(QPrinter::HighResolution);
    if (setup.outputFormat() == QPrinter::NativeFormat) job->setPrinterName(setup.printerName());
    job->setOutputFormat(setup.outputFormat());
    job->setOutputFileName(setup.outputFileName());
    job->setPageLayout(setup.pageLayout());
    job->setCopyCount(setup.copyCount());
    job->setCollateCopies(setup.collateCopies());
    job->setColorMode(setup.colorMode());
    job->setDuplex(setup.duplex());
    job->setDocName(setup.docName());
    return job;
}

// The cases are tested in order: a PDF without a file name must be caught first, or the next PDF
// case would quote an empty name. The last case leaves the printer's name out when it is empty.
std::string PrinterStartFailure(const QPrinter& printer) {
    // Without a configured printer Qt falls back to a PDF file with no name.
    if (printer.outputFormat() == QPrinter::PdfFormat && printer.outputFileName().isEmpty())
        return "Nothing was printed: no printer is set up on this computer. Choose a printer, or printing to a "
               "PDF file, with the Printer Setup button (or print from the command line: tessellor print).";
    const std::string name = StdText(printer.printerName());
    if (printer.outputFormat() == QPrinter::PdfFormat)
        return "Nothing was printed: the PDF file \"" + StdText(printer.outputFileName()) + "\" could not be written.";
    return "Nothing was printed: the printer" + (name.empty() ? std::string() : " \"" + name + "\"") +
           " could not start the print job.";
}

bool PrintPictureOn(QPrinter& printer, const TFastDIB& picture, const PrintRequest& request, std::string* error) {
    // The orientation is set before the metrics are read because it swaps the page's width and
    // height.
    printer.setPageOrientation(request.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    // The painter's origin is the printable area's corner, as the page size is.
    const PrinterMetrics metrics{printer.logicalDpiX(), printer.logicalDpiY(), printer.width(), printer.height()};
    const auto target = PrintTargetRect(request, metrics, {picture.Width(), picture.Height()}, error);
    // A refused size returns before the painter begins, so no print job is started.
    if (!target) return false;
    QPainter painter;
    // begin is called separately from the constructor so that a failed start can be told apart and
    // explained.
    if (!painter.begin(&printer)) {
        if (error) *error = PrinterStartFailure(printer);
        return false;
    }
    PaintPrintPage(painter, picture, *target, request.frame);
    // Ending the painter finishes the document, which PrintThroughTemporaryFile needs before it
    // reads the file back.
    return painter.end();
}
