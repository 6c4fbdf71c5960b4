#pragma once
// Shared test helpers: a scripted host and small pictures.

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/fast_dib.h"
#include "document/host.h"
#include "io/gif_transparency_model.h"
#include "io/jpeg_quality_model.h"
#include "io/print_layout.h"
#include "gradients/multi_gradient_model.h"

// Records everything the engine tells the user and answers from queues.
// An empty queue answers "No" / "Cancel".
class ScriptedHost : public Host {
public:
    void SetBusy(bool busy) override { busyCalls.push_back(busy); }
    void ShowPicture(const TFastDIB&) override { ++repaints; }
    void SetStatusText(int panel, std::string_view text) override {
        if (panel >= 0 && panel < 8) status[panel] = std::string(text);
    }
    void UndoAvailable(bool available) override { undoAvailable = available; }
    void Inform(std::string_view text) override { informs.emplace_back(text); }
    void ShowError(std::string_view text) override { errors.emplace_back(text); }
    bool Confirm(std::string_view text) override {
        confirms.emplace_back(text);
        return Pop(confirmAnswers, false);
    }
    std::optional<std::string> AskText(std::string_view, std::string_view prompt,
                                       std::string_view preset) override {
        prompts.emplace_back(std::string(prompt) + "|" + std::string(preset));
        return Pop(textAnswers, std::optional<std::string>{});
    }
    std::optional<TColor> ChooseColour(TColor initial) override {
        colourInitials.push_back(initial);
        return Pop(colourAnswers, std::optional<TColor>{});
    }
    bool ConfirmOkCancel(std::string_view text) override {
        okCancels.emplace_back(text);
        return Pop(okCancelAnswers, false);
    }
    // Each answer plays the user's actions on the model and returns true for
    // OK; an empty queue cancels.
    bool RunSizeDialog(SizerModel& model) override {
        ++sizeDialogShowings;
        auto answer = Pop(sizeDialogAnswers, std::function<bool(SizerModel&)>{});
        return answer ? answer(model) : false;
    }
    // Records "folder|filter|ext" of each text save dialog.
    std::optional<std::string> AskSaveTextFileName(std::string_view, std::string_view folder,
                                                   std::string_view filter,
                                                   std::string_view defaultExt) override {
        saveTextRequests.push_back(std::string(folder) + "|" + std::string(filter) + "|" +
                                   std::string(defaultExt));
        return Pop(saveTextAnswers, std::optional<std::string>{});
    }
    void LoggingChanged(bool logging) override { loggingChanges.push_back(logging); }

    // File dialogs: each showing records "caption|folder|filter" (and
    // "|defaultExtension" for saving) and takes the next answer.
    std::optional<std::string> AskOpenFileName(std::string_view caption, std::string_view folder,
                                               std::string_view filter) override {
        openDialogs.push_back(std::string(caption) + "|" + std::string(folder) + "|" + std::string(filter));
        return Pop(openAnswers, std::optional<std::string>{});
    }
    std::optional<std::string> AskSaveFileName(std::string_view caption, std::string_view folder,
                                               std::string_view filter,
                                               std::string_view defaultExtension) override {
        saveDialogs.push_back(std::string(caption) + "|" + std::string(folder) + "|" + std::string(filter) + "|" +
                              std::string(defaultExtension));
        return Pop(saveAnswers, std::optional<std::string>{});
    }
    // The clipboard is `clipboard`: empty when it holds no picture.
    bool ClipboardHasPicture() override { return clipboard.has_value(); }
    bool ClipboardPicture(TFastDIB& picture) override {
        if (!clipboard) return false;
        picture = *clipboard;
        return true;
    }
    void SetClipboardPicture(const TFastDIB& picture) override {
        clipboard = picture;
        ++clipboardSets;
    }
    void BufferChanged() override { ++bufferChanges; }
    bool RunGifDialog(GifTransparencyModel& model) override {
        ++gifDialogShowings;
        auto answer = Pop(gifDialogAnswers, std::function<bool(GifTransparencyModel&)>{});
        return answer ? answer(model) : false;
    }
    bool RunJpegDialog(JpegQualityModel& model) override {
        ++jpegDialogShowings;
        auto answer = Pop(jpegDialogAnswers, std::function<bool(JpegQualityModel&)>{});
        return answer ? answer(model) : false;
    }
    bool RunMultiGradientDialog(MultiGradientModel& model) override {
        ++multiGradientShowings;
        auto answer = Pop(multiGradientAnswers, std::function<bool(MultiGradientModel&)>{});
        return answer ? answer(model) : false;
    }

