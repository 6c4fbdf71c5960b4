#pragma once
// New1: the work image, at its size, cleared to the tool box's brush colour.

#include <string_view>

class WorkingDocument;

// One undo snapshot (no busy cursor), every pixel the brush colour, and the
// display.  The last loaded picture stays, so Reset still goes back to it.
// (The command's row writes its log line, with the brush colour.)
void NewImage(WorkingDocument& doc);
