#pragma once
// A working session: the document and, beside it, the state each family of
// commands keeps from one command to the next (the dialogs' last values, the
// gradient designers, the current texture, the floating paste...).  The
// document itself knows nothing of the families; this layer wires them
// together, and the window and the command line each own one session.
//
// A session is a document, so every command that needs only the document
// takes the session as it is; a command that needs its family's state is
// handed that state by the layer here.

#include "core/colour.h"
#include "document/working_document.h"
#include "effects/convolution.h"
#include "effects/texture_model.h"
#include "gradients/gradient_designer.h"
#include "gradients/multi_gradient_model.h"
#include "io/file_commands.h"
#include "io/print_layout.h"
#include "io/sizer_model.h"
#include "tools/selection.h"

class Session : public WorkingDocument {
public:
    explicit Session(Host& host) : WorkingDocument(host) {}

    // The custom filter's texts (Design Your Own), kept between showings.
    FilterModel CustomFilter;
    // The colour dialog of Tint keeps the colour last chosen in it (black
    // until the first choice).
    TColor TintColour = RGBColour(0, 0, 0);
    // The image size dialog's state, kept between showings.
    SizerModel Sizer;
    // The print dialog's state, kept between showings.
    PrintModel Printing;
    // The open and save dialogs' folder, the JPEG quality, the saving
    // dialogs and where the wallpaper is written.
    FileState Files;
    // Map Texture's dialog: the current texture and where it came from.
    TextureModel Texture;
    // The gradient designer with the current gradient and the main window's
    // thumbnail state.
    GradientDesigner Gradient;
    // The multi-gradient designer's state, kept between showings.
    MultiGradientModel MultiGradient;
    // Paste As Selection's floating picture, and the transparent paste
    // dialog's settings with the colour it captured last.
    FloatingPaste Floating;
    TransparentPasteModel TransparentPaste;
};
