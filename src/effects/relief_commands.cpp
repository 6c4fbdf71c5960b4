#include "effects/relief_commands.h"

#include "document/working_document.h"
#include "effects/relief.h"

bool ButtonizeRoutine(WorkingDocument& doc, std::int32_t edge) {
    if (Refused(doc, ButtonizeError(edge, doc.WorkImage.Width(), doc.WorkImage.Height()))) return false;
    doc.BeginChange();
    Buttonize(doc.WorkImage, doc.PenColor, doc.BrushColor, edge);
    doc.EndChange();
    return true;
}

bool SuperNovaRoutine(WorkingDocument& doc, std::int32_t radius, std::int32_t spokes, std::int32_t hue, std::int32_t x,
                      std::int32_t y) {
    if (Refused(doc, SuperNovaError(radius, spokes))) return false;
    doc.BeginChange();
    CopySurface(doc.WorkImage, doc.PreviewImage);
    const TColor pen = doc.PenColor;
    SuperNova(doc.WorkImage, doc.PreviewImage, RedOf(pen), GreenOf(pen), BlueOf(pen), spokes, hue, radius, x, y,
              doc.Random);
    CopySurface(doc.PreviewImage, doc.WorkImage);
    doc.EndChange();
    return true;
}

bool HeightMapRoutine(WorkingDocument& doc, std::int32_t azimuth, std::int32_t elevation, std::int32_t depth,
                      bool bumpMap) {
    if (Refused(doc, HeightMapError(depth))) return false;
    doc.BeginChange();
    CopySurface(doc.WorkImage, doc.PreviewImage);
    HeightMap(doc.WorkImage, doc.PreviewImage, depth, !bumpMap, elevation, azimuth);
    doc.EndChange();
    return true;
}

bool TraceRoutine(WorkingDocument& doc, std::int32_t intensity, bool usePen) {
    // Apply has just stored the pen colour as TrColVal; the menu command
    // uses the current pen colour, so both paint with the pen.
    const TColor colour = usePen ? doc.PenColor : RGBColour(0, 0, 0);
    doc.BeginChange();
    // The comparisons run on a copy of their own inside Trace, so the
    // picture itself can take the paint.
    Trace(doc.WorkImage, intensity, colour);
    doc.EndChange();
    return true;
}
