#pragma once
// New1: the work image, at its size, cleared to the tool box's brush colour.

#include <string_view>

class WorkingDocument;

// One undo snapshot (no busy cursor), every pixel the brush colour, the
// display, and the log line "New Image, Color R: .. G: .. B: ..".  The last
// loaded picture stays, so Reset still goes back to it.
void NewImage(WorkingDocument& doc);

// Its log line's template (log/log_template.h), also read back by the replay.
inline constexpr std::string_view kNewImageLogLine = "New Image, Color {c:brush}";
