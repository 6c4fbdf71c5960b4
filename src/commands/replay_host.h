#pragma once
// The replay's host: the dialogs a replayed command shows are answered from
// the line being replayed, the clipboard is the replay's own, and messages
// go to the host outside (the command line's, or the window's quiet one).
// The effects' own lines (the custom filter, the resizes) put their answers
// here, as the command rows' replay routines do.

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "core/colour.h"
#include "core/fast_dib.h"
#include "document/host.h"
#include "log/gradient_log_texts.h"

class GradientDesigner;

// An error message marks the current step failed.
class ReplayHost : public Host {
public:
    explicit ReplayHost(Host& outer) : outer_(outer) {}

    void Inform(std::string_view text) override { outer_.Inform(text); }
    void ShowError(std::string_view text) override;
    bool Confirm(std::string_view text) override { return outer_.Confirm(text); }
    bool ConfirmOkCancel(std::string_view text) override { return outer_.ConfirmOkCancel(text); }
    std::optional<TColor> ChooseColour(TColor initial) override;
    bool RunFilterDialog(FilterModel& model) override;
    bool RunSizeDialog(SizerModel& model) override;
    bool RunTextureDialog(TextureModel& model) override;
    bool RunGradientDialog(GradientDesigner& designer, const std::function<void()>& paste) override;
    bool RunMultiGradientDialog(MultiGradientModel& model) override;
    int RunSelectDialog() override { return selectResult; }
    bool RunTextDialog(TextDialogModel& model) override;
    std::optional<std::string> AskOpenFileName(std::string_view, std::string_view, std::string_view) override {
        return std::exchange(fileName, std::nullopt);
    }
    bool ClipboardHasPicture() override { return clipboard.has_value(); }
    bool ClipboardPicture(TFastDIB& picture) override;
    void SetClipboardPicture(const TFastDIB& picture) override { clipboard = picture; }

    // The answers of the line being replayed; cleared after each line.
    std::optional<TColor> colour;
    std::optional<std::array<std::string, 10>> kernel;
    std::optional<std::pair<int, int>> size;
    std::optional<std::string> textureSource;
    std::optional<GradientLogTexts> gradient;
    std::function<bool(MultiGradientModel&)> multiGradient;
    int selectResult = 2;
    std::function<void(TextDialogModel&)> text;
    std::optional<std::string> fileName;
    void ClearAnswers();

    std::optional<TFastDIB> clipboard;
    // An error was shown since the last call.
    bool TakeFailure() { return std::exchange(failed_, false); }

private:
    Host& outer_;
    bool failed_ = false;
};

// Sets the designer as a line records it: each field as typed (and the
// size too when `sizes`).  False, with the message shown, when a field is
// refused.
bool SetDesigner(GradientDesigner& designer, const GradientLogTexts& g, bool sizes, Host& host);
