#pragma once
// What each fuzz target does with one input.  The same functions run the
// kept inputs of regressions/ in the ordinary test suite, so a crash once
// found stays tested.

#include <cstddef>
#include <cstdint>
#include <string_view>

int FuzzBmp(const std::uint8_t* data, std::size_t size);
int FuzzJpeg(const std::uint8_t* data, std::size_t size);
int FuzzGif(const std::uint8_t* data, std::size_t size);
int FuzzPng(const std::uint8_t* data, std::size_t size);
int FuzzWebp(const std::uint8_t* data, std::size_t size);
int FuzzTiff(const std::uint8_t* data, std::size_t size);
int FuzzTga(const std::uint8_t* data, std::size_t size);
int FuzzSettings(const std::uint8_t* data, std::size_t size);
// A log's text through the reading, the planning and the checks before a
// replay.
int FuzzLogLines(const std::uint8_t* data, std::size_t size);
// A log replayed by the command line onto a small picture (its first lines).
int FuzzReplay(const std::uint8_t* data, std::size_t size);
// The first byte chooses an effect; each further line is a --set value the
// command line stores before running it on a small picture.
int FuzzSetValues(const std::uint8_t* data, std::size_t size);
// The first byte chooses an effect; the rest is a settings file (--settings)
// whose values drive it on a small picture.
int FuzzSettingsEffects(const std::uint8_t* data, std::size_t size);

struct FuzzTarget {
    std::string_view name;  // also the folder of its seeds and kept inputs
    int (*run)(const std::uint8_t*, std::size_t);
};
inline constexpr FuzzTarget kFuzzTargets[] = {
    {"bmp", FuzzBmp},   {"jpeg", FuzzJpeg}, {"gif", FuzzGif},
    {"png", FuzzPng},   {"webp", FuzzWebp}, {"tiff", FuzzTiff},
    {"tga", FuzzTga},   {"settings", FuzzSettings},
    {"logline", FuzzLogLines}, {"replay", FuzzReplay}, {"set", FuzzSetValues},
    {"settings_effects", FuzzSettingsEffects},
};
