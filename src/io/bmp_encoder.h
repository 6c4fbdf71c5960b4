#pragma once
// A 24-bit uncompressed BMP in memory: the 14-byte file header, the 40-byte
// information header, then the rows bottom-up, each padded to 4 bytes.  The
// rows of a TFastDIB already have that layout, so each is copied as it is.

#include <cstdint>
#include <vector>

#include "core/fast_dib.h"

// Replaces `out` with the file's bytes.  Throws std::bad_alloc when the
// memory for them cannot be had.
void EncodeBmp(const TFastDIB& picture, std::vector<std::uint8_t>& out);
