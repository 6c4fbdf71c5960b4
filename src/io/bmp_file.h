#pragma once
// The common BMP case without a detour: an uncompressed 24-bit file (rows
// bottom-up or top-down, 4-byte padded like a TFastDIB row) read straight
// into a surface and written straight from one.  Every other BMP goes
// through Qt's reader.

#include <string>

#include "core/fast_dib.h"

enum class PlainBmpRead { NotPlain, Loaded, NoMemory };

// Reads an uncompressed 24-bit BMP whose pixel rows are all in the file.
// NotPlain (nothing read, `picture` unchanged) for any other file.
PlainBmpRead ReadPlainBmp(const std::string& fileName, TFastDIB& picture);

// The bytes of the 24-bit BMP that Qt's writer makes of the picture, without
// the whole-picture conversions: its 54-byte header (resolution from
// `dotsPerMeterX`/`Y`) and the rows bottom-up, padding bytes zero.
bool WritePlainBmp(const std::string& fileName, const TFastDIB& picture, int dotsPerMeterX,
                   int dotsPerMeterY, std::string* error);
