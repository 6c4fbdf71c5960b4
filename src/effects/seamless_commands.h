#pragma once
// The seamless commands as whole commands on the working document.  Each
// refuses an unusable value or a picture it cannot work on with a message
// before anything changes (no undo snapshot then) and otherwise runs the
// apply cycle: one undo snapshot per command.
//
// The three routines of the catalogue (VornSwizzle, Seamless Edge, Rotate
// Seamless) take their values as parameters and leave their log line to the
// dispatch.  The Image menu commands and the scroll steps write their own
// lines and leave the current effect alone.

#include <cstdint>
#include <string_view>

class WorkingDocument;

// EffectVals[27] is the swizzle height.
bool VornSwizzleRoutine(WorkingDocument& doc, std::int32_t width);
// EffectVals[63] is the seam width.
bool SeamlessEdgeRoutine(WorkingDocument& doc, std::int32_t width);
// Refuses a picture that is not square with its message (its row logs the
// effect's line first).
bool RotateSeamlessRoutine(WorkingDocument& doc);

// Edge Merge 1/16, 1/8 and 1/4 (menu N1161, N181, N141): divisor 16, 8
// or 4; logs "Edge Merge 1/<divisor>".
bool EdgeMergeCommand(WorkingDocument& doc, int divisor);
// 4 Way Flip (menu N4WayFlip1): the picture becomes 2W x 2H; logs
// "4 Way Flip".
bool FourWayFlipCommand(WorkingDocument& doc);

// One scroll of the picture by the stored amount EffectVals[45], with
// wrap-around, logged "Scroll Right <amount>" (Left, Down, Up).  A negative
// amount scrolls the other way; the line shows the amount as stored.
// Right and Left show the busy cursor; Down and Up only take the snapshot.
enum class ScrollDirection { Right, Left, Down, Up };
void ScrollStep(WorkingDocument& doc, ScrollDirection direction);
