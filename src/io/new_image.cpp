#include "io/new_image.h"

#include "core/colour.h"
#include "document/working_document.h"

void NewImage(WorkingDocument& doc) {
    doc.PushSnapshot();
    doc.WorkImage.Fill(PixelOf(doc.BrushColor));
    doc.RefreshDisplay(doc.WorkImage);
}
