#pragma once
// Synthesize (Image > Seamless > Synthesize...) as a whole command: the size
// dialog asks for the tile's size (the command line answers it with
// --size WxH), the size is checked against the picture limits, the tile is
// made from the picture as the sample with progress and Cancel, and only a
// finished tile replaces the picture, as one undo step.  The command table's
// rows write its line ("Synthesize, Width W, Height H", with ", Seed S" for a
// seed other than 0) from what `SynthesizeRun` says was done.  The seed is
// the document's generator as it stands; the command does not move it on.

#include <cstdint>
#include <optional>
#include <string_view>

class WorkingDocument;
class SizerModel;

inline constexpr std::string_view kSynthesizeProgress = "Synthesize";

// What a run did: the tile's size and the seed.
struct SynthesizeRun {
    int width = 0, height = 0;
    std::uint32_t seed = 0;
};

// False when the dialog was cancelled, the size or sample refused, memory
// short or the work stopped: nothing changed.  `ran` (may be null) gets the
// size and seed.
bool SynthesizeCommand(WorkingDocument& doc, SizerModel& sizer, std::optional<std::uint32_t> seedGiven = std::nullopt,
                       SynthesizeRun* ran = nullptr);
