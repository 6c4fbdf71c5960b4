#include "commands/replay_host.h"

#include "effects/convolution.h"
#include "effects/texture_model.h"
#include "gradients/gradient_designer.h"
#include "io/sizer_model.h"

void ReplayHost::ShowError(std::string_view text) {
    failed_ = true;
    outer_.ShowError(text);
}

void ReplayHost::ClearAnswers() {
    colour.reset();
    kernel.reset();
    size.reset();
    textureSource.reset();
    gradient.reset();
    multiGradient = nullptr;
    selectResult = 2;
    text = nullptr;
    fileName.reset();
}

std::optional<TColor> ReplayHost::ChooseColour(TColor initial) {
    if (colour) return colour;
    return outer_.ChooseColour(initial);
}

bool ReplayHost::RunFilterDialog(FilterModel& model) {
    if (!kernel) return outer_.RunFilterDialog(model);
    model.texts = *kernel;
    return true;
}

bool ReplayHost::RunSizeDialog(SizerModel& model) {
    if (!size) return outer_.RunSizeDialog(model);
    model.SetCustomResult({size->first, size->second});
    return true;
}

bool ReplayHost::RunTextureDialog(TextureModel& model) {
    if (!textureSource) return outer_.RunTextureDialog(model);
    const std::string& source = *textureSource;
    if (source == "Use Current Texture") return true;
    if (source == "Use Buffer") {
        if (model.UseBuffer()) return true;
        ShowError("The texture came from the buffer, which holds no picture.");
        return false;
    }
    std::string error;
    if (model.LoadFile(source.substr(9), &error)) return true;
    ShowError(error);
    return false;
}

bool ReplayHost::RunGradientDialog(GradientDesigner& designer, const std::function<void()>& paste) {
    if (!gradient) return outer_.RunGradientDialog(designer, paste);
    return SetDesigner(designer, *gradient, true, *this);
}

bool ReplayHost::RunMultiGradientDialog(MultiGradientModel& model) {
    if (!multiGradient) return outer_.RunMultiGradientDialog(model);
    return multiGradient(model);
}

bool ReplayHost::RunTextDialog(TextDialogModel& model) {
    if (!text) return outer_.RunTextDialog(model);
    text(model);
    return true;
}

bool ReplayHost::ClipboardPicture(TFastDIB& picture) {
    if (!clipboard) return false;
    picture = *clipboard;
    return true;
}

// Sets the designer as the line records it: each field as typed.
bool SetDesigner(GradientDesigner& designer, const GradientLogTexts& g, bool sizes, Host& host) {
    std::string error;
    if (sizes && (!designer.EditWide(g.width, &error) || !designer.EditHigh(g.height, &error))) {
        host.ShowError(error);
        return false;
    }
    int style = -1;
    for (std::size_t i = 0; i < kGradientStyleItems.size(); ++i)
        if (kGradientStyleItems[i].text == g.style) style = static_cast<int>(i);
    if (style < 0) {
        host.ShowError("\"" + g.style + "\" is not a style of the gradient designer.");
        return false;
    }
    designer.SelectStyle(style);
    designer.SetBeginColor(g.beginColour);
    designer.SetEndColor(g.endColour);
    if (!designer.EditAngle(g.angle, &error)) {
        host.ShowError(error);
        return false;
    }
    return true;
}
