#include "cli/cli_host.h"

#include <ostream>

#include "effects/convolution.h"
#include "effects/texture_model.h"
#include "io/sizer_model.h"

namespace {
// Engine texts break lines with CR; a terminal wants LF.
std::string Lines(std::string_view text) {
    std::string s(text);
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\r') {
            if (i + 1 < s.size() && s[i + 1] == '\n') s.erase(i, 1);
            else s[i] = '\n';
        }
    }
    return s;
}
}  // namespace

void CliHost::Inform(std::string_view text) { err_ << Lines(text) << '\n'; }

void CliHost::ShowError(std::string_view text) {
    err_ << Lines(text) << '\n';
    failed_ = true;
}

bool CliHost::Confirm(std::string_view text) {
    const bool yes = answers_.yes.value_or(true);
    if (!yes) err_ << Lines(text) << " -- answered No (--no)\n";
    return yes;
}

bool CliHost::ConfirmOkCancel(std::string_view text) { return Confirm(text); }

std::optional<TColor> CliHost::ChooseColour(TColor) {
    if (!answers_.colour) {
        err_ << "This command asks for a colour: give it with --colour RRGGBB.\n";
        failed_ = true;
    }
    return answers_.colour;
}

bool CliHost::RunFilterDialog(FilterModel& model) {
    // The dialog shows the stored texts; --kernel types new ones.
    if (answers_.kernel) model.texts = *answers_.kernel;
    return true;
}

bool CliHost::RunSizeDialog(SizerModel& model) {
    if (!answers_.size) {
        err_ << "This command asks for a size: give it with --size WxH.\n";
        failed_ = true;
        return false;
    }
    model.SetCustomResult({answers_.size->first, answers_.size->second});
    return true;
}

bool CliHost::RunTextureDialog(TextureModel& model) {
    // --no answers Cancel, as in the window: nothing changes.
    if (answers_.yes == false) {
        err_ << "The texture dialog -- answered Cancel (--no)\n";
        return false;
    }
    // Without --texture the dialog is closed with OK on the current texture.
    if (!answers_.texture) return true;
    std::string error;
    if (ApplyTextureChoice(model, *answers_.texture, &error)) return true;
    ShowError(error);
    return false;
}

bool CliHost::RunGradientDialog(GradientDesigner&, const std::function<void()>&) {
    // The designer shows the settings --gradient gave it; OK.
    return true;
}
