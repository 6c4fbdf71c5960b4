#pragma once
// Reading and writing picture files.  The file type follows the name's
// extension.  Sizes are checked before any pixel memory is taken.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/fast_dib.h"
#include "core/picture_limits.h"  // kMaxPictureSide, kMaxPicturePixels, kMaxPictureFileBytes, CheckPictureSize, kPictureDotsPerMeter
#include "io/file_errors.h"       // FailWith

#include "io/picture_format.h"  // PictureFormat, FormatName, FormatFromContent, FormatFromExtension, FileExtension

// Whether the program writes the format (TIFF and TGA are read only).
bool CanWriteFormat(PictureFormat format);

// kPictureDotsPerMeter, the resolution written into BMP and PNG files,
// stands in core/picture_limits.h, where the codecs find it too.

// JPEG files are written at this quality unless told otherwise.
constexpr int kDefaultJpegQuality = 90;

// The format Save As writes, from the upper-cased name (without its folder):
// ".GIF" anywhere gives GIF, else ".BMP" anywhere BMP, else ".PNG" anywhere
// PNG, else ".WEBP" anywhere WebP, else JPEG ("tile.gif.jpg" is a GIF).
PictureFormat SaveFormatForName(const std::string& fileName);

// Loads the file into `picture` (24-bit), in the format its extension names.
// A picture with an alpha channel is composed over `background`.  False with
// `error` set (a message for the user that names the file) when the file
// cannot be read; `picture` is then unchanged.
bool LoadImageFile(const std::string& fileName, TFastDIB& picture, std::string* error,
                   TPixel24 background = MakePixel(255, 255, 255));
// The same for bytes already read (standard input): the format is the one
// their first bytes show (a TGA, which has none, needs a file name); `source`
// names them in the message ("standard input").
bool DecodePictureBytes(const std::vector<std::uint8_t>& bytes, const std::string& source, TFastDIB& picture,
                        std::string* error, TPixel24 background = MakePixel(255, 255, 255));
// Writes the picture in the format the name's last extension selects (BMP,
// JPEG at `jpegQuality`, GIF reduced to 236 colours without transparency,
// PNG, or WebP at `jpegQuality`, lossless at 100); any other is refused.
// Why a name's last extension selects no format that can be written, as the
// end of a sentence; empty when it does.
std::string UnwritableNameReason(const std::string& fileName);
bool SaveImageFile(const std::string& fileName, const TFastDIB& picture, std::string* error,
                   int jpegQuality = kDefaultJpegQuality);
// Writes the given format whatever the name says; GIF as SaveImageFile does.
bool SavePictureAs(const std::string& fileName, const TFastDIB& picture, PictureFormat format, int jpegQuality,
                   std::string* error);

// Whole files in and out.  Reading refuses files above kMaxPictureFileBytes.
bool ReadWholeFile(const std::string& fileName, std::vector<std::uint8_t>& bytes, std::string* error);
bool WriteWholeFile(const std::string& fileName, const std::vector<std::uint8_t>& bytes, std::string* error);

