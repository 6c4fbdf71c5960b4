#pragma once
// The largest picture the program takes: opened from a file, pasted, or made
// by a command (a resize, a four-way flip, a generator).  Every new size is
// checked against these before any pixel memory is taken.

#include <cstdint>
#include <string>

// The resolution written into BMP and PNG files, whoever writes them: 96
// pixels per inch (3780 per metre), the reference pixel of the web and of
// desktop screens, and the "screen size" the print layout assumes.  Qt's own
// default follows the screen, or 100 without one, so the window and the
// command line would differ.
inline constexpr int kPictureDotsPerMeter = 3780;

inline constexpr int kMaxPictureSide = 16384;
inline constexpr std::int64_t kMaxPicturePixels = 64LL * 1024 * 1024;
// The largest picture file the readers take, in bytes.
inline constexpr std::int64_t kMaxPictureFileBytes = 1LL << 30;

// Empty when the size is acceptable, else the message naming size and limit.
// Any 64-bit values may be passed; nothing is multiplied before both sides
// are known to be within the side limit.
std::string CheckPictureSize(std::int64_t width, std::int64_t height);

// The same check for a size that is `factor` times each side of a picture
// (the four-way flip doubles both), with the result named in the message.
std::string CheckScaledPictureSize(std::int64_t width, std::int64_t height, int factor);
