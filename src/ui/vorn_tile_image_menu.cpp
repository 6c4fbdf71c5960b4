#include "ui/vorn_tile.h"

// The handlers of the Edit, Buffer, Image, Pen and View menus that only the
// window has: the floating paste, the tile preview, the seam map, Wrap
// Tools, the zoom, and the buffer's thumbnail and items.

#include <QAction>

#include "commands/dispatch.h"
#include "effects/effect_numbers.h"
#include "tools/selection.h"
#include "ui/floating_views.h"
#include "ui/panel_widgets.h"
#include "ui/tile_preview.h"
#include "ui/view_menu.h"

void TfVornTile::AddImageMenuHooks(Hooks& hooks) {
    hooks["AsSelection1"] = [this] { pasteOverlay_->AsSelection1Click(); };
    hooks["TestTiles1"] = [this] { TestTiles1Click(); };
    hooks["SeamMap1"] = [this] { UpdateSeamMap(); };
    hooks["WrapTools1"] = [this] { doc_->WrapTools = Action("WrapTools1")->isChecked(); };
    hooks["ZoomIn1"] = [this] { viewMenu_->ZoomBy(1); };
    hooks["ZoomOut1"] = [this] { viewMenu_->ZoomBy(-1); };
    hooks["ActualSize1"] = [this] { viewMenu_->ActualSize(); };
    hooks["FitinWindow1"] = [this] { viewMenu_->FitInWindow(); };
    hooks["TiledView1"] = [this] { viewMenu_->SetTiled(Action("TiledView1")->isChecked()); };
    hooks["ToolBoxFocus1"] = [this] { SwitchToolBoxFocus(); };
}

void TfVornTile::TestTiles1Click() {
    if (!tester_) {
        // No Qt parent: the preview must stay enabled while the main window is disabled.
        tester_ = std::make_unique<TfTester>(this);
    }
    tester_->ShowTiles(doc_->WorkImage);
}

void TfVornTile::UpdateBufferState() {
    imBuffer_->SetPicture(doc_->BufferImage);
    Lbl3D2_->SetStyle3D(doc_->BufferLabelRaised ? Label3D::Style::Raised : Label3D::Style::Inset);
    for (const char* name : {"PasteBuffertoImage1", "MergeBufferWithImage1", "CopyBuffertoClipboard1"})
        if (QAction* a = Action(name)) a->setEnabled(doc_->BufferFilled);
    if (QAction* m = Action("MergeBufferWithImage1"))
        m->setEnabled(doc_->BufferFilled && EffectAvailable(kEffectMergeBuffer));
}
