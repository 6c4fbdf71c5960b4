#pragma once
// TGA files read by the program's own decoder (Qt's reader takes only files
// with the TrueVision 2.0 footer): colour-mapped, true-colour and grey
// pictures of 8, 15, 16, 24 and 32 bits, uncompressed or run-length
// encoded, in any of the four row and column orders.

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/fast_dib.h"

// Decodes the file's bytes; alpha is composed over `background`, 5-bit
// channels are widened by bit replication.  The size is checked against the
// picture limits before pixel memory is taken.  False with `error` set (a
// sentence without the file name); `picture` is then unchanged.
bool DecodeTga(const std::uint8_t* data, std::size_t size, TPixel24 background, TFastDIB& picture, std::string* error);
