#pragma once
// The command line's host: answers the engine's questions from the options
// and reports messages on standard error.

#include <iosfwd>
#include <optional>
#include <string>

#include "document/host.h"

struct CliAnswers {
    std::optional<bool> yes;                            // --yes / --no
    std::optional<TColor> colour;                       // --colour
    std::optional<std::array<std::string, 10>> kernel;  // --kernel
    std::optional<std::pair<int, int>> size;            // --size WxH
    std::optional<std::string> texture;                 // --texture FILE|buffer
};

class CliHost : public Host {
public:
    CliHost(const CliAnswers& answers, std::ostream& err) : answers_(answers), err_(err) {}

    void Inform(std::string_view text) override;
    void ShowError(std::string_view text) override;
    bool Confirm(std::string_view text) override;
    bool ConfirmOkCancel(std::string_view text) override;
    std::optional<TColor> ChooseColour(TColor initial) override;
    bool RunFilterDialog(FilterModel& model) override;
    bool RunSizeDialog(SizerModel& model) override;
    bool RunTextureDialog(TextureModel& model) override;
    bool RunGradientDialog(GradientDesigner& designer, const std::function<void()>& paste) override;

    // Errors and declined questions since the last call (a command failed).
    bool TakeFailure() {
        const bool f = failed_;
        failed_ = false;
        return f;
    }

private:
    const CliAnswers& answers_;
    std::ostream& err_;
    bool failed_ = false;
};
