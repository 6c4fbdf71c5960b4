#pragma once
// Quilt Seamless (Image > Seamless) as a whole command on the working
// document: the band and seed are checked first (a refusal is shown and
// changes nothing), the quilting runs on a copy with progress and Cancel, and
// only a finished result goes through the apply cycle, as one undo step with
// the log line "Quilt Seamless, Band N" (", Seed S" added for a seed other
// than 0, so the replay chooses the same patches).  Like the other Image menu commands it leaves the current effect
// alone.

#include <cstdint>
#include <optional>
#include <string_view>

class WorkingDocument;

inline constexpr std::string_view kQuiltSeamlessProgress = "Quilt Seamless";

// What a run did: the band it used and the seed.
struct QuiltSeamlessRun {
    int band = 0;
    std::uint32_t seed = 0;
};

// `band` nullopt: the default band of the picture; `seed` nullopt: the
// document's generator as it stands (which the command does not move on).
// False when refused or cancelled (nothing changed); `ran` (may be null)
// gets the band and seed.
bool QuiltSeamlessCommand(WorkingDocument& doc, std::optional<int> band = std::nullopt,
                          std::optional<std::uint32_t> seedGiven = std::nullopt, QuiltSeamlessRun* ran = nullptr);
