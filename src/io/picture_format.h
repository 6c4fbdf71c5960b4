#pragma once
// The picture formats and what a file's name or first bytes say of its
// format, apart from the readers and writers so that the header reader, the
// codecs and image_files can all include it without including each other.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

enum class PictureFormat { Bmp, Jpeg, Gif, Png, Webp, Tiff, Tga };

// "BMP", "JPEG", "GIF", "PNG", "WebP", "TIFF", "TGA".
std::string_view FormatName(PictureFormat format);
// Whether the program writes the format (TIFF and TGA are read only).
bool CanWriteFormat(PictureFormat format);
// The format the bytes' signature shows; nullopt for none known (TGA has none).
std::optional<PictureFormat> FormatFromContent(const std::uint8_t* data, std::size_t size);

// The resolution written into BMP and PNG files, whoever writes them: 96
// pixels per inch (3780 per metre), the reference pixel of the web and of
// desktop screens, and the "screen size" the print layout assumes.  Qt's own
// default follows the screen, or 100 without one, so the window and the
// command line would differ.
constexpr int kPictureDotsPerMeter = 3780;

// The format a file is read in, from its last extension in any letter case:
// "bmp", "jpg" or "jpeg", "gif", "png", "webp", "tif" or "tiff", "tga";
// nullopt for any other.
std::optional<PictureFormat> FormatFromExtension(const std::string& fileName);
// The format Save As writes, from the upper-cased name (without its folder):
// ".GIF" anywhere gives GIF, else ".BMP" anywhere BMP, else ".PNG" anywhere
// PNG, else ".WEBP" anywhere WebP, else JPEG ("tile.gif.jpg" is a GIF).
PictureFormat SaveFormatForName(const std::string& fileName);

// The name's last extension, lower-cased, without its dot; empty for none.
std::string FileExtension(const std::string& fileName);
