#pragma once
// The picture formats read and written through Qt's image plugins (PNG,
// WebP, TIFF), from and to memory.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/fast_dib.h"

// Decodes `data` in the Qt format `format` ("png", "webp", "tiff").
// The size the header gives is checked against the picture limits before the
// pixels are decoded.  Alpha is composed over `background`; 16-bit channels
// are rounded to 8 bits.  An orientation the file records is applied.  False
// with `error` set (a sentence without the file name); `picture` is then
// unchanged.
bool DecodeWithQt(const std::uint8_t* data, std::size_t size, const char* format, TPixel24 background,
                  TFastDIB& picture, std::string* error);

// Encodes the picture as PNG (lossless) or WebP (lossless at quality 100,
// else lossy at `quality`) into `out`.
bool EncodeWithQt(const TFastDIB& picture, const char* format, int quality, std::vector<std::uint8_t>& out,
                  std::string* error);
