#include "effects/filter_commands.h"

#include <string>

#include "document/working_document.h"
#include "effects/convolution.h"

bool FixedFilterCommand(WorkingDocument& doc, int effectNumber) {
    const auto kernel = FixedKernel(effectNumber);
    if (!kernel) return false;
    doc.BeginChange();
    const bool done = Convolve3x3(doc.WorkImage, *kernel);
    doc.EndChange();
    return done;
}

bool ClassicEmbossCommand(WorkingDocument& doc) {
    doc.BeginChange();
    ClassicEmboss(doc.WorkImage, doc.PreviewImage, doc.Params.EffectVals[6]);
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
    if (!done) return false;
    doc.WriteLogLine(filter.LogLine());
    return true;
}
