#include "gradients/generator_commands.h"

#include <utility>

#include "document/working_document.h"
#include "gradients/generators.h"
#include "gradients/multi_gradient_model.h"

bool ColorWheelCommand(WorkingDocument& doc) {
    doc.BeginChange();
    TFastDIB wheel;
    PaintColorWheel(wheel);
    CopySurface(wheel, doc.WorkImage);
    wheel.Allocate(0, 0);
    doc.EndChange();
    return true;
}

bool MultiGradientCommand(WorkingDocument& doc, MultiGradientModel& model) {
    // The lambda holds doc by reference, which is fine because the dialog is called before this
    // function returns.
    return MultiGradientCommand(doc, model,
                                [&doc](MultiGradientModel& m) { return doc.host().RunMultiGradientDialog(m); });
}

bool MultiGradientCommand(WorkingDocument& doc, MultiGradientModel& model,
                          const std::function<bool(MultiGradientModel&)>& dialog) {
    model.OnShow(doc.WorkImage.Width(), doc.WorkImage.Height());
    if (!dialog(model)) return false;
    // The dialog checks its fields before OK; check again for any other
    // answerer, before anything changes.
    if (const auto refused = model.CheckFields()) {
        doc.host().ShowError(*refused);
        return false;
    }
    TFastDIB picture;
    if (!picture.Allocate(model.PreviewWidth(), model.PreviewHeight())) {
        doc.host().ShowError("Not enough memory for a " + std::to_string(model.PreviewWidth()) + " x " +
                             std::to_string(model.PreviewHeight()) + " picture.");
        return false;
    }
    doc.PushSnapshot();
    PaintMultiGradient(picture, model.Stops());
    doc.WorkImage = std::move(picture);
    // Also shows "Width: " and "Height: " in status panels 0 and 1.
    doc.RefreshDisplay(doc.WorkImage);
    return true;
}

bool RainbowCommand(WorkingDocument& doc) {
    doc.PushSnapshot();
    PaintRainbow(doc.WorkImage);
    doc.RefreshDisplay(doc.WorkImage);
    return true;
}
