#pragma once
// TfPrint: the print dialog, a view over PrintModel, and the printer side of
// the print command.

#include <memory>
#include <optional>
#include <string>

#include <QDialog>
#include <QPrinter>

#include "io/print_layout.h"

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QLineEdit;
class QWidget;
class TFastDIB;

class TfPrint : public QDialog {
    Q_OBJECT
public:
    explicit TfPrint(QWidget* parent = nullptr);
    // Shows the dialog on the model for a picture of `image` pixels; true on
    // OK.  `decimal` is the separator the fields use.
    bool Run(PrintModel& model, PixelSize image, char decimal = '.');
    // The printer the set-up button configures.  It only keeps the choice
    // (printer, file, paper); every print job runs on a fresh copy of it
    // (PrinterForJob), so a job that failed leaves nothing behind.
    QPrinter& Printer() { return printer_; }

    QAbstractButton* SizeButton(int mode) const;
    QAbstractButton* AlignButton(int align) const;
    QAbstractButton* OrientButton(int orientation) const;
    QLineEdit* ScaleField() const { return eScale_; }
    QLineEdit* WideField() const { return eWide_; }
    QLineEdit* HighField() const { return eHigh_; }
    QCheckBox* AspectBox() const { return cbAspect_; }
    QWidget* ScaleControls() const { return scaleControls_; }
    QWidget* InchControls() const { return inchControls_; }
    // The pop-up menu's items: 0 "CD Jacket - Front", 1 "CD Jacket - Back".
    void ChooseCdJacket(int index);

protected:
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void ShowModel();
    bool LeaveField(QLineEdit* field);

    PrintModel* model_ = nullptr;
    QPrinter printer_{QPrinter::HighResolution};
    QButtonGroup *rgSize_, *rgAlign_, *rgOrient_;
    QLineEdit *eScale_, *eWide_, *eHigh_;
    QCheckBox* cbAspect_;
    QWidget *scaleControls_, *inchControls_;
    bool showing_ = false;
    // Where the dialog was when it closed: it opens there again.
    std::optional<QPoint> lastPlace_;
};

// A new printer with the set-up's choices: the printer's name, the output
// format and file, the page layout, copies, colour mode and duplex.
std::unique_ptr<QPrinter> PrinterForJob(const QPrinter& setup);

// The screen the widget is on: width in pixels and logical pixels per inch.
ScreenMetrics ScreenMetricsOf(const QWidget* widget);

// Why the printer would not start a job, in words for the user.
std::string PrinterStartFailure(const QPrinter& printer);

// Prints one page: sets the orientation, lays the picture out by the
// printer's resolution and page, and draws it (with the frame when asked).
// False with `error` set when the size is refused or the job cannot start.
bool PrintPictureOn(QPrinter& printer, const TFastDIB& picture, const PrintRequest& request, std::string* error);

// After printing: where a printer that writes a file put it ("Printed to
// the file /tmp/out.pdf."); empty for a real printer.
QString PrintedFileMessage(const QPrinter& printer);
// Tells the user that message, when there is one.
void ReportPrintedFile(QWidget* parent, const QPrinter& printer);

// The printer set-up dialog confirms with "OK": it only chooses the printer.
void MakeSetupDialog(class QPrintDialog& dialog);
