#include "effects/filter_commands.h"

#include <string>

#include "document/working_document.h"
#include "effects/convolution.h"

bool FixedFilterCommand(WorkingDocument& doc, const Kernel3x3& kernel) {
    doc.BeginChange();
    const bool done = Convolve3x3(doc.WorkImage, kernel);
    doc.EndChange();
    return done;
}

bool ClassicEmbossCommand(WorkingDocument& doc, std::int32_t lightness) {
    doc.BeginChange();
    ClassicEmboss(doc.WorkImage, doc.PreviewImage, lightness);
    doc.EndChange();
    return true;
}

bool DesignYourOwnCommand(WorkingDocument& doc, FilterModel& filter) {
    if (!doc.host().RunFilterDialog(filter)) return false;
    std::string error;
    const auto kernel = filter.ToKernel(&error);
    if (!kernel) {
        doc.host().ShowError(error);
        return false;
    }
    doc.BeginChange();
    const bool done = Convolve3x3(doc.WorkImage, *kernel);
    doc.EndChange();
    return done;
}
