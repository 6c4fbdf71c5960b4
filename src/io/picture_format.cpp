#include "io/picture_format.h"

#include <cstring>
#include <filesystem>

#include "core/text_case.h"

std::optional<PictureFormat> FormatFromContent(const std::uint8_t* d, std::size_t n) {
    auto starts = [&](const char* magic, std::size_t at = 0) {
        const std::size_t len = std::strlen(magic);
        return n >= at + len && std::memcmp(d + at, magic, len) == 0;
    };
    if (starts("BM")) return PictureFormat::Bmp;
    if (starts("\xFF\xD8\xFF")) return PictureFormat::Jpeg;
    if (starts("GIF87a") || starts("GIF89a")) return PictureFormat::Gif;
    if (starts("\x89PNG\r\n\x1A\n")) return PictureFormat::Png;
    if (starts("RIFF") && starts("WEBP", 8)) return PictureFormat::Webp;
    if (starts("II*") || starts("MM")) {
        if (n >= 4 && ((d[0] == 'I' && d[2] == 42 && d[3] == 0) || (d[0] == 'M' && d[2] == 0 && d[3] == 42)))
            return PictureFormat::Tiff;
    }
    return std::nullopt;
}

std::string FileExtension(const std::string& fileName) {
    const std::string name = std::filesystem::path(fileName).filename().string();
    const auto dot = name.rfind('.');
    if (dot == std::string::npos) return {};
    return AsciiLowered(name.substr(dot + 1));
}

std::optional<PictureFormat> FormatFromExtension(const std::string& fileName) {
    const std::string ext = FileExtension(fileName);
    if (ext == "bmp") return PictureFormat::Bmp;
    if (ext == "jpg" || ext == "jpeg") return PictureFormat::Jpeg;
    if (ext == "gif") return PictureFormat::Gif;
    if (ext == "png") return PictureFormat::Png;
    if (ext == "webp") return PictureFormat::Webp;
    if (ext == "tif" || ext == "tiff") return PictureFormat::Tiff;
    if (ext == "tga") return PictureFormat::Tga;
    return std::nullopt;
}

std::string_view FormatName(PictureFormat format) {
    switch (format) {
        case PictureFormat::Bmp: return "BMP";
        case PictureFormat::Jpeg: return "JPEG";
        case PictureFormat::Gif: return "GIF";
        case PictureFormat::Png: return "PNG";
        case PictureFormat::Webp: return "WebP";
        case PictureFormat::Tiff: return "TIFF";
        case PictureFormat::Tga: return "TGA";
    }
    return "";
}
