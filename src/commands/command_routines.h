#pragma once
// The routines of the command table's rows: each runs one command on the
// document, through the engine function that does the work.

#include "commands/command_table.h"

class ColourSliders;

// The colour sliders' preview accepted as one undo step, with the
// colour-balance row's line (the tool box's Accept button, the command
// line's colour-balance and its replay).  False when no preview waits.
bool AcceptColourSliders(WorkingDocument& doc, ColourSliders& sliders);

namespace routines {

// File and log.
bool Open(CommandCall& call);  // `call.line`: the file, else the open dialog
bool NewImage(CommandCall& call);
bool SaveAs(CommandCall& call);
bool Print(CommandCall& call);
bool LogThisSession(CommandCall& call);
bool CloseLog(CommandCall& call);
bool AppendToLog(CommandCall& call);
// Edit.
bool Undo(CommandCall& call);
bool Redo(CommandCall& call);
bool Copy(CommandCall& call);
bool ReplaceImage(CommandCall& call);
bool PasteTransparent(CommandCall& call);
bool Reset(CommandCall& call);
// The floating paste stamped in (`call.line`: its left and top).
bool PasteAsSelection(CommandCall& call);
// Gradient.
bool DesignGradient(CommandCall& call);
bool PasteGradient(CommandCall& call);
bool MergeGradient(CommandCall& call);
// Buffer.
bool CopyImageToBuffer(CommandCall& call);
bool PasteBufferToImage(CommandCall& call);
bool MergeBuffer(CommandCall& call);
bool LoadBufferFromFile(CommandCall& call);
bool CopyBufferToClipboard(CommandCall& call);
bool PasteClipboardToBuffer(CommandCall& call);
// Image.
bool EdgeMerge(CommandCall& call);  // argument: the divisor
bool MakeSeamless(CommandCall& call);
bool QuiltSeamless(CommandCall& call);  // --band N on the command line
bool Synthesize(CommandCall& call);     // the size dialog: --size WxH on the command line
bool FourWayFlip(CommandCall& call);
bool SetAsWallpaper(CommandCall& call);
bool SetAsWallpaperTiled(CommandCall& call);
// Options.
bool SetJpegCompression(CommandCall& call);
bool ShowGifDialog(CommandCall& call);  // argument: 1 shows the dialog during saves, 0 hides it
bool ChangeUndoQuantity(CommandCall& call);
// The generators.
bool ColorWheel(CommandCall& call);
bool MultiGradient(CommandCall& call);
bool Rainbow(CommandCall& call);
// An effect run as its Effects menu item runs it (argument: its number).
bool RunEffect(CommandCall& call);
// The tool box's chosen effect with the panel's values (Apply).
bool ApplyChosenEffect(CommandCall& call);
// The command line's own.
bool ColourBalance(CommandCall& call);
bool Scroll(CommandCall& call);
// One scroll line (argument: 0 right, 1 left, 2 down, 3 up) by the amount
// the line holds.
bool ScrollLine(CommandCall& call);

// The replay of a row's line, where it needs more than the row's routine:
// each takes the dialogs' answers from the line (`call.line`, the slot
// texts of the row's template) and then runs the row's routine.
bool OpenLine(CommandCall& call);
bool NewImageLine(CommandCall& call);
bool LogStartLine(CommandCall& call);
bool ReplayLogLine(CommandCall& call);
bool PasteAsSelectionLine(CommandCall& call);
bool PasteClipboardLine(CommandCall& call);
bool DesignGradientLine(CommandCall& call);
bool PasteBufferLine(CommandCall& call);
bool LoadBufferLine(CommandCall& call);
bool PasteClipboardToBufferLine(CommandCall& call);
bool MultiGradientLine(CommandCall& call);
bool ColourBalanceLine(CommandCall& call);
bool QuiltSeamlessLine(CommandCall& call);  // with or without the seed
bool SynthesizeLine(CommandCall& call);     // with or without the seed

}  // namespace routines
