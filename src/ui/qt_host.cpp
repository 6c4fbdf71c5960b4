#include "ui/qt_host.h"

#include "ui/command_progress.h"

#include <QApplication>
#include <QColorDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPrinter>

#include "ui/filter_dialog.h"
#include "ui/print_to_file.h"
#include "ui/gif_dialog.h"
#include "ui/jpeg_dialog.h"
#include "ui/gradient_dialog.h"
#include "ui/multi_gradient_dialog.h"
#include "ui/print_dialog.h"
#include "ui/texture_dialog.h"
#include "ui/qt_host_files.h"
#include "ui/qt_host_selection.h"
#include "ui/qt_host_programs.h"
#include "ui/log_printing.h"
#include "core/qt_text.h"

namespace {
// The engine's confirmation texts break lines with CR; Qt wants LF.
QString Lines(std::string_view s) { return QText(s).replace("\r\n", "\n").replace('\r', '\n'); }
}  // namespace

bool QtHost::Progress(std::string_view command, int percent) {
    const bool goOn = progress ? progress->Step(command, percent) : true;
    if (!goOn) progressStopped_ = true;
    return goOn;
}

void QtHost::ProgressDone() {
    if (progress) progress->Done();
    // Said once the command has put the picture back as it was (which
    // happens after this report), so that the text outlives that refresh.
    if (progressStopped_ && parent_)
        QMetaObject::invokeMethod(
            parent_, [this] { ReportOutcome("Cancelled"); }, Qt::QueuedConnection);
    progressStopped_ = false;
}

// Qt stacks override cursors, so each push needs its own restore. After true, true, false the
// depth is 1 and the wait cursor stays. A false at depth 0 is ignored, which keeps a cursor set by
// other code from being removed.
void QtHost::SetBusy(bool busy) {
    if (busy) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        ++busyDepth_;
    } else if (busyDepth_ > 0) {
        QApplication::restoreOverrideCursor();
        --busyDepth_;
    }
}

void QtHost::ShowPicture(const TFastDIB& picture) {
    if (onShowPicture) onShowPicture(picture);
}

void QtHost::SetStatusText(int panel, std::string_view text) {
    if (onStatusText) onStatusText(panel, QText(text));
}

void QtHost::PictureSaved(std::string_view) {
    if (onPictureSaved) onPictureSaved();
}

void QtHost::ReportOutcome(std::string_view text) {
    if (onOutcome) onOutcome(QText(text));
    else SetStatusText(4, text);
}

void QtHost::UndoAvailable(bool available) {
    if (onUndoAvailable) onUndoAvailable(available);
}

void QtHost::RedoAvailable(bool available) {
    if (onRedoAvailable) onRedoAvailable(available);
}

void QtHost::LoggingChanged(bool logging) {
    if (onLoggingChanged) onLoggingChanged(logging);
}

// Lines replaces CR LF pairs before single CRs, so a pair gives one line break and not two.
void QtHost::Inform(std::string_view text) { QMessageBox::information(parent_, "Tessellor 99", Lines(text)); }

void QtHost::ShowError(std::string_view text) { QMessageBox::warning(parent_, "Tessellor 99", Lines(text)); }

// Yes is the default button, so Enter confirms; closing the box counts as No.
bool QtHost::Confirm(std::string_view text) {
    return QMessageBox::question(parent_, "Confirm", Lines(text), QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::Yes) == QMessageBox::Yes;
}

// Only OK counts as consent; Cancel and closing the box both give false.
bool QtHost::ConfirmOkCancel(std::string_view text) {
    return QMessageBox::question(parent_, "Confirm", Lines(text), QMessageBox::Ok | QMessageBox::Cancel,
                                 QMessageBox::Ok) == QMessageBox::Ok;
}

std::optional<std::string> QtHost::AskText(std::string_view caption, std::string_view prompt, std::string_view preset) {
    bool ok = false;
    const QString answer =
        QInputDialog::getText(parent_, QText(caption), QText(prompt), QLineEdit::Normal, QText(preset), &ok);
    // ok tells Cancel apart from an empty answer: Cancel gives no value, while accepting an empty
    // field gives an empty string.
    if (!ok) return std::nullopt;
    return StdText(answer);
}

