#pragma once
// BMP files read by the program's own decoder: Windows headers of 40, 52,
// 56, 108 and 124 bytes, OS/2 1.x and 2.x headers; 1, 2, 4, 8, 16, 24 and 32
// bits per pixel; RLE4, RLE8 and OS/2's RLE24; bit fields with or without
// an alpha mask; a JPEG or PNG stream inside a BMP.  The reader is strict:
// every pixel of the result comes from the file (or is the background where
// compressed data skips pixels), and a file that is cut short, lies about
// its size or holds runs outside the picture is refused in words.

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/fast_dib.h"

// Decodes the file's bytes.  Channels of fewer than 8 bits are widened by bit
// replication (5-bit 31 gives 255); wider ones are rounded to 8 bits.  Alpha
// is composed over `background`, which also fills pixels that RLE data skips.
// The size is checked against the picture limits before any pixel memory is
// taken.  False with `error` set (a sentence without the file name);
// `picture` is then unchanged.
bool DecodeBmp(const std::uint8_t* data, std::size_t size, TPixel24 background, TFastDIB& picture, std::string* error);

// Reads a plain BMP file (a Windows header, 24 bits per pixel, no
// compression, every row present) straight into the surface: the rows go
// from the file into their place in `picture` with no buffer between and no
// pass over the pixels, and give the bytes DecodeBmp gives.  False, with
// `picture` unchanged, for any other file or any failure to read it: the
// caller then reads it the general way, which explains what is wrong.
bool ReadPlainBmpFile(const std::string& fileName, TFastDIB& picture);

// Widens (or rounds) a `bits`-bit channel value to 8 bits.
std::uint8_t WidenChannel(std::uint32_t value, int bits);
