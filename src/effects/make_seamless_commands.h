#pragma once
// Make Seamless (Image > Seamless) as a whole command on the working
// document: the transforms' memory is had first (a shortage is reported and
// changes nothing, no undo snapshot), then the apply cycle with one undo
// snapshot and the log line "Make Seamless".  Like the other Image menu
// commands it leaves the current effect alone.

#include <string>

class WorkingDocument;

bool MakeSeamlessCommand(WorkingDocument& doc);

// The idle panel's text after the command: the seam score before and after,
// "Make Seamless: seam 5.10 -> 1.02".
std::string MakeSeamlessStatusText(double seamBefore, double seamAfter);

// The message for a picture whose transforms do not fit in memory.
std::string MakeSeamlessMemoryMessage(int width, int height);
