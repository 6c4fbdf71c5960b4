#pragma once
// The tool box's scroll bars: each event scrolls the picture once.

#include "effects/seamless_commands.h"

class WorkingDocument;
class PanelModel;

// One scroll of EffectVals[45] in `direction`, logged with the line of
// that direction's row ("Scroll Right 16").
void ScrollAndLog(WorkingDocument& doc, ScrollDirection direction);

// A scroll event of the tool box's sbLR (horizontal) or sbUD (vertical) bar
// at its new position.  Reads eAmtMain into EffectVals[45] (a text that is
// not a whole number shows the conversion message and changes nothing, the
// recorded position included); then a position above `lastPosition` scrolls
// right (down), one below it left (up), an equal one nothing; one event is
// one scroll whatever the distance.  `lastPosition` becomes the new
// position.  True when the picture scrolled.
enum class ScrollBarKind { LR, UD };
bool ScrollBarEvent(WorkingDocument& doc, PanelModel& panel, ScrollBarKind bar, int newPosition, int& lastPosition);