    // TfSelect answers its result code (an empty queue cancels: 2).
    int RunSelectDialog() override {
        ++selectDialogShowings;
        return Pop(selectAnswers, 2);
    }
    bool RunTransparentDialog(TransparentPasteModel& model) override {
        ++transparentDialogShowings;
        auto answer = Pop(transparentAnswers, std::function<bool(TransparentPasteModel&)>{});
        return answer ? answer(model) : false;
    }
    bool RunTextDialog(TextDialogModel& model) override {
        ++textDialogShowings;
        auto answer = Pop(textDialogAnswers, std::function<bool(TextDialogModel&)>{});
        return answer ? answer(model) : false;
    }
    // Progress of long commands: every report is kept; with stopAfter >= 0
    // the report after that many answers "stop".
    bool Progress(std::string_view command, int percent) override {
        progressReports.push_back(std::string(command) + " " + std::to_string(percent));
        return stopAfter < 0 || static_cast<int>(progressReports.size()) <= stopAfter;
    }
    void ProgressDone() override { ++progressDones; }
    std::vector<std::string> progressReports;
    int stopAfter = -1;
    int progressDones = 0;
    int selectDialogShowings = 0;
    std::deque<int> selectAnswers;
    int transparentDialogShowings = 0;
    std::deque<std::function<bool(TransparentPasteModel&)>> transparentAnswers;
    int textDialogShowings = 0;
    std::deque<std::function<bool(TextDialogModel&)>> textDialogAnswers;

    std::vector<std::string> openDialogs, saveDialogs;
    std::deque<std::optional<std::string>> openAnswers, saveAnswers;
    std::optional<TFastDIB> clipboard;
    int clipboardSets = 0;
    int bufferChanges = 0;
    int gifDialogShowings = 0;
    std::deque<std::function<bool(GifTransparencyModel&)>> gifDialogAnswers;
    int jpegDialogShowings = 0;
    std::deque<std::function<bool(JpegQualityModel&)>> jpegDialogAnswers;
    int multiGradientShowings = 0;
    std::deque<std::function<bool(MultiGradientModel&)>> multiGradientAnswers;

    // The print dialog: each answer plays the user's actions and returns
    // true for OK; an empty queue cancels.
    bool RunPrintDialog(PrintModel& model, const PixelSize& image) override {
        ++printDialogShowings;
        auto answer = Pop(printDialogAnswers, std::function<bool(PrintModel&, const PixelSize&)>{});
        return answer ? answer(model, image) : false;
    }
    // Printing is laid out on `printer` and recorded.
    bool PrintPicture(const TFastDIB& picture, const PrintRequest& request, std::string* error) override {
        const auto rect = PrintTargetRect(request, printer, {picture.Width(), picture.Height()}, error);
        if (!rect) return false;
        printed.push_back({request, *rect});
        return true;
    }
    // Each program run is recorded and answered from `programAnswers`
    // (exit status 0 or not, and its output); an empty queue fails.
    bool RunProgram(const std::string& program, const std::vector<std::string>& args,
                    std::string* output) override {
        programRuns.push_back({program, args});
        auto answer = Pop(programAnswers, std::pair<bool, std::string>{false, ""});
        if (output) *output = answer.second;
        return answer.first;
    }
    bool RunTextureDialog(TextureModel& model) override {
        ++textureDialogShowings;
        auto answer = Pop(textureDialogAnswers, std::function<bool(TextureModel&)>{});
        return answer ? answer(model) : false;
    }
    // Each answer plays the user's actions on the designer (and may press its
    // Paste button) and returns true for OK; an empty queue closes the
    // designer with its close box.
    using GradientDialogAnswer = std::function<bool(GradientDesigner&, const std::function<void()>& paste)>;
    bool RunGradientDialog(GradientDesigner& designer, const std::function<void()>& paste) override {
        ++gradientDialogShowings;
        auto answer = Pop(gradientDialogAnswers, GradientDialogAnswer{});
        return answer ? answer(designer, paste) : false;
    }
    void GradientReady(const TFastDIB& gradient, std::string_view hint) override {
        ++gradientReadyCalls;
        gradientReadySize = {gradient.Width(), gradient.Height()};
        gradientReadyHint = std::string(hint);
    }

