#include "effects/geometry_commands.h"

#include <string>
#include <utility>

#include "document/working_document.h"
#include "effects/geometry.h"
#include "io/sizer_model.h"

namespace {

const char* const kNoMemory = "There is not enough memory for a picture of that size.";

// Shows the size dialog for the picture as displayed; the size on OK.
std::optional<PixelSize> AskNewSize(WorkingDocument& doc, SizerModel& sizer) {
    // The dialog is given Display's size, while the resizes themselves read WorkImage.
    sizer.OnShow({doc.Display.Width(), doc.Display.Height()});
    if (!doc.host().RunSizeDialog(sizer)) return std::nullopt;
    const PixelSize size = sizer.Result();
    if (const auto error = NewSizeError(size.width, size.height)) {
        doc.host().ShowError(*error);
        return std::nullopt;
    }
    return size;
}

}  // namespace

bool ReSizeFastRoutine(WorkingDocument& doc, SizerModel& sizer) {
    const auto size = AskNewSize(doc, sizer);
    if (!size) return false;
    // The target is had before the snapshot, so a failure changes nothing.
    if (!doc.PreviewImage.Allocate(size->width, size->height)) {
        doc.host().ShowError(kNoMemory);
        return false;
    }
    doc.PushSnapshot();
    NearestResizeTo(doc.WorkImage, doc.PreviewImage, size->width, size->height);
    CopySurface(doc.PreviewImage, doc.WorkImage);
    doc.RefreshDisplay(doc.WorkImage);
    return true;
}

bool ReSizeSmoothRoutine(WorkingDocument& doc, SizerModel& sizer) {
    if (const auto error = SmoothResizeError(doc.WorkImage.Width(), doc.WorkImage.Height())) {
        doc.host().ShowError(*error);
        return false;
    }
    const auto size = AskNewSize(doc, sizer);
    if (!size) return false;
    TFastDIB target;
    if (!target.Allocate(size->width, size->height)) {
        doc.host().ShowError(kNoMemory);
        return false;
    }
    doc.BeginChange();
    if (size->width != doc.WorkImage.Width() || size->height != doc.WorkImage.Height()) {
        SmoothResizeTo(doc.WorkImage, target, size->width, size->height, false);
        doc.WorkImage = std::move(target);
    }
    doc.EndChange();
    return true;
}

bool Rotate90Routine(WorkingDocument& doc) {
    if (!RotateQuarter(doc.WorkImage, doc.PreviewImage)) {
        doc.host().ShowError(kNoMemory);
        return false;
    }
    doc.BeginChange();
    // The turned picture takes the work image's place; the scratch keeps
    // the picture's size.
    std::swap(doc.WorkImage, doc.PreviewImage);
    doc.PreviewImage.Allocate(doc.WorkImage.Width(), doc.WorkImage.Height());
    doc.EndChange();
    return true;
}

bool MirrorLRRoutine(WorkingDocument& doc) {
    doc.PushSnapshot();
    ReverseColumns(doc.WorkImage);
    doc.RefreshDisplay(doc.WorkImage);
    return true;
}

bool MirrorUDRoutine(WorkingDocument& doc) {
    doc.PushSnapshot();
    MirrorRows(doc.WorkImage);
    doc.RefreshDisplay(doc.WorkImage);
    return true;
}

bool RotateAngleRoutine(WorkingDocument& doc, std::int32_t angle) {
    const int W = doc.WorkImage.Width(), H = doc.WorkImage.Height();
    if (!doc.PreviewImage.Allocate(W, H)) {
        doc.host().ShowError(kNoMemory);
        return false;
    }
    doc.PushSnapshot();
    RotateFixed(doc.WorkImage, doc.PreviewImage, W / 2, H / 2, angle);
    CopySurface(doc.PreviewImage, doc.WorkImage);
    doc.RefreshDisplay(doc.WorkImage);
    return true;
}
