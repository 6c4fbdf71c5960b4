#pragma once
// Picture formats: their names, what the program writes, and how a format is
// told from a file's name or its first bytes.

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
// The format a file is read in, from its last extension in any letter case:
// "bmp", "jpg" or "jpeg", "gif", "png", "webp", "tif" or "tiff", "tga";
// nullopt for any other.
std::optional<PictureFormat> FormatFromExtension(const std::string& fileName);
// Lower-case extension without the dot ("bmp"), or empty.
std::string FileExtension(const std::string& fileName);
