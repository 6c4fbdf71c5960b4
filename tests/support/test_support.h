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
TFastDIB Flat(int w, int h, TPixel24 p);
// A fresh temporary folder for one test (removed at exit).
std::string TempFolder();
std::string ReadFile(const std::string& path);
