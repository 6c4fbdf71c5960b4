#include "effects/blur_commands.h"

#include <string>

#include "document/working_document.h"
#include "effects/blur.h"
#include "effects/effect_numbers.h"

namespace {

const char kOutOfMemory[] = "There is not enough memory for this picture.";

bool StretchBlurWith(WorkingDocument& doc, const TFastDIB* buffer, std::int32_t dy, std::int32_t dx) {
    // No shift: no cycle at all, not even the snapshot.
    if (dx == 0 && dy == 0) return true;
    if (buffer && buffer->Empty()) {
        doc.host().ShowError("StretchBlur with Buffer: the buffer holds no picture.");
        return false;
    }
    // On a copy, so a stop leaves the picture, the undo ring and the log as
    // they were.
    const char* name = buffer ? "StretchBlur with Buffer" : "StretchBlur with Self";
    TFastDIB trial = doc.WorkImage;
    const bool done = StretchBlur(trial, doc.PreviewImage, buffer, dy, dx, doc.Params.SBlurReps,
                                  [&](int percent) { return doc.host().Progress(name, percent); });
    doc.host().ProgressDone();
    if (!done) return false;
    doc.BeginChange();
    doc.WorkImage = std::move(trial);
    doc.EndChange();
    return true;
}

bool WaterWith(WorkingDocument& doc, const TFastDIB& map, std::int32_t a, std::int32_t b) {
    if (Refused(doc, WaterMapError(map, doc.WorkImage.Width(), doc.WorkImage.Height()))) return false;
    doc.BeginChange();
    // Water reads its map before the picture changes, so Self needs no copy.
    const bool done = Water(doc.WorkImage, map, a, b);
    doc.EndChange();
    if (!done) doc.host().ShowError(kOutOfMemory);
    return done;
}

}  // namespace

bool GaussianBlurRoutine(WorkingDocument& doc) {
    const std::int32_t r = doc.Params.EffectVals[kEffectGaussianBlur];
    if (Refused(doc, GaussianBlurError(r))) return false;
    // The frame is had before the snapshot, so a shortage changes nothing.
    const int F = GaussFrameWidth(r);
    if (!doc.PreviewImage.Allocate(doc.WorkImage.Width() + 2 * F, doc.WorkImage.Height() + 2 * F)) {
        doc.host().ShowError(kOutOfMemory);
        return false;
    }
    doc.BeginChange();
    GaussianBlur(doc.WorkImage, doc.PreviewImage, r);
    doc.EndChange();
    return true;
}

bool SplitBlurRoutine(WorkingDocument& doc) {
    doc.BeginChange();
    SplitBlur(doc.WorkImage, doc.Params.EffectVals[kEffectSplitBlur]);
    doc.EndChange();
    return true;
}

bool SplitGaussRoutine(WorkingDocument& doc) {
    // On a copy, so a stop changes nothing (as StretchBlur).
    TFastDIB trial = doc.WorkImage;
    const bool done = SplitGauss(trial, doc.Params.EffectVals[kEffectSplitGauss],
                                 [&](int percent) { return doc.host().Progress("Split Gauss", percent); });
    doc.host().ProgressDone();
    if (!done) return false;
    doc.BeginChange();
    doc.WorkImage = std::move(trial);
    doc.EndChange();
    return true;
}

bool StretchBlurBufferRoutine(WorkingDocument& doc) {
    return StretchBlurWith(doc, &doc.BufferImage, doc.Params.UDSBlurBuf,
                           doc.Params.EffectVals[kEffectStretchBlurWithBuffer]);
}

bool StretchBlurSelfRoutine(WorkingDocument& doc) {
    return StretchBlurWith(doc, nullptr, doc.Params.UDSBlurSelf, doc.Params.EffectVals[kEffectStretchBlurWithSelf]);
}

bool WaterBufferRoutine(WorkingDocument& doc) {
    return WaterWith(doc, doc.BufferImage, doc.Params.UDWatBuf, doc.Params.EffectVals[kEffectWaterWithBuffer]);
}

bool WaterSelfRoutine(WorkingDocument& doc) {
    return WaterWith(doc, doc.WorkImage, doc.Params.UDWatSelf, doc.Params.EffectVals[kEffectWaterWithSelf]);
}
