#include "effects/synthesize_commands.h"

#include <string>

#include "document/working_document.h"
#include "effects/geometry.h"
#include "effects/seam_meter.h"
#include "effects/texture_synthesis.h"
#include "io/sizer_model.h"

bool SynthesizeCommand(WorkingDocument& doc, SizerModel& sizer, std::optional<std::uint32_t> seedGiven,
                       SynthesizeRun* ran) {
    Host& host = doc.host();
    const int sw = doc.WorkImage.Width(), sh = doc.WorkImage.Height();
    if (const auto error = SynthesizeError(sw, sh, kSynthesizeMinTile, kSynthesizeMinTile)) {
        host.ShowError(*error);
        return false;
    }
    sizer.OnShow({doc.Display.Width(), doc.Display.Height()});
    if (!host.RunSizeDialog(sizer)) return false;
    const PixelSize size = sizer.Result();
    auto error = NewSizeError(size.width, size.height);
    if (!error) error = SynthesizeError(sw, sh, size.width, size.height);
    if (error) {
        host.ShowError(*error);
        return false;
    }
    // The tile's memory before any work, so a shortage is told as such.
    TFastDIB tile;
    if (!tile.TryAllocate(size.width, size.height)) {
        host.ShowError("Synthesize: there is not enough memory for a " + std::to_string(size.width) + " x " +
                       std::to_string(size.height) + " tile. The picture is unchanged.");
        return false;
    }
    const std::uint32_t seed = seedGiven.value_or(doc.Random.Seed());
    const bool done = SynthesizeTexture(doc.WorkImage, size.width, size.height, seed, tile,
                                        [&](int percent) { return host.Progress(kSynthesizeProgress, percent); });
    host.ProgressDone();
    if (!done) return false;
    doc.BeginChange();
    doc.WorkImage = std::move(tile);
    if (ran) *ran = {size.width, size.height, seed};
    doc.EndChange();
    host.SetStatusText(4, "Synthesize: seam " + SeamScoreText(MeasureSeam(doc.WorkImage).total));
    return true;
}
