#pragma once
// The window's answer to the engine: real dialogs and the main window's
// display and status bar.

#include <functional>

#include <QPointer>
#include <QWidget>

#include "document/host.h"

class TfFilter;
class TfGif;
class TfPrint;
class TfJPGComp;

class QtHost : public Host {
public:
    explicit QtHost(QWidget* parent) : parent_(parent) {}

    std::function<void(const TFastDIB&)> onShowPicture;
    std::function<void(int, const QString&)> onStatusText;
    // What a command did, for the effect's status panel until the picture changes.
    std::function<void(const QString&)> onOutcome;
    std::function<void()> onPictureSaved;
    std::function<void(bool)> onUndoAvailable;
    std::function<void(bool)> onRedoAvailable;
    std::function<void(bool)> onLoggingChanged;
    std::function<bool(SizerModel&)> onSizeDialog;
    TfFilter* filterDialog = nullptr;
    TfGif* gifDialog = nullptr;
    TfJPGComp* jpegDialog = nullptr;
    TfPrint* printDialog = nullptr;
    class TfTexture* textureDialog = nullptr;
    class TfGradient* gradientDialog = nullptr;
    class TfGradMulti* multiGradientDialog = nullptr;
    class TfSelect* selectDialog = nullptr;
    class TfTrans* transDialog = nullptr;
    class TfText* textDialog = nullptr;
    std::function<void(const TFastDIB&, std::string_view)> onGradientReady;
    char decimal = '.';
    std::function<void()> onBufferChanged;

    void SetBusy(bool busy) override;
    void ShowPicture(const TFastDIB& picture) override;
    void SetStatusText(int panel, std::string_view text) override;
    void ReportOutcome(std::string_view text) override;
    void PictureSaved(std::string_view fileName) override;
    void UndoAvailable(bool available) override;
    void RedoAvailable(bool available) override;
    void LoggingChanged(bool logging) override;
    void Inform(std::string_view text) override;
    void ShowError(std::string_view text) override;
    bool Confirm(std::string_view text) override;
    bool ConfirmOkCancel(std::string_view text) override;
    std::optional<std::string> AskText(std::string_view caption, std::string_view prompt,
                                       std::string_view preset) override;
    std::optional<TColor> ChooseColour(TColor initial) override;
    bool RunFilterDialog(FilterModel& model) override;
    bool RunSizeDialog(SizerModel& model) override;
    std::optional<std::string> AskOpenFileName(std::string_view caption, std::string_view folder,
                                               std::string_view filter) override;
    std::optional<std::string> AskSaveFileName(std::string_view caption, std::string_view folder,
                                               std::string_view filter, std::string_view defaultExtension) override;
    bool ClipboardHasPicture() override;
    bool ClipboardPicture(TFastDIB& picture) override;
    void SetClipboardPicture(const TFastDIB& picture) override;
    void BufferChanged() override;
    bool RunGifDialog(GifTransparencyModel& model) override;
    bool RunJpegDialog(JpegQualityModel& model) override;
    bool RunPrintDialog(PrintModel& model, const PixelSize& image) override;
    bool RunTextureDialog(TextureModel& model) override;
    bool RunGradientDialog(GradientDesigner& designer, const std::function<void()>& paste) override;
    void GradientReady(const TFastDIB& gradient, std::string_view hint) override;
    bool RunMultiGradientDialog(MultiGradientModel& model) override;
    int RunSelectDialog() override;
    bool RunTransparentDialog(TransparentPasteModel& model) override;
    bool RunTextDialog(TextDialogModel& model) override;
    bool PrintPicture(const TFastDIB& picture, const PrintRequest& request, std::string* error) override;
    bool RunProgram(const std::string& program, const std::vector<std::string>& args, std::string* output) override;
    std::optional<std::string> AskSaveTextFileName(std::string_view caption, std::string_view folder,
                                                   std::string_view filter, std::string_view defaultExt) override;

    // The status bar's progress for long commands (set by the window).
    class CommandProgress* progress = nullptr;
    bool Progress(std::string_view command, int percent) override;
    void ProgressDone() override;

private:
    QPointer<QWidget> parent_;
    int busyDepth_ = 0;
    bool progressStopped_ = false;
};
