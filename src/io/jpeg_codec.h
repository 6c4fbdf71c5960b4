#pragma once
// JPEG through libjpeg.  Every entry point catches the library's errors (a
// damaged or cut-short stream gives a message, never an abort) and keeps the
// library's own messages off stderr.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/fast_dib.h"

// Decodes a JPEG stream at full size into a 24-bit surface.  The size is
// checked from the header before any pixel memory is taken.  A stream the
// library had to patch up (cut short, corrupt data) counts as damaged.
// False with `error` set; `picture` is then unchanged.
bool DecodeJpeg(const std::uint8_t* data, std::size_t size, TFastDIB& picture, std::string* error);

// Encodes with the library's default parameters, then `quality` (0..100)
// with forced baseline tables; RGB is converted to YCbCr by the library.
bool EncodeJpeg(const TFastDIB& picture, int quality, std::vector<std::uint8_t>& out, std::string* error);

// An 8-bit picture with its colour table.
struct PalettePicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> indices;  // width * height, rows top-down, no padding
    std::vector<TPixel24> colours;      // at most 256
};

// Decodes a JPEG stream with the library's colour quantiser asked for
// `colours` colours (its defaults: two-pass, Floyd-Steinberg dithering).
bool DecodeJpegToPalette(const std::uint8_t* data, std::size_t size, int colours, PalettePicture& picture,
                         std::string* error);

// The orientation tag (1 to 8) of the EXIF block in a JPEG stream's APP1
// segment; 1 when there is none or it cannot be read.  5 to 8 turn the
// picture a quarter, so width and height change places when it is shown.
int ExifOrientation(const std::uint8_t* data, std::size_t size);