std::optional<TColor> QtHost::ChooseColour(TColor initial) {
    const QColor c = QColorDialog::getColor(QColor(RedOf(initial), GreenOf(initial), BlueOf(initial)), parent_);
    // An invalid colour means the user cancelled.
    if (!c.isValid()) return std::nullopt;
    return RGBColour(c.red(), c.green(), c.blue());
}

// The pointer is tested first, so the model is not touched when there is no dialog.
bool QtHost::RunFilterDialog(FilterModel& model) { return filterDialog && filterDialog->Run(model); }

bool QtHost::RunSizeDialog(SizerModel& model) { return onSizeDialog && onSizeDialog(model); }

std::optional<std::string> QtHost::AskSaveTextFileName(std::string_view caption, std::string_view folder,
                                                       std::string_view filter, std::string_view defaultExt) {
    return AskSaveTextFileNameDialog(parent_, caption, folder, filter, defaultExt);
}

std::optional<std::string> QtHost::AskOpenFileName(std::string_view caption, std::string_view folder,
                                                   std::string_view filter) {
    return QtHostFiles::AskOpenFileName(parent_, caption, folder, filter);
}

std::optional<std::string> QtHost::AskSaveFileName(std::string_view caption, std::string_view folder,
                                                   std::string_view filter, std::string_view defaultExtension) {
    return QtHostFiles::AskSaveFileName(parent_, caption, folder, filter, defaultExtension);
}

bool QtHost::ClipboardHasPicture() { return QtHostFiles::ClipboardHasPicture(); }
bool QtHost::ClipboardPicture(TFastDIB& picture) { return QtHostFiles::ClipboardPicture(picture); }
void QtHost::SetClipboardPicture(const TFastDIB& picture) { QtHostFiles::SetClipboardPicture(picture); }

void QtHost::BufferChanged() {
    if (onBufferChanged) onBufferChanged();
}

bool QtHost::RunGifDialog(GifTransparencyModel& model) { return gifDialog && gifDialog->Run(model); }
bool QtHost::RunJpegDialog(JpegQualityModel& model) { return jpegDialog && jpegDialog->Run(model); }

bool QtHost::RunPrintDialog(PrintModel& model, const PixelSize& image) {
    // decimal is the separator the dialog's number fields use.
    return printDialog && printDialog->Run(model, image, decimal);
}

bool QtHost::PrintPicture(const TFastDIB& picture, const PrintRequest& request, std::string* error) {
    if (!printDialog) return false;
    // A fresh printer for every job: one that failed to start stays
    // "active" and would refuse the next set-up's file.
    const std::unique_ptr<QPrinter> job = PrinterForJob(printDialog->Printer());
    QPrinter& printer = *job;
    if (!PrintThroughTemporaryFile(
            printer, [&] { return PrintPictureOn(printer, picture, request, error); }, error))
        return false;
    ReportPrintedFile(parent_, printer);
    return true;
}

bool QtHost::RunProgram(const std::string& program, const std::vector<std::string>& args, std::string* output) {
    // The arguments stay a separate list from the program name all the way to the helper.
    return RunProgramWithArguments(program, args, output);
}

bool QtHost::RunTextureDialog(TextureModel& model) { return textureDialog && textureDialog->Run(model); }

// paste is handed on to the dialog together with the designer, and without a dialog it is not
// called.
bool QtHost::RunGradientDialog(GradientDesigner& designer, const std::function<void()>& paste) {
    return gradientDialog && gradientDialog->Run(designer, paste);
}

void QtHost::GradientReady(const TFastDIB& gradient, std::string_view hint) {
    if (onGradientReady) onGradientReady(gradient, hint);
}

bool QtHost::RunMultiGradientDialog(MultiGradientModel& model) {
    return multiGradientDialog && multiGradientDialog->Run(model);
}

// The selection requests pass the dialog pointer itself to the helper, unlike the dialogs above,
// whose pointers are tested here.
int QtHost::RunSelectDialog() { return QtHostSelection::RunSelectDialog(selectDialog); }

bool QtHost::RunTransparentDialog(TransparentPasteModel& model) {
    return QtHostSelection::RunTransparentDialog(transDialog, model);
}

bool QtHost::RunTextDialog(TextDialogModel& model) { return QtHostSelection::RunTextDialog(textDialog, model); }
