#include "commands/command_table.h"

// The rows themselves: this file includes only what its rows name (their
// routines, their log lines' templates, the effect a row runs); the lookups
// and the check of a table read them through CommandRows() and
// CommandMenus(), and no reader includes this file.

#include "commands/command_routines.h"
#include "effects/effect_numbers.h"
#include "log/log_commands.h"

namespace {

using AC = AfterCommand;

// The menus in the menu bar's order; a sub-menu's place is among its
// parent's items.
// One row a menu, laid out by hand.
// clang-format off
const MenuRow kMenus[] = {
    {.name = "File1", .caption = "&File", .parent = "", .place = 1},
    {.name = "Log1", .caption = "&Log", .parent = "File1", .place = 5, .separatorBefore = true},
    {.name = "Edit1", .caption = "&Edit", .parent = "", .place = 2},
    {.name = "Paste1", .caption = "&Paste", .parent = "Edit1", .place = 4},
    {.name = "Gradient1", .caption = "&Gradient", .parent = "", .place = 3},
    {.name = "Buffer1", .caption = "&Buffer", .parent = "", .place = 4},
    {.name = "Image1", .caption = "&Image", .parent = "", .place = 5},
    {.name = "Seamless1", .caption = "&Seamless", .parent = "Image1", .place = 2},
    {.name = "EdgeMerge1", .caption = "&Edge Merge", .parent = "Seamless1", .place = 1},
    {.name = "Effects1", .caption = "E&ffects", .parent = "", .place = 6, .contents = MenuContents::Effects},
    {.name = "Pen1", .caption = "&Pen", .parent = "", .place = 7, .contents = MenuContents::PenModes},
    {.name = "View1", .caption = "&View", .parent = "", .place = 8},
    {.name = "Options1", .caption = "&Options", .parent = "", .place = 9},
    {.name = "GIFTransparency1", .caption = "&GIF Transparency", .parent = "Options1", .place = 2},
    {.name = "LogFile1", .caption = "&Log File", .parent = "Options1", .place = 3},
    {.name = "Help1", .caption = "&Help", .parent = "", .place = 10},
    {.name = "PopMenu", .caption = "", .parent = "", .place = 0, .popup = true},
};
// clang-format on

// One row per command, by menu.  Tool bar glyphs: 0 Open, 1 Save, 2 Copy,
// 3 Paste, 4 Tools, 5 Colours, 6 Undo, 7 Print, 8 Paste Gradient, 9 Copy to
// Buffer, 10 Paste Buffer, 11 Preview, 12 Apply.
// One row a command, laid out by hand.
// clang-format off
const CommandRow kRows[] = {
    // File
    {.name = "Open1", .menu = "File1", .place = 1, .caption = "&Open...",
     .button = "bOpen", .buttonPlace = 1, .glyph = 0, .hint = "Open a picture",
     .run = routines::Open, .after = AC::Panels, .log = "Open File {*:file}", .replay = routines::OpenLine},
    {.name = "New1", .menu = "File1", .place = 2, .caption = "&New",
     .run = routines::NewImage, .log = "New Image, Color {c:brush}", .replay = routines::NewImageLine,
     .cliName = "new-image", .cliPlace = 2,
     .cliHelp = "the picture, at its size, cleared to the brush colour (--brush)"},
    {.name = "SaveAs1", .menu = "File1", .place = 3, .caption = "Save &As...",
     .button = "bSave", .buttonPlace = 2, .glyph = 1, .hint = "Save the picture",
     .run = routines::SaveAs},
    {.name = "Print1", .menu = "File1", .place = 4, .caption = "&Print...",
     .button = "bPrint", .buttonPlace = 9, .separatorBeforeButton = true, .glyph = 7, .hint = "Print the picture",
     .run = routines::Print},
    {.name = "Exit1", .menu = "File1", .place = 6, .separatorBefore = true, .caption = "E&xit", .windowHook = true},
    // File > Log
    {.name = "LogthisSession1", .menu = "Log1", .place = 1, .caption = "&Log this Session",
     .run = routines::LogThisSession, .log = kLogStartLine, .replay = routines::LogStartLine, .keepsPicture = true},
    {.name = "CloseLog1", .menu = "Log1", .place = 2, .caption = "&Close Log", .run = routines::CloseLog},
    {.name = "AppendtoLog1", .menu = "Log1", .place = 3, .caption = "&Append to Log", .run = routines::AppendToLog,
     .log = kAppendingLine, .replayLine = ReplayLine::Passed},
    {.name = "ViewLog1", .menu = "Log1", .place = 4, .caption = "&View Log", .windowHook = true},
    {.name = "EditLog1", .menu = "Log1", .place = 5, .caption = "&Edit Log...", .windowHook = true},
    {.name = "ReplayLog1", .menu = "Log1", .place = 6, .caption = "&Replay Log...", .windowHook = true,
     .after = AC::Panels, .log = "Replay Log {*:file}", .replay = routines::ReplayLogLine},
    // Edit
    {.name = "UnDo1", .menu = "Edit1", .place = 1, .caption = "&Undo", .shortcut = "Ctrl+Z",
     .button = "bUndo", .buttonPlace = 8, .separatorBeforeButton = true, .glyph = 6, .hint = "Undo the last change",
     .buttonState = ButtonState::Own,
     .run = routines::Undo, .log = "UnDo",
     .cliName = "undo", .cliPlace = 3, .cliHelp = "take back the last command"},
    // Enabled while an undo can be taken back.  (Ctrl+Y is Soften Less.)
    {.name = "Redo1", .menu = "Edit1", .place = 2, .caption = "&Redo", .shortcut = "Ctrl+Shift+Z",
     .disabledAtStart = true,
     .run = routines::Redo, .log = "ReDo",
     .cliName = "redo", .cliPlace = 4, .cliHelp = "take back the last undo"},
    {.name = "Copy1", .menu = "Edit1", .place = 3, .caption = "&Copy", .shortcut = "Ctrl+C",
     .button = "bCopy", .buttonPlace = 3, .separatorBeforeButton = true, .glyph = 2,
     .hint = "Copy the picture to the clipboard",
     .run = routines::Copy, .log = "Copy Image to Clipboard", .keepsPicture = true},
    {.name = "Reset1", .menu = "Edit1", .place = 5, .caption = "&Reset to Loaded Picture",
     .run = routines::Reset, .log = "Image Reset",
     .cliName = "reset", .cliPlace = 5, .cliHelp = "back to the picture as loaded"},
    // Edit > Paste
    // The window floats the clipboard's picture; the stamp, when the paste
    // is dragged into place, runs the routine with the place.
    {.name = "AsSelection1", .menu = "Paste1", .place = 1, .caption = "As &Selection",
     .run = routines::PasteAsSelection, .windowHook = true,
     .log = "Paste As Selection at Left {i:l}, Top {i:t}", .replay = routines::PasteAsSelectionLine},
    {.name = "ReplaceImage1", .menu = "Paste1", .place = 2, .caption = "&Replace Image", .shortcut = "Ctrl+V",
     .button = "bPaste", .buttonPlace = 4, .glyph = 3, .hint = "Paste the clipboard as the picture",
     .run = routines::ReplaceImage, .log = "Paste Clipboard to Image", .replay = routines::PasteClipboardLine},
    {.name = "Transparent1", .menu = "Paste1", .place = 3, .caption = "&Transparent...",
     .run = routines::PasteTransparent, .log = "Paste Transparent", .replayLine = ReplayLine::Unreplayable,
     .replayReason = "the log does not hold the transparent paste's settings"},
    // Gradient
    {.name = "Design1", .menu = "Gradient1", .place = 1, .caption = "&Design...",
     .run = routines::DesignGradient, .after = AC::Panels, .log = "Design Gradient, Width {s:w}, Height {s:h}, Gradient {s:style}, From Color {c:from}, "
            "To Color {c:to}, Angle {s:angle}",
    
     .replay = routines::DesignGradientLine, .keepsPicture = true,
     .cliName = "design-gradient", .cliPlace = 12,
     .cliHelp = "the gradient designer at the picture's size, closed with OK (settings from --gradient)"},
    // Enabled once the first gradient exists.
    {.name = "PasteToImage1", .menu = "Gradient1", .place = 2, .caption = "&Paste to Image", .disabledAtStart = true,
     .button = "bPstGrad", .buttonPlace = 10, .separatorBeforeButton = true, .glyph = 8,
     .hint = "Paste the gradient as the picture",
     .run = routines::PasteGradient, .after = AC::Panels, .log = "Paste Gradient to Image",
     .cliName = "paste-gradient", .cliPlace = 13,
     .cliHelp = "the designer's gradient as the whole new picture (256x256 until design-gradient or 48)"},
    {.name = "MergeWithImage1", .menu = "Gradient1", .place = 3, .caption = "&Merge with Image",
     .disabledAtStart = true, .run = routines::MergeGradient, .after = AC::TreeAndPanels},
    // Buffer
    {.name = "CopyImagetoBuffer1", .menu = "Buffer1", .place = 1, .caption = "&Copy Image to Buffer",
     .button = "bCpyBufr", .buttonPlace = 11, .separatorBeforeButton = true, .glyph = 9,
     .hint = "Copy the picture to the buffer",
     .run = routines::CopyImageToBuffer, .after = AC::Panels, .log = "Copy Image to Buffer", .keepsPicture = true,
     .cliName = "copy-to-buffer", .cliPlace = 17,
     .cliHelp = "Copy Image to Buffer: the displayed picture into the buffer"},
    // The buffer's items are enabled while it holds a picture.
    {.name = "PasteBuffertoImage1", .menu = "Buffer1", .place = 2, .caption = "&Paste Buffer to Image",
     .disabledAtStart = true,
     .button = "bPstBufr", .buttonPlace = 12, .glyph = 10, .hint = "Paste the buffer into the picture",
     .run = routines::PasteBufferToImage, .after = AC::Panels, .log = "Paste Buffer to Image",
     .replay = routines::PasteBufferLine,
     .cliName = "paste-buffer", .cliPlace = 18,
     .cliHelp = "Paste Buffer to Image: the buffer as the picture (after copy-to-buffer or --buffer)"},
    {.name = "MergeBufferWithImage1", .menu = "Buffer1", .place = 3, .caption = "&Merge Buffer with Image",
     .disabledAtStart = true, .run = routines::MergeBuffer, .after = AC::TreeAndPanels},
    {.name = "LoadBufferfromFile1", .menu = "Buffer1", .place = 4, .caption = "&Load Buffer from File...",
     .run = routines::LoadBufferFromFile, .after = AC::Panels, .log = "Load Buffer from File {*:file}",
     .replay = routines::LoadBufferLine, .keepsPicture = true},
    {.name = "CopyBuffertoClipboard1", .menu = "Buffer1", .place = 5, .caption = "Copy Buffer to Clip&board",
     .disabledAtStart = true, .run = routines::CopyBufferToClipboard, .log = "Copy Buffer to Clipboard",
     .keepsPicture = true},
    {.name = "PasteClipboardtoBuffer1", .menu = "Buffer1", .place = 6, .caption = "Paste Clipboard to B&uffer",
     .run = routines::PasteClipboardToBuffer, .after = AC::Panels, .log = "Paste Clipboard to Buffer",
     .replay = routines::PasteClipboardToBufferLine, .keepsPicture = true},
    // Image
    {.name = "TestTiles1", .menu = "Image1", .place = 1, .caption = "&Test Tiles",
     .button = "bPreview", .buttonPlace = 13, .separatorBeforeButton = true, .glyph = 11,
     .hint = "Preview the picture as tiles", .windowHook = true},
    {.name = "SetAsWallpaper1", .menu = "Image1", .place = 3, .caption = "Set as &Wallpaper",
     .run = routines::SetAsWallpaper},
    // The same, with the desktop's tiled style where it has one.
    {.name = "SetAsWallpaperTiled1", .menu = "Image1", .place = 4, .caption = "Set as Wallpaper (T&iled)",
     .run = routines::SetAsWallpaperTiled},
    // The seam map over the display while checked.
    {.name = "SeamMap1", .menu = "Image1", .place = 5, .caption = "Seam &Map", .kind = ItemKind::Check,
     .windowHook = true},
    // Image > Seamless > Edge Merge
    {.name = "N1161", .menu = "EdgeMerge1", .place = 1, .caption = "1/16",
     .run = routines::EdgeMerge, .argument = 16, .log = "Edge Merge 1/16",
     .cliName = "edge-merge-16", .cliPlace = 6,
     .cliHelp = "Edge Merge 1/16: blend the right and bottom strips into the opposite edges"},
    {.name = "N181", .menu = "EdgeMerge1", .place = 2, .caption = "1/8",
     .run = routines::EdgeMerge, .argument = 8, .log = "Edge Merge 1/8",
     .cliName = "edge-merge-8", .cliPlace = 7, .cliHelp = "Edge Merge 1/8"},
    {.name = "N141", .menu = "EdgeMerge1", .place = 3, .caption = "1/4",
     .run = routines::EdgeMerge, .argument = 4, .log = "Edge Merge 1/4",
     .cliName = "edge-merge-4", .cliPlace = 8, .cliHelp = "Edge Merge 1/4"},
    // Image > Seamless
    {.name = "MakeSeamless1", .menu = "Seamless1", .place = 2, .caption = "&Make Seamless",
     .run = routines::MakeSeamless, .log = "Make Seamless",
     .cliName = "make-seamless", .cliPlace = 10,
     .cliHelp = "Make Seamless: keep the picture, take out its seams (periodic-plus-smooth split); a gradient "
                "loses its ramp, so use edge-merge for gradients"},
    {.name = "QuiltSeamless1", .menu = "Seamless1", .place = 4, .caption = "&Quilt Seamless",
     .run = routines::QuiltSeamless, .log = "Quilt Seamless, Band {i:band}", .replay = routines::QuiltSeamlessLine,
     .cliName = "quilt-seamless", .cliPlace = 19,
     .cliHelp = "Quilt Seamless: the band about the seams (--band N pixels, default 1/8 of the shorter side) "
                "rebuilt from patches of the picture joined along least-error cuts, so lines and blocks run on "
                "across the seam; the generator's seed (--seed N) chooses among equally good patches",
     .cliOptions = "--band"},
    {.name = "Synthesize1", .menu = "Seamless1", .place = 5, .caption = "S&ynthesize...",
     .run = routines::Synthesize, .log = "Synthesize, Width {i:w}, Height {i:h}", .replay = routines::SynthesizeLine,
     .cliName = "synthesize", .cliPlace = 20,
     .cliHelp = "Synthesize: a new seamless tile of --size WxH made from the picture as the sample (patches "
                "matched coarse to fine over neighbourhoods that wrap); the generator's seed (--seed N) chooses "
                "among equally good patches",
     .cliOptions = "--size", .cliRequired = "--size WxH"},
    // Their lines with a seed other than 0, which the rows above write.
    {.name = "QuiltSeamlessSeed", .run = routines::QuiltSeamlessLine,
     .log = "Quilt Seamless, Band {i:band}, Seed {seed}"},
    {.name = "SynthesizeSeed", .run = routines::SynthesizeLine,
     .log = "Synthesize, Width {i:w}, Height {i:h}, Seed {seed}"},
    {.name = "N4WayFlip1", .menu = "Seamless1", .place = 3, .caption = "&4-Way Flip",
     .run = routines::FourWayFlip, .log = "4 Way Flip",
     .cliName = "four-way-flip", .cliPlace = 9, .cliHelp = "4 Way Flip: the picture and three mirrors, 2W x 2H"},
    // Pen, after the pen modes: the tools paint across the picture's edges
    // while checked (off at start).
    {.name = "WrapTools1", .menu = "Pen1", .place = 1, .separatorBefore = true, .caption = "&Wrap Tools",
     .shortcut = "Ctrl+Shift+W", .kind = ItemKind::Switch, .windowHook = true},
    // View
    {.name = "ZoomIn1", .menu = "View1", .place = 1, .caption = "Zoom &In", .shortcut = "Ctrl++",
     .otherShortcut = "Ctrl+=", .windowHook = true},
    {.name = "ZoomOut1", .menu = "View1", .place = 2, .caption = "Zoom &Out", .shortcut = "Ctrl+-",
     .windowHook = true},
    {.name = "ActualSize1", .menu = "View1", .place = 3, .caption = "&Actual Size", .shortcut = "Ctrl+0",
     .windowHook = true},
    {.name = "FitinWindow1", .menu = "View1", .place = 4, .caption = "&Fit in Window", .shortcut = "Ctrl+9",
     .windowHook = true},
    {.name = "TiledView1", .menu = "View1", .place = 5, .separatorBefore = true, .caption = "&Tiled View",
     .shortcut = "Ctrl+Shift+T", .kind = ItemKind::Check, .windowHook = true},
    {.name = "ToolBoxFocus1", .menu = "View1", .place = 6, .separatorBefore = true,
     .caption = "Tool Box &Focus", .shortcut = "F6", .windowHook = true},
    // Options
    {.name = "SetJPGCompression2", .menu = "Options1", .place = 1, .caption = "Set &JPG/WebP Compression...",
     .run = routines::SetJpegCompression},
    {.name = "ChangeUndoQuantity1", .menu = "Options1", .place = 4, .caption = "Change &Undo Quantity...",
     .run = routines::ChangeUndoQuantity},
    {.name = "PromptforSaveAtTermination1", .menu = "Options1", .place = 5,
     .caption = "&Prompt for Save at Termination", .kind = ItemKind::Check},
    {.name = "PrintShortcutKeyList1", .menu = "Options1", .place = 6, .caption = "Print Shortcut &Key List...",
     .windowHook = true},
    // Options > GIF Transparency
    {.name = "ShowDialogDuringSave1", .menu = "GIFTransparency1", .place = 1, .caption = "&Show Dialog During Save",
     .kind = ItemKind::Radio, .run = routines::ShowGifDialog, .argument = 1},
    {.name = "HideDialogDuringSave1", .menu = "GIFTransparency1", .place = 2, .caption = "&Hide Dialog During Save",
     .kind = ItemKind::Radio, .checkedAtStart = true, .run = routines::ShowGifDialog, .argument = 0},
    // Options > Log File
    {.name = "SaveImagewithLogFileName1", .menu = "LogFile1", .place = 1,
     .caption = "&Save Image with Log File Name", .kind = ItemKind::Check},
    // Help
    {.name = "Contents1", .menu = "Help1", .place = 1, .caption = "&Contents", .shortcut = "F1", .windowHook = true},
    {.name = "About1", .menu = "Help1", .place = 2, .caption = "&About...", .windowHook = true},
    // The display's pop-up menu
    {.name = "ColorWheel1", .menu = "PopMenu", .place = 1, .caption = "Color &Wheel",
     .run = routines::ColorWheel, .log = "Color Wheel",
     .cliName = "color-wheel", .cliPlace = 14, .cliHelp = "Color Wheel: the picture becomes the 256 x 256 hue wheel"},
    {.name = "MultiGradient1", .menu = "PopMenu", .place = 2, .caption = "&Multi Gradient...",
     .run = routines::MultiGradient, .log = "MultiGradient,  Width {s:w}, Height {s:h}, Back Color {c:side}, Left Color {c:left}, Right Color "
            "{c:right}, Left Position {i:l}, Right Position {i:r}",
      .replay = routines::MultiGradientLine,
     .cliName = "multi-gradient", .cliPlace = 15,
     .cliHelp = "MultiGradient: a horizontal ramp side-left-right-side at the picture's size or --multi-size WxH; "
                "--multi SIDE,LEFT,RIGHT,LPOS,RPOS sets the colours (RRGGBB) and positions (default 000000,FF00FF,"
                "00FFFF,85,170, the handles pulled onto a narrower picture)",
     .cliOptions = "--multi --multi-size"},
    {.name = "Rainbow1", .menu = "PopMenu", .place = 3, .caption = "&Rainbow",
     .run = routines::Rainbow, .log = "Rainbow",
     .cliName = "rainbow", .cliPlace = 16, .cliHelp = "Rainbow: the four-corner gradient over the whole picture"},
    // The smooth resize with the size dialog.
    {.name = "Resize1", .menu = "PopMenu", .place = 4, .separatorBefore = true, .caption = "Re&size...",
     .run = routines::RunEffect, .argument = kEffectReSizeSmooth, .after = AC::TreeAndPanels},
    // Tool bar buttons of their own
    {.name = "bTools", .button = "bTools", .buttonPlace = 5, .separatorBeforeButton = true, .glyph = 4,
     .hint = "Show or hide the tool box", .windowHook = true},
    {.name = "bColor", .button = "bColor", .buttonPlace = 6, .glyph = 5, .hint = "Show or hide the colour sliders",
     .windowHook = true},
    // The glyph right of its caption.
    {.name = "bGo", .caption = "Apply", .button = "bGo", .buttonPlace = 7, .separatorBeforeButton = true, .glyph = 12,
     .hint = "Apply the chosen effect", .run = routines::ApplyChosenEffect, .after = AC::Panels},
    // The command line's own
    {.name = "colour-balance", .run = routines::ColourBalance,
     .log = "ToolBox Sliders to positions:  Lightness {i:l}, Contrast {i:c}, Saturation {i:s}, Red {i:r}, Green {i:g}, "
            "Blue {i:b}",
     .replay = routines::ColourBalanceLine,
     .cliName = "colour-balance", .cliPlace = 1,
     .cliHelp = "the tool box colour sliders at --sliders L,C,S,R,G,B (0-510, 255 neutral), accepted",
     .cliOptions = "--sliders"},
    // The scroll lines, one for each direction moved (the tool box's scroll
    // bars and the command line's scroll write them).
    {.name = "ScrollRight", .run = routines::ScrollLine, .argument = 0, .log = "Scroll Right {i:amount}"},
    {.name = "ScrollLeft", .run = routines::ScrollLine, .argument = 1, .log = "Scroll Left {i:amount}"},
    {.name = "ScrollDown", .run = routines::ScrollLine, .argument = 2, .log = "Scroll Down {i:amount}"},
    {.name = "ScrollUp", .run = routines::ScrollLine, .argument = 3, .log = "Scroll Up {i:amount}"},
    {.name = "scroll", .run = routines::Scroll,
     .cliName = "scroll", .cliPlace = 11,
     .cliHelp = "scroll with wrap-around by --scroll DX,DY (right and down; negative left and up)",
     .cliOptions = "--scroll", .cliRequired = "--scroll DX,DY"},
};
// clang-format on

}  // namespace

std::span<const MenuRow> CommandMenus() { return kMenus; }
std::span<const CommandRow> CommandRows() { return kRows; }
