#include "io/picture_header.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>

#include "io/jpeg_codec.h"

namespace {

std::uint32_t Le16(const std::uint8_t* p) { return p[0] | (p[1] << 8); }
std::uint32_t Le32(const std::uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t(p[3]) << 24); }
std::uint32_t Be16(const std::uint8_t* p) { return (p[0] << 8) | p[1]; }
std::uint32_t Be32(const std::uint8_t* p) { return (std::uint32_t(p[0]) << 24) | (p[1] << 16) | (p[2] << 8) | p[3]; }

std::optional<PictureHeader> Fail(std::string* error, const std::string& text) {
    if (error) *error = text;
    return std::nullopt;
}

PictureHeader Header(PictureFormat f, std::int64_t w, std::int64_t h) { return {f, w, h}; }

std::optional<PictureHeader> Bmp(const HeaderBytes& read, std::string* error) {
    std::uint8_t h[26];
    if (!read(0, sizeof h, h)) return Fail(error, "The BMP header is cut short.");
    const std::uint32_t infoSize = Le32(h + 14);
    if (infoSize == 12) return Header(PictureFormat::Bmp, Le16(h + 18), Le16(h + 20));
    const auto w = static_cast<std::int32_t>(Le32(h + 18)), ht = static_cast<std::int32_t>(Le32(h + 22));
    // A negative height is a top-down picture.
    return Header(PictureFormat::Bmp, w, ht < 0 ? -std::int64_t(ht) : ht);
}

std::optional<PictureHeader> Png(const HeaderBytes& read, std::string* error) {
    std::uint8_t h[24];
    if (!read(0, sizeof h, h) || std::memcmp(h + 12, "IHDR", 4) != 0)
        return Fail(error, "The PNG header (IHDR) is missing or cut short.");
    return Header(PictureFormat::Png, Be32(h + 16), Be32(h + 20));
}

std::optional<PictureHeader> Gif(const HeaderBytes& read, std::string* error) {
    std::uint8_t h[10];
    if (!read(0, sizeof h, h)) return Fail(error, "The GIF header is cut short.");
    return Header(PictureFormat::Gif, Le16(h + 6), Le16(h + 8));
}

std::optional<PictureHeader> Jpeg(const HeaderBytes& read, std::string* error) {
    std::uint64_t at = 2;
    // The EXIF orientation turns the picture as it is opened: 5 to 8 swap
    // width and height, so the size told is the size opened.
    int orientation = 1;
    for (int markers = 0; markers < 100000; ++markers) {
        std::uint8_t m[4];
        if (!read(at, 4, m)) break;
        if (m[0] != 0xFF) return Fail(error, "The JPEG markers are damaged.");
        if (m[1] == 0xFF) {  // fill byte
            ++at;
            continue;
        }
        const int kind = m[1];
        const std::uint32_t length = Be16(m + 2);
        const bool frame = kind >= 0xC0 && kind <= 0xCF && kind != 0xC4 && kind != 0xC8 && kind != 0xCC;
        if (frame) {
            std::uint8_t f[5];
            if (!read(at + 4, 5, f)) break;
            if (orientation >= 5) return Header(PictureFormat::Jpeg, Be16(f + 1), Be16(f + 3));
            return Header(PictureFormat::Jpeg, Be16(f + 3), Be16(f + 1));
        }
        if (kind == 0xE1 && orientation == 1 && length >= 2) {
            // The segment alone, behind a start-of-image marker.
            std::vector<std::uint8_t> segment(4 + length);
            segment[0] = 0xFF;
            segment[1] = 0xD8;
            if (read(at, 2 + length, segment.data() + 2)) orientation = ExifOrientation(segment.data(), segment.size());
        }
        if (kind == 0xD9 || kind == 0xDA) break;  // end, or the scan before any frame
        if (length < 2) return Fail(error, "The JPEG markers are damaged.");
        at += 2 + length;
    }
    return Fail(error, "The JPEG file has no frame header.");
}

std::optional<PictureHeader> Webp(const HeaderBytes& read, std::string* error) {
    std::uint8_t h[30];
    if (!read(0, sizeof h, h)) return Fail(error, "The WebP header is cut short.");
    const std::uint8_t* c = h + 12;
    if (std::memcmp(c, "VP8X", 4) == 0)
        return Header(PictureFormat::Webp, 1 + (c[12] | (c[13] << 8) | (c[14] << 16)),
                      1 + (c[15] | (c[16] << 8) | (c[17] << 16)));
    if (std::memcmp(c, "VP8L", 4) == 0) {
        if (c[8] != 0x2F) return Fail(error, "The WebP header is damaged.");
        const std::uint32_t bits = Le32(c + 9);
        return Header(PictureFormat::Webp, 1 + (bits & 0x3FFF), 1 + ((bits >> 14) & 0x3FFF));
    }
    if (std::memcmp(c, "VP8 ", 4) == 0) {
        if (c[11] != 0x9D || c[12] != 0x01 || c[13] != 0x2A) return Fail(error, "The WebP header is damaged.");
        return Header(PictureFormat::Webp, Le16(c + 14) & 0x3FFF, Le16(c + 16) & 0x3FFF);
    }
    return Fail(error, "The WebP file has no picture chunk where one belongs.");
}