    std::vector<bool> busyCalls;
    int repaints = 0;
    std::string status[8];
    bool undoAvailable = false;
    std::vector<std::string> informs, errors, confirms, prompts;
    std::deque<bool> confirmAnswers;
    std::deque<std::optional<std::string>> textAnswers;
    std::deque<std::optional<TColor>> colourAnswers;
    // The colour each colour dialog started from.
    std::vector<TColor> colourInitials;
    std::vector<std::string> okCancels;
    std::deque<bool> okCancelAnswers;
    int sizeDialogShowings = 0;
    std::deque<std::function<bool(SizerModel&)>> sizeDialogAnswers;
    std::vector<std::string> saveTextRequests;
    std::deque<std::optional<std::string>> saveTextAnswers;
    std::vector<bool> loggingChanges;
    int printDialogShowings = 0;
    std::deque<std::function<bool(PrintModel&, const PixelSize&)>> printDialogAnswers;
    PrinterMetrics printer{600, 600, 4800, 6600};
    struct Printed {
        PrintRequest request;
        PrintRect rect;
    };
    std::vector<Printed> printed;
    struct ProgramCall {
        std::string program;
        std::vector<std::string> args;
    };
    std::vector<ProgramCall> programRuns;
    std::deque<std::pair<bool, std::string>> programAnswers;
    int textureDialogShowings = 0;
    std::deque<std::function<bool(TextureModel&)>> textureDialogAnswers;
    int gradientDialogShowings = 0;
    std::deque<GradientDialogAnswer> gradientDialogAnswers;
    int gradientReadyCalls = 0;
    std::pair<int, int> gradientReadySize{0, 0};
    std::string gradientReadyHint;

private:
    template <class T>
    static T Pop(std::deque<T>& q, T fallback) {
        if (q.empty()) return fallback;
        T v = q.front();
        q.pop_front();
        return v;
    }
};

// A w x h picture whose pixel (x, y) is MakePixel(r0 + x, g0 + y, b0 + x + y),
// so every pixel is distinct in small pictures.
TFastDIB Gradient(int w, int h, int r0 = 10, int g0 = 20, int b0 = 30);
// Pixels that are no simple ramp in any channel, with dark and bright parts.
TFastDIB BusyPicture(int w, int h);
TFastDIB Flat(int w, int h, TPixel24 p);
// Same size and the same pixel bytes (row padding not compared).
bool SameImage(const TFastDIB& a, const TFastDIB& b);
// Pixel (x, y): column first, as pictures are usually described.
inline TPixel24 At(const TFastDIB& d, int x, int y) { return d.PixelAt(y, x); }
// A fresh temporary folder for one test (removed at exit).
std::string TempFolder();
std::string ReadFile(const std::string& path);
// Writes `bytes` as the whole file (a test's fixture).
void WriteFile(const std::string& path, const std::string& bytes);
