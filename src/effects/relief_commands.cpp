#include "effects/relief_commands.h"

#include "document/working_document.h"
#include "effects/relief.h"
#include "effects/effect_numbers.h"

bool ButtonizeRoutine(WorkingDocument& doc) {
    const std::int32_t edge = doc.Params.EffectVals[kEffectButtonize];
    if (Refused(doc, ButtonizeError(edge, doc.WorkImage.Width(), doc.WorkImage.Height()))) return false;
    doc.BeginChange();
    Buttonize(doc.WorkImage, doc.PenColor, doc.BrushColor, edge);
    doc.EndChange();
    return true;
}

bool SuperNovaRoutine(WorkingDocument& doc) {
    const EffectStore& p = doc.Params;
    const std::int32_t radius = p.EffectVals[kEffectSuperNova];
    if (Refused(doc, SuperNovaError(radius, p.NovaSpok))) return false;
    doc.BeginChange();
    CopySurface(doc.WorkImage, doc.PreviewImage);
    const TColor pen = doc.PenColor;
    SuperNova(doc.WorkImage, doc.PreviewImage, RedOf(pen), GreenOf(pen), BlueOf(pen), p.NovaSpok, p.NovaHue, radius,
              p.NovaX, p.NovaY, doc.Random);
    CopySurface(doc.PreviewImage, doc.WorkImage);
    doc.EndChange();
    return true;
}

bool HeightMapRoutine(WorkingDocument& doc) {
    const EffectStore& p = doc.Params;
    if (Refused(doc, HeightMapError(p.HytDp))) return false;
    doc.BeginChange();
    CopySurface(doc.WorkImage, doc.PreviewImage);
    HeightMap(doc.WorkImage, doc.PreviewImage, p.HytDp, !p.HytBm, p.HytEl, p.EffectVals[kEffectHeightMap]);
    doc.EndChange();
    return true;
}

bool TraceRoutine(WorkingDocument& doc) {
    const EffectStore& p = doc.Params;
    // Apply has just stored the pen colour as TrColVal; the menu command
    // uses the current pen colour, so both paint with the pen.
    const TColor colour = p.TrUseVal ? doc.PenColor : RGBColour(0, 0, 0);
    doc.BeginChange();
    // The comparisons run on a copy of their own inside Trace, so the
    // picture itself can take the paint.
    Trace(doc.WorkImage, p.EffectVals[kEffectTrace], colour);
    doc.EndChange();
    return true;
}
