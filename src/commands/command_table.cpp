#include "commands/command_table.h"

#include <algorithm>
#include <ostream>
#include <set>
#include <utility>

#include "commands/command_routines.h"
#include "commands/catalogue.h"
#include "commands/session.h"
#include "log/log_template.h"
#include "effects/effect_numbers.h"
#include "gradients/gradient_designer.h"
#include "gradients/multi_gradient_model.h"
#include "io/file_commands.h"
#include "io/new_image.h"
#include "log/log_commands.h"
#include "tools/selection.h"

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
     .run = routines::Open, .after = AC::Panels, .log = kOpenFileLogLine, .replay = routines::OpenLine},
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
    {.name = "AsSelection1", .menu = "Paste1", .place = 1, .caption = "As &Selection", .windowHook = true,
     .log = kPasteAsSelectionLogLine, .replay = routines::PasteAsSelectionLine},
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

constexpr int kGlyphCount = 13;

// The words of `text` separated by spaces.
std::vector<std::string_view> Words(std::string_view text) {
    std::vector<std::string_view> words;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = std::min(text.find(' ', start), text.size());
        if (end > start) words.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return words;
}

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

}  // namespace

std::span<const MenuRow> CommandMenus() { return kMenus; }
std::span<const CommandRow> CommandRows() { return kRows; }

const CommandRow* FindCommandRow(std::string_view name) {
    for (const CommandRow& r : kRows)
        if (r.name == name) return &r;
    return nullptr;
}

std::vector<std::string> CommandTableProblems(std::span<const CommandRow> rows, std::span<const MenuRow> menus,
                                              std::span<const std::string_view> otherShortcuts) {
    std::vector<std::string> problems;
    auto problem = [&](std::string_view name, const std::string& what) {
        problems.push_back(Quoted(name) + ": " + what);
    };
    std::set<std::string_view> menuNames;
    std::set<std::pair<std::string_view, int>> places;  // (menu, place), for menus and rows alike
    for (const MenuRow& m : menus) {
        if (m.name.empty()) problems.push_back("a menu without a name");
        else if (!menuNames.insert(m.name).second) problem(m.name, "a second menu of that name");
        if (!m.popup && m.caption.empty()) problem(m.name, "a menu without a caption");
    }
    for (const MenuRow& m : menus) {
        if (!m.parent.empty() && !menuNames.count(m.parent))
            problem(m.name, "its menu " + Quoted(m.parent) + " is not there");
        if (!m.popup && !places.insert({m.parent, m.place}).second)
            problem(m.name, "place " + std::to_string(m.place) + " of its menu is taken");
    }
    std::set<std::string_view> names, buttons, cliNames;
    std::vector<std::string_view> keys(otherShortcuts.begin(), otherShortcuts.end());
    auto keyTaken = [&](std::string_view key) {
        for (std::string_view k : keys)
            if (SameTextNoCase(k, key)) return true;
        keys.push_back(key);
        return false;
    };
    std::set<int> buttonPlaces, cliPlaces;
    for (const CommandRow& r : rows) {
        if (r.name.empty()) {
            problems.push_back("a row without a name");
            continue;
        }
        if (!names.insert(r.name).second) problem(r.name, "a second row of that name");
        const bool inMenu = !r.menu.empty();
        if (inMenu) {
            if (!menuNames.count(r.menu)) problem(r.name, "its menu " + Quoted(r.menu) + " is not there");
            if (r.caption.empty()) problem(r.name, "a menu item without a caption");
            if (!places.insert({r.menu, r.place}).second)
                problem(r.name, "place " + std::to_string(r.place) + " of " + Quoted(r.menu) + " is taken");
        }
        for (std::string_view key : {r.shortcut, r.otherShortcut}) {
            if (key.empty()) continue;
            if (!inMenu) problem(r.name, "a shortcut without a menu item");
            if (keyTaken(key)) problem(r.name, "the shortcut " + std::string(key) + " is taken");
        }
        if (!r.otherShortcut.empty() && r.shortcut.empty()) problem(r.name, "a second shortcut without a first");
        const bool hasButton = !r.button.empty();
        if (hasButton) {
            if (!buttons.insert(r.button).second) problem(r.name, "the button " + Quoted(r.button) + " is taken");
            if (!buttonPlaces.insert(r.buttonPlace).second)
                problem(r.name, "tool bar place " + std::to_string(r.buttonPlace) + " is taken");
            if (r.hint.empty()) problem(r.name, "a button without a hint");
            if (r.glyph < 0 || r.glyph >= kGlyphCount) problem(r.name, "a button without a glyph");
        }
        const bool hasCli = !r.cliName.empty();
        if (hasCli) {
            if (!cliNames.insert(r.cliName).second) problem(r.name, "the command-line name is taken");
            if (!cliPlaces.insert(r.cliPlace).second)
                problem(r.name, "command-line place " + std::to_string(r.cliPlace) + " is taken");
            if (r.cliHelp.empty()) problem(r.name, "a command-line command without help");
            if (!r.run) problem(r.name, "a command-line command without a routine");
        }
        if (!r.cliRequired.empty()) {
            const auto words = Words(r.cliRequired);
            const auto options = Words(r.cliOptions);
            if (words.empty() || std::find(options.begin(), options.end(), words.front()) == options.end())
                problem(r.name, "the option it needs is not among its options");
        }
        // A line of the log reaches a row too (the scroll bars' lines).
        if (!inMenu && !hasButton && !hasCli && r.log.empty()) problem(r.name, "reached from nowhere");
        if (r.replay && r.log.empty()) problem(r.name, "a replay without a log line");
        if (!r.log.empty() && r.replayLine == ReplayLine::Run && !r.run && !r.replay)
            problem(r.name, "a log line that nothing replays");
        // A check mark may be all a row is; anything else runs something.
        const bool markOnly = inMenu && r.kind == ItemKind::Check;
        if (!r.run && !r.windowHook && !markOnly) problem(r.name, "neither a routine nor a window handler");
    }
    return problems;
}