std::optional<PictureHeader> Tiff(const HeaderBytes& read, std::string* error) {
    std::uint8_t h[8];
    if (!read(0, sizeof h, h)) return Fail(error, "The TIFF header is cut short.");
    const bool le = h[0] == 'I';
    auto u16 = [&](const std::uint8_t* p) { return le ? Le16(p) : Be16(p); };
    auto u32 = [&](const std::uint8_t* p) { return le ? Le32(p) : Be32(p); };
    const std::uint32_t ifd = u32(h + 4);
    std::uint8_t n[2];
    if (!read(ifd, 2, n)) return Fail(error, "The TIFF directory is missing.");
    const std::uint32_t count = u16(n);
    std::int64_t width = -1, height = -1;
    for (std::uint32_t i = 0; i < count; ++i) {
        std::uint8_t e[12];
        if (!read(ifd + 2 + 12ull * i, 12, e)) return Fail(error, "The TIFF directory is cut short.");
        const std::uint32_t tag = u16(e), type = u16(e + 2);
        const std::uint32_t value = type == 3 ? u16(e + 8) : u32(e + 8);
        if (tag == 256) width = value;
        if (tag == 257) height = value;
    }
    if (width < 0 || height < 0) return Fail(error, "The TIFF directory gives no picture size.");
    return Header(PictureFormat::Tiff, width, height);
}

std::optional<PictureHeader> Tga(const HeaderBytes& read, std::string* error) {
    std::uint8_t h[18];
    if (!read(0, sizeof h, h)) return Fail(error, "The TGA header is cut short.");
    return Header(PictureFormat::Tga, Le16(h + 12), Le16(h + 14));
}

}  // namespace

std::optional<PictureHeader> ReadPictureHeader(const HeaderBytes& read, std::optional<PictureFormat> format,
                                               std::string* error) {
    std::uint8_t start[16] = {};
    std::size_t got = 0;
    while (got < sizeof start && read(got, 1, start + got)) ++got;
    if (got == 0) return Fail(error, "The file is empty.");
    const auto content = FormatFromContent(start, got);
    if (!format) format = content;
    if (!format) return Fail(error, "It holds no picture format this program reads.");
    if (content && *content != *format && *format != PictureFormat::Tga)
        return Fail(error, "It is named as a " + std::string(FormatName(*format)) + " picture but holds a " +
                               std::string(FormatName(*content)) + " picture.");
    switch (*format) {
        case PictureFormat::Bmp: return Bmp(read, error);
        case PictureFormat::Jpeg: return Jpeg(read, error);
        case PictureFormat::Gif: return Gif(read, error);
        case PictureFormat::Png: return Png(read, error);
        case PictureFormat::Webp: return Webp(read, error);
        case PictureFormat::Tiff: return Tiff(read, error);
        case PictureFormat::Tga: return Tga(read, error);
    }
    return Fail(error, "It holds no picture format this program reads.");
}

std::optional<PictureHeader> ReadPictureHeader(const std::vector<std::uint8_t>& bytes,
                                               std::optional<PictureFormat> format, std::string* error) {
    const HeaderBytes read = [&](std::uint64_t offset, std::size_t size, std::uint8_t* out) {
        if (offset > bytes.size() || size > bytes.size() - offset) return false;
        std::memcpy(out, bytes.data() + offset, size);
        return true;
    };
    return ReadPictureHeader(read, format, error);
}

std::optional<PictureHeader> ReadPictureFileHeader(const std::string& fileName, std::string* error) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(fileName, ec)) {
        if (std::filesystem::is_directory(fileName, ec))
            return Fail(error, "Cannot open \"" + fileName + "\": it is a folder, not a picture file.");
        return Fail(error, "Cannot open file \"" + fileName + "\". No such file.");
    }
    const auto format = FormatFromExtension(fileName);
    if (!format) {
        const std::string ext = FileExtension(fileName);
        return Fail(error, "Cannot open \"" + fileName + "\": " +
                               (ext.empty() ? std::string("the name has no extension to tell its picture format")
                                            : "\"." + ext + "\" is not a picture format this program reads") +
                               ".");
    }
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(fileName.c_str(), "rb"), &std::fclose);
    if (!file) return Fail(error, "Cannot open file \"" + fileName + "\".");
    const HeaderBytes read = [&](std::uint64_t offset, std::size_t size, std::uint8_t* out) {
        if (offset > std::uint64_t(INT64_MAX) || fseeko(file.get(), static_cast<off_t>(offset), SEEK_SET) != 0)
            return false;
        return std::fread(out, 1, size, file.get()) == size;
    };
    std::string why;
    const auto header = ReadPictureHeader(read, format, &why);
    if (!header) return Fail(error, "Cannot open \"" + fileName + "\": " + why);
    return header;
}
