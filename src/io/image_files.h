#pragma once
// Reading and writing picture files.  The file type follows the name's
// extension.  Sizes are checked before any pixel memory is taken.

#include <cstdint>
#include <string>

#include "core/fast_dib.h"

constexpr int kMaxPictureSide = 16384;
constexpr std::int64_t kMaxPicturePixels = 64LL * 1024 * 1024;

// Empty when the size is acceptable, else the message naming size and limit.
std::string CheckPictureSize(std::int64_t width, std::int64_t height);

// Loads the file into `picture` (24-bit).  False with `error` set (a message
// for the user) when the file cannot be read; `picture` is then unchanged.
bool LoadImageFile(const std::string& fileName, TFastDIB& picture, std::string* error);
// Writes the picture in the format the name's extension selects.
bool SaveImageFile(const std::string& fileName, const TFastDIB& picture, std::string* error);
// Lower-case extension without the dot ("bmp"), or empty.
std::string FileExtension(const std::string& fileName);
