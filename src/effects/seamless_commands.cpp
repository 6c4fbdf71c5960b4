#include "effects/seamless_commands.h"

#include "core/picture_limits.h"

#include <string>
#include <utility>

#include "core/number_format.h"
#include "document/working_document.h"
#include "effects/seamless.h"
#include "effects/effect_numbers.h"

namespace {

// Shared by the commands that prepare their result on a second surface.
const char* const kNoMemory = "There is not enough memory for a picture of that size.";

std::string SizeText(const TFastDIB& image) {
    return std::to_string(image.Width()) + " x " + std::to_string(image.Height());
}

}  // namespace

bool VornSwizzleRoutine(WorkingDocument& doc, std::int32_t width) {
    // Written into a surface of its own, so a shortage of memory leaves no
    // snapshot behind.
    TFastDIB swizzled;
    if (doc.WorkImage.Empty() || !SwizzleInto(doc.WorkImage, swizzled, width)) {
        doc.host().ShowError(kNoMemory);
        return false;
    }
    doc.BeginChange();
    doc.WorkImage = std::move(swizzled);
    doc.EndChange();
    return true;
}

bool SeamlessEdgeRoutine(WorkingDocument& doc, std::int32_t width) {
    if (width < 1) {
        doc.host().ShowError("Seamless Edge: Width of Seam " + std::to_string(width) +
                             " cannot be used (Range: 1 or more).");
        return false;
    }
    doc.BeginChange();
    SeamlessEdge(doc.WorkImage, width);
    doc.EndChange();
    return true;
}

bool RotateSeamlessRoutine(WorkingDocument& doc) {
    // The picture is checked before the snapshot, so a refused picture is
    // not changed.
    if (const auto error = RotateSeamlessError(doc.WorkImage.Width(), doc.WorkImage.Height())) {
        doc.host().ShowError(*error);
        return false;
    }
    // Turned from the picture into a surface of its own, so a shortage of
    // memory changes nothing.
    TFastDIB turned;
    if (doc.WorkImage.Empty() || !RotateSeamlessInto(doc.WorkImage, turned)) {
        doc.host().ShowError(kNoMemory);
        return false;
    }
    doc.BeginChange();
    doc.WorkImage = std::move(turned);
    doc.EndChange();
    return true;
}

bool EdgeMergeCommand(WorkingDocument& doc, int divisor) {
    if (divisor != 16 && divisor != 8 && divisor != 4) {
        doc.host().ShowError("Edge Merge: 1/" + std::to_string(divisor) + " cannot be used (Range: 1/16, 1/8 or 1/4).");
        return false;
    }
    const TFastDIB& work = doc.WorkImage;
    if (work.Width() < divisor && work.Height() < divisor) {
        doc.host().ShowError("Edge Merge 1/" + std::to_string(divisor) + ": the picture (" + SizeText(work) +
                             ") is too small (Range: at least " + std::to_string(divisor) + " pixels wide or high).");
        return false;
    }
    doc.BeginChange();
    EdgeMerge(doc.WorkImage, divisor);
    doc.EndChange();
    return true;
}

bool FourWayFlipCommand(WorkingDocument& doc) {
    // Twice as wide and high: refused before any memory is taken when that
    // passes the picture limits.
    const std::string tooLarge = CheckScaledPictureSize(doc.WorkImage.Width(), doc.WorkImage.Height(), 2);
    if (!tooLarge.empty()) {
        doc.host().ShowError("4 Way Flip cannot be done: " + tooLarge);
        return false;
    }
    TFastDIB flipped;
    if (!flipped.Allocate(2 * doc.WorkImage.Width(), 2 * doc.WorkImage.Height())) {
        doc.host().ShowError(kNoMemory);
        return false;
    }
    doc.BeginChange();
    FourWayFlipInto(doc.WorkImage, flipped);
    doc.WorkImage = std::move(flipped);
    doc.EndChange();
    return true;
}

void ScrollStep(WorkingDocument& doc, ScrollDirection direction) {
    const std::int32_t a = doc.Params.EffectVals[kEffectScroll];
    // 64 bits, so the opposite of the smallest amount exists.
    const std::int64_t amount = a;
    switch (direction) {
        case ScrollDirection::Right:
        case ScrollDirection::Left: {
            const bool right = direction == ScrollDirection::Right;
            doc.BeginChange();
            ScrollColumns(doc.WorkImage, right ? amount : -amount);
            doc.EndChange();
            break;
        }
        case ScrollDirection::Down:
        case ScrollDirection::Up: {
            const bool down = direction == ScrollDirection::Down;
            doc.PushSnapshot();
            // Into the scratch of the picture's size, which then trades
            // places with it: no fresh memory for each step.
            WrapShiftInto(doc.WorkImage, doc.PreviewImage, 0, down ? -amount : amount);
            std::swap(doc.WorkImage, doc.PreviewImage);
            doc.RefreshDisplay(doc.WorkImage);
            break;
        }
    }
}
