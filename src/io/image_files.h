#pragma once
// Reading and writing picture files.  The file type follows the name's
// extension.  Sizes are checked before any pixel memory is taken.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/fast_dib.h"
#include "core/picture_limits.h"  // kMaxPictureSide, kMaxPicturePixels, CheckPictureSize

enum class PictureFormat { Bmp, Jpeg, Gif };

// JPEG files are written at this quality unless told otherwise.
constexpr int kDefaultJpegQuality = 90;

// The format a file is read in, from its extension in any letter case:
// "bmp", "jpg" or "jpeg", "gif"; nullopt for any other.
std::optional<PictureFormat> FormatFromExtension(const std::string& fileName);
// The format Save As writes, from the upper-cased name (without its folder):
// ".GIF" anywhere gives GIF, else ".BMP" anywhere BMP, else JPEG
// ("tile.gif.jpg" is a GIF).
PictureFormat SaveFormatForName(const std::string& fileName);

// Loads the file into `picture` (24-bit).  False with `error` set (a message
// for the user) when the file cannot be read; `picture` is then unchanged.
bool LoadImageFile(const std::string& fileName, TFastDIB& picture, std::string* error);
// Writes the picture in the format the name's extension selects (BMP, JPEG
// at `jpegQuality`, or GIF reduced to 236 colours without transparency); any
// other extension is refused.
bool SaveImageFile(const std::string& fileName, const TFastDIB& picture, std::string* error,
                   int jpegQuality = kDefaultJpegQuality);
// Writes BMP or JPEG whatever the name says; GIF as SaveImageFile does.
bool SavePictureAs(const std::string& fileName, const TFastDIB& picture, PictureFormat format,
                   int jpegQuality, std::string* error);

// Whole files in and out.  Reading refuses files above kMaxPictureFileBytes.
constexpr std::int64_t kMaxPictureFileBytes = 1LL << 30;
bool ReadWholeFile(const std::string& fileName, std::vector<std::uint8_t>& bytes, std::string* error);
bool WriteWholeFile(const std::string& fileName, const std::vector<std::uint8_t>& bytes, std::string* error);
// Lower-case extension without the dot ("bmp"), or empty.
std::string FileExtension(const std::string& fileName);
