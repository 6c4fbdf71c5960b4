#include "effects/texture_commands.h"

#include "core/number_format.h"

#include <utility>

#include "document/working_document.h"
#include "effects/texture_model.h"
#include "effects/geometry.h"
#include "effects/texture.h"
#include "effects/effect_numbers.h"

namespace {

const char* const kNoMemory = "There is not enough memory for a picture of that size.";


std::string SizeText(int w, int h) { return std::to_string(w) + " x " + std::to_string(h); }

}  // namespace

std::optional<std::string> MarbleTurbulenceError(int turbulence) {
    if (turbulence != 0) return std::nullopt;
    return RangeRefusalText("Marble", "Turbulence", "0", "any whole number but 0");
}

// Equal sizes pass first because they need no resampling: a 1 x 50 texture suits a 1 x 50 picture
// but is refused for a 2 x 50 one.
std::optional<std::string> TextureSizeError(int textureWidth, int textureHeight, int width, int height) {
    if (textureWidth == width && textureHeight == height) return std::nullopt;
    if (textureWidth >= 2 && textureHeight >= 2) return std::nullopt;
    // The end-point resampler divides by the texture's width - 1 and height - 1.
    return "Map Texture: a texture of " + SizeText(textureWidth, textureHeight) +
           " pixels cannot be resampled to the picture's " + SizeText(width, height) +
           " (Range: at least 2 x 2 pixels, or the picture's own size).";
}

bool MapTextureRoutine(WorkingDocument& doc, TextureModel& model, std::int32_t brightness) {
    model.BeginRun(doc.BufferFilled ? &doc.BufferImage : nullptr);
    if (!doc.host().RunTextureDialog(model)) return false;

    const int W = doc.WorkImage.Width(), H = doc.WorkImage.Height();
    const TFastDIB& texture = model.Texture();
    if (Refused(doc, TextureSizeError(texture.Width(), texture.Height(), W, H))) return false;
    // The texture at the picture's size is had before the snapshot, so a
    // failure changes nothing.
    TFastDIB sized;
    bool had = true;
    if (doc.WorkImage.Empty()) {
        // nothing to map
    } else if (texture.Width() != W || texture.Height() != H) {
        had = SmoothResizeTo(texture, sized, W, H, false);
    } else {
        CopySurface(texture, sized);
        had = sized.Width() == W && sized.Height() == H;
    }
    if (!had) {
        doc.host().ShowError(kNoMemory);
        return false;
    }
    const float factor = static_cast<float>(brightness / 10.0L);

    doc.BeginChange();
    const std::array<float, 256> table = MapTextureTable(factor);
    doc.PreviewImage = std::move(sized);
    MapTextureWith(doc.WorkImage, doc.PreviewImage, table);
    doc.EndChange();
    return true;
}

bool MarbleRoutine(WorkingDocument& doc, std::int32_t graininess, float scale, std::int32_t turbulence) {
    if (Refused(doc, MarbleTurbulenceError(turbulence))) return false;
    const int W = doc.WorkImage.Width(), H = doc.WorkImage.Height();
    PlasmaField fieldP, fieldQ;
    if (!fieldP.Resize(W, H) || !fieldQ.Resize(W, H) || !doc.PreviewImage.Allocate(W, H)) {
        doc.host().ShowError(kNoMemory);
        return false;
    }
    doc.BeginChange();
    CopySurface(doc.WorkImage, doc.PreviewImage);
    const MarbleTables tables = BuildMarbleTables(turbulence, scale);
    BuildPlasma(fieldP, graininess, W, H, doc.Random);
    BuildPlasma(fieldQ, graininess, W, H, doc.Random);
    MarbleFold(doc.WorkImage, doc.PreviewImage, fieldP, fieldQ, tables);
    doc.EndChange();
    return true;
}

bool PlasmaCloudRoutine(WorkingDocument& doc, std::int32_t graininess) {
    const int W = doc.WorkImage.Width(), H = doc.WorkImage.Height();
    PlasmaField field;
    if (!field.Resize(W, H)) {
        doc.host().ShowError(kNoMemory);
        return false;
    }
    doc.BeginChange();
    BuildPlasma(field, graininess, W, H, doc.Random);
    PaintPlasma(doc.WorkImage, field);
    doc.EndChange();
    return true;
}
