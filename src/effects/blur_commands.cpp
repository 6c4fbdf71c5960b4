#include "effects/blur_commands.h"

#include <string>

#include "document/working_document.h"
#include "effects/blur.h"

namespace {

const char kOutOfMemory[] = "There is not enough memory for this picture.";

bool StretchBlurWith(WorkingDocument& doc, const TFastDIB* buffer, std::int32_t dy, std::int32_t dx,
                     std::int32_t repetitions) {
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
    const bool done = StretchBlur(trial, doc.PreviewImage, buffer, dy, dx, repetitions,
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

bool GaussianBlurRoutine(WorkingDocument& doc, std::int32_t radius) {
    const std::int32_t r = radius;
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

bool SplitBlurRoutine(WorkingDocument& doc, std::int32_t amount) {
    doc.BeginChange();
    SplitBlur(doc.WorkImage, amount);
    doc.EndChange();
    return true;
}

bool SplitGaussRoutine(WorkingDocument& doc, std::int32_t amount) {
    // On a copy, so a stop changes nothing (as StretchBlur).
    TFastDIB trial = doc.WorkImage;
    const bool done =
        SplitGauss(trial, amount, [&](int percent) { return doc.host().Progress("Split Gauss", percent); });
    doc.host().ProgressDone();
    if (!done) return false;
    doc.BeginChange();
    doc.WorkImage = std::move(trial);
    doc.EndChange();
    return true;
}

bool StretchBlurBufferRoutine(WorkingDocument& doc, std::int32_t leftRight, std::int32_t upDown,
                              std::int32_t repetitions) {
    return StretchBlurWith(doc, &doc.BufferImage, upDown, leftRight, repetitions);
}

bool StretchBlurSelfRoutine(WorkingDocument& doc, std::int32_t leftRight, std::int32_t upDown,
                            std::int32_t repetitions) {
    return StretchBlurWith(doc, nullptr, upDown, leftRight, repetitions);
}

bool WaterBufferRoutine(WorkingDocument& doc, std::int32_t leftRight, std::int32_t upDown) {
    return WaterWith(doc, doc.BufferImage, upDown, leftRight);
}

bool WaterSelfRoutine(WorkingDocument& doc, std::int32_t leftRight, std::int32_t upDown) {
    return WaterWith(doc, doc.WorkImage, upDown, leftRight);
}
