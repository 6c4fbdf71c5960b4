#pragma once
// Synthesize (Image > Seamless > Synthesize...) as a whole command: the size
// dialog asks for the tile's size (the command line answers it with
// --size WxH), the size is checked against the picture limits, the tile is
// made from the picture as the sample with progress and Cancel, and only a
// finished tile replaces the picture, as one undo step with the log line
// "Synthesize, Width W, Height H" (", Seed S" added for a seed other than 0).
// The seed is the document's generator as it stands; the command does not
// move it on.

#include <cstdint>
#include <optional>
#include <string_view>

class WorkingDocument;
class SizerModel;

inline constexpr std::string_view kSynthesizeLogLine = "Synthesize, Width {i:w}, Height {i:h}";
inline constexpr std::string_view kSynthesizeSeedLogLine = "Synthesize, Width {i:w}, Height {i:h}, Seed {seed}";
inline constexpr std::string_view kSynthesizeProgress = "Synthesize";

// False when the dialog was cancelled, the size or sample refused, memory
// short or the work stopped: nothing changed, no log line.
bool SynthesizeCommand(WorkingDocument& doc, SizerModel& sizer, std::optional<std::uint32_t> seedGiven = std::nullopt);
