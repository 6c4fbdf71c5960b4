#include "effects/make_seamless_commands.h"

#include "document/working_document.h"
#include "effects/make_seamless.h"
#include "effects/seam_meter.h"

std::string MakeSeamlessStatusText(double seamBefore, double seamAfter) {
    return "Make Seamless: seam " + SeamScoreText(seamBefore) + " -> " + SeamScoreText(seamAfter);
}

std::string MakeSeamlessMemoryMessage(int width, int height) {
    return "Make Seamless: there is not enough memory for the transforms of a " + std::to_string(width) + " x " +
           std::to_string(height) + " picture. The picture is unchanged.";
}

bool MakeSeamlessCommand(WorkingDocument& doc) {
    const int width = doc.WorkImage.Width(), height = doc.WorkImage.Height();
    MakeSeamlessWorkspace workspace;
    if (doc.WorkImage.Empty() || !workspace.Prepare(width, height)) {
        doc.host().ShowError(MakeSeamlessMemoryMessage(width, height));
        return false;
    }
    const double before = MeasureSeam(doc.WorkImage).total;
    doc.BeginChange();
    workspace.Apply(doc.WorkImage);
    doc.EndChange();
    // The idle panel shows what the command did to the seam.
    doc.host().SetStatusText(4, MakeSeamlessStatusText(before, MeasureSeam(doc.WorkImage).total));
    return true;
}
