#include "effects/mosaic_commands.h"

#include "gradients/gradient_designer.h"

#include "document/working_document.h"
#include "effects/mosaic.h"

bool ConcentricRectsRoutine(WorkingDocument& doc, std::int32_t sizeDifference) {
    const std::int32_t s = sizeDifference;
    if (s <= 0) return true;  // no copies: nothing changes, no snapshot
    // On a copy, so a stop leaves the picture, the undo ring and the log as
    // they were.
    TFastDIB trial = doc.WorkImage;
    const int copies =
        ConcentricRects(trial, s, [&](int percent) { return doc.host().Progress("Concentric Rects", percent); });
    doc.host().ProgressDone();
    if (copies < 0) return false;
    doc.BeginChange();
    doc.WorkImage = std::move(trial);
    doc.EndChange();
    return true;
}

bool MosaicRoutine(WorkingDocument& doc, std::int32_t cell) {
    const std::int32_t n = cell;
    if (!MosaicSizeAccepted(n, doc.WorkImage.Width(), doc.WorkImage.Height())) return true;
    doc.BeginChange();
    CopySurface(doc.WorkImage, doc.PreviewImage);
    Mosaic(doc.WorkImage, doc.PreviewImage, n);
    doc.EndChange();
    return true;
}

bool CircleMosaicRoutine(WorkingDocument& doc, std::int32_t circle) {
    const std::int32_t n = circle;
    if (!MosaicSizeAccepted(n, doc.WorkImage.Width(), doc.WorkImage.Height())) return true;
    doc.BeginChange();
    CircleMosaic(doc.WorkImage, n);
    doc.EndChange();
    return true;
}

bool SprayRoutine(WorkingDocument& doc, std::int32_t scatter) {
    const std::int32_t amount = scatter;
    if (Refused(doc, SprayError(amount))) return false;
    doc.BeginChange();
    CopySurface(doc.WorkImage, doc.PreviewImage);
    ScatterPixels(doc.PreviewImage, doc.WorkImage, amount, doc.Random);
    doc.EndChange();
    return true;
}

bool CycloidMosaicRoutine(WorkingDocument& doc, std::int32_t cell) {
    const std::int32_t a = cell;
    if (Refused(doc, CycloidMosaicError(a))) return false;
    doc.BeginChange();
    CycloidMosaic(doc.WorkImage, a);
    doc.EndChange();
    return true;
}

bool GradientBarsRoutine(WorkingDocument& doc, const GradientDesigner& designer, std::int32_t bars) {
    const std::int32_t count = bars;
    if (Refused(doc, GradientBarsError(count))) return false;
    doc.BeginChange();
    GradientBars(doc.WorkImage, designer.hGrad.BeginColor(), designer.hGrad.EndColor(), count);
    doc.EndChange();
    return true;
}

namespace {

// Blends `second` into the work image as one apply cycle.  The scaled copy's
// memory is had before the snapshot, so a failure leaves no undo step.
bool RunMerge(WorkingDocument& doc, const TFastDIB& second, std::string_view effect, int percent) {
    if (!doc.PreviewImage.Allocate(doc.WorkImage.Width(), doc.WorkImage.Height())) {
        doc.host().ShowError(std::string(effect) + ": not enough memory for the scaled picture.");
        return false;
    }
    doc.BeginChange();
    // The result is not read: an empty second picture, or one that is PreviewImage itself, must be
    // ruled out by the callers, and the surface already has the size MergePicture asks for.
    MergePicture(doc.WorkImage, second, doc.PreviewImage, percent);
    doc.EndChange();
    return true;
}

}  // namespace

bool MergeGradientRoutine(WorkingDocument& doc, GradientDesigner& designer, std::int32_t percent) {
    const std::int32_t p = percent;
    if (Refused(doc, MergeError("Merge Gradient", "% of Gradient", p))) return false;
    const TFastDIB& gradient = CurrentGradient(designer);
    if (gradient.Empty()) {
        doc.host().ShowError("Merge Gradient: there is no gradient yet; design one first.");
        return false;
    }
    return RunMerge(doc, gradient, "Merge Gradient", p);
}

bool MergeBufferRoutine(WorkingDocument& doc, std::int32_t percent) {
    const std::int32_t p = percent;
    if (Refused(doc, MergeError("Merge Buffer", "% of Buffer", p))) return false;
    if (doc.BufferImage.Empty()) {
        doc.host().ShowError("Merge Buffer: the buffer holds no picture; copy one to the buffer first.");
        return false;
    }
    return RunMerge(doc, doc.BufferImage, "Merge Buffer", p);
}