void WriteRowLine(const CommandCall& call, const std::vector<std::string>& texts) {
    if (call.row && !call.row->log.empty()) call.doc.WriteLogLine(FillLogTemplate(call.row->log, texts));
}

void WriteRowLine(WorkingDocument& doc, std::string_view name, const std::vector<std::string>& texts) {
    if (const CommandRow* row = FindCommandRow(name); row && !row->log.empty())
        doc.WriteLogLine(FillLogTemplate(row->log, texts));
}

std::vector<const CommandRow*> LoggedCommandRows() {
    std::vector<const CommandRow*> rows;
    for (const CommandRow& r : kRows)
        if (!r.log.empty()) rows.push_back(&r);
    return rows;
}

std::vector<const CommandRow*> CommandLineRows() {
    std::vector<const CommandRow*> rows;
    for (const CommandRow& r : kRows)
        if (!r.cliName.empty()) rows.push_back(&r);
    std::sort(rows.begin(), rows.end(),
              [](const CommandRow* a, const CommandRow* b) { return a->cliPlace < b->cliPlace; });
    return rows;
}

const CommandRow* FindCommandLineRow(std::string_view name) {
    for (const CommandRow& r : kRows)
        if (!r.cliName.empty() && SameTextNoCase(r.cliName, name)) return &r;
    return nullptr;
}

bool IsCommandLineOption(std::string_view option) {
    for (const CommandRow& r : kRows)
        for (std::string_view o : Words(r.cliOptions))
            if (o == option) return true;
    return false;
}

bool RunCommandRow(const CommandRow& row, Session& doc, PanelModel& panel,
                   const std::map<std::string, std::string>* options, std::ostream& err) {
    if (!row.run) return false;
    CommandCall call{doc, panel, options, err, row.argument, nullptr, nullptr, &row};
    return row.run(call);
}

std::vector<std::string> ShortcutKeyTexts() {
    auto plain = [](std::string_view caption) {
        std::string text(caption);
        text.erase(std::remove(text.begin(), text.end(), '&'), text.end());
        return text;
    };
    // The top menu each menu sits under.
    auto topOf = [](std::string_view name) {
        for (;;) {
            const auto m =
                std::find_if(std::begin(kMenus), std::end(kMenus), [&](const MenuRow& r) { return r.name == name; });
            if (m == std::end(kMenus) || m->parent.empty()) return name;
            name = m->parent;
        }
    };
    // Items in menu order: by top menu, then as the menus nest.
    std::vector<std::string> texts;
    std::vector<const MenuRow*> tops;
    for (const MenuRow& m : kMenus)
        if (m.parent.empty() && !m.popup) tops.push_back(&m);
    std::sort(tops.begin(), tops.end(), [](const MenuRow* a, const MenuRow* b) { return a->place < b->place; });
    for (const MenuRow* top : tops) {
        std::vector<std::pair<std::vector<int>, const CommandRow*>> items;
        for (const CommandRow& r : kRows) {
            if (r.shortcut.empty() || r.menu.empty() || topOf(r.menu) != top->name) continue;
            // The item's places from the top menu down.
            std::vector<int> path{r.place};
            for (std::string_view m = r.menu; m != top->name;) {
                const auto row =
                    std::find_if(std::begin(kMenus), std::end(kMenus), [&](const MenuRow& x) { return x.name == m; });
                path.insert(path.begin(), row->place);
                m = row->parent;
            }
            items.emplace_back(std::move(path), &r);
        }
        if (items.empty()) continue;
        std::sort(items.begin(), items.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        std::string text = plain(top->caption) + ":";
        for (std::size_t i = 0; i < items.size(); ++i)
            text += (i ? ", " : " ") + std::string(items[i].second->shortcut) + " " + plain(items[i].second->caption);
        texts.push_back(text + ".");
    }
    return texts;
}
