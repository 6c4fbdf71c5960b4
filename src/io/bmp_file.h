#pragma once
// Writing the common BMP case without a detour: an uncompressed 24-bit file
// (rows bottom-up, 4-byte padded like a TFastDIB row) written straight from
// the surface.

#include <string>

#include "core/fast_dib.h"

// The bytes of the 24-bit BMP that Qt's writer makes of the picture, without
// the whole-picture conversions: its 54-byte header (resolution from
// `dotsPerMeterX`/`Y`) and the rows bottom-up, padding bytes zero.  Written
// through AtomicFileWriter: on failure the old file is untouched and `error`
// names the system's reason.
bool WritePlainBmp(const std::string& fileName, const TFastDIB& picture, int dotsPerMeterX, int dotsPerMeterY,
                   std::string* error);
