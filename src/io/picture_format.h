#pragma once
// The picture formats the program knows, and the one read off a file's
// first bytes; the file readers and the header reader share them.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

enum class PictureFormat { Bmp, Jpeg, Gif, Png, Webp, Tiff, Tga };

// "BMP", "JPEG", "GIF", "PNG", "WebP", "TIFF", "TGA".
std::string_view FormatName(PictureFormat format);
// Lower-case extension without the dot ("bmp"), or empty.
std::string FileExtension(const std::string& fileName);
// The format a file is read in, from its last extension in any letter case:
// "bmp", "jpg" or "jpeg", "gif", "png", "webp", "tif" or "tiff", "tga";
// nullopt for any other.
std::optional<PictureFormat> FormatFromExtension(const std::string& fileName);
// The format the bytes' signature shows; nullopt for none known (TGA has none).
std::optional<PictureFormat> FormatFromContent(const std::uint8_t* data, std::size_t size);
