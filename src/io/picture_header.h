#pragma once
// The size a picture file's header gives, read without decoding the pixels:
// a few bytes at the start for BMP, PNG, GIF, WebP and TGA, the markers up to
// the frame header for JPEG, the first directory for TIFF.  Sizes past the
// picture limits are reported as they stand, so `tessellor info` can say so.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "io/picture_format.h"

struct PictureHeader {
    PictureFormat format = PictureFormat::Bmp;
    std::int64_t width = 0, height = 0;
};

// Reads `size` bytes at `offset` into `out`; false when the source has fewer.
using HeaderBytes = std::function<bool(std::uint64_t offset, std::size_t size, std::uint8_t* out)>;

// The header of the picture in `read`, whose format is `format` when the
// caller knows it (from the name; needed for TGA, which has no signature),
// else found from its first bytes.  Nullopt with `error` set (a sentence
// without the file name) when the header is missing or damaged.
std::optional<PictureHeader> ReadPictureHeader(const HeaderBytes& read, std::optional<PictureFormat> format,
                                               std::string* error);
// The same over bytes in memory (standard input) and over a file, of which
// only the header's bytes are read.
std::optional<PictureHeader> ReadPictureHeader(const std::vector<std::uint8_t>& bytes,
                                               std::optional<PictureFormat> format, std::string* error);
std::optional<PictureHeader> ReadPictureFileHeader(const std::string& fileName, std::string* error);
