#include "effects/quilt_seamless_commands.h"

#include <string>

#include "document/working_document.h"
#include "effects/quilt_seamless.h"
#include "effects/seam_meter.h"

bool QuiltSeamlessCommand(WorkingDocument& doc, std::optional<int> band, std::optional<std::uint32_t> seedGiven,
                          QuiltSeamlessRun* ran) {
    const std::uint32_t seed = seedGiven.value_or(doc.Random.Seed());
    const int width = doc.WorkImage.Width(), height = doc.WorkImage.Height();
    const int n = band.value_or(DefaultQuiltBand(width, height));
    if (const auto error = QuiltSeamlessError(width, height, n)) {
        doc.host().ShowError(*error);
        return false;
    }
    const double before = MeasureSeam(doc.WorkImage).total;
    TFastDIB result = doc.WorkImage;
    Host& host = doc.host();
    const bool done =
        QuiltSeamless(result, n, seed, [&](int percent) { return host.Progress(kQuiltSeamlessProgress, percent); });
    host.ProgressDone();
    if (!done) return false;
    doc.BeginChange();
    CopySurface(result, doc.WorkImage);
    if (ran) *ran = {n, seed};
    doc.EndChange();
    host.SetStatusText(
        4, "Quilt Seamless: seam " + SeamScoreText(before) + " -> " + SeamScoreText(MeasureSeam(doc.WorkImage).total));
    return true;
}
