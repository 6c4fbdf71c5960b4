#include "io/image_files.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <cstdio>
#include <filesystem>

#include <QImageReader>
#include <QImageWriter>
#include <QString>

#include "core/atomic_file.h"
#include "io/bmp_encoder.h"
#include "io/gif_codec.h"
#include "io/jpeg_codec.h"

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// Qt refuses images above its allocation limit; raise it to fit our own.
struct RaiseQtLimit {
    RaiseQtLimit() { QImageReader::setAllocationLimit(int(kMaxPicturePixels * 4 / (1024 * 1024)) + 64); }
};

// Width and height from a BMP header, read before Qt sees the file, so an
// absurd size is refused without any decoding.
bool BmpHeaderSize(const std::string& fileName, std::int64_t& width, std::int64_t& height) {
    std::FILE* f = std::fopen(fileName.c_str(), "rb");
    if (!f) return false;
    unsigned char h[26] = {};
    const std::size_t got = std::fread(h, 1, sizeof h, f);
    std::fclose(f);
    if (got < 22 || h[0] != 'B' || h[1] != 'M') return false;
    const std::uint32_t headerSize = h[14] | (h[15] << 8) | (h[16] << 16) | (std::uint32_t(h[17]) << 24);
    if (headerSize == 12) {
        width = static_cast<std::int16_t>(h[18] | (h[19] << 8));
        height = static_cast<std::int16_t>(h[20] | (h[21] << 8));
    } else {
        if (got < 26) return false;
        width = static_cast<std::int32_t>(h[18] | (h[19] << 8) | (h[20] << 16) | (std::uint32_t(h[21]) << 24));
        height = static_cast<std::int32_t>(h[22] | (h[23] << 8) | (h[24] << 16) | (std::uint32_t(h[25]) << 24));
    }
    if (height < 0) height = -height;  // top-down rows
    return true;
}

}  // namespace

std::string FileExtension(const std::string& fileName) {
    const std::string name = std::filesystem::path(fileName).filename().string();
    const auto dot = name.rfind('.');
    if (dot == std::string::npos) return {};
    std::string ext = name.substr(dot + 1);
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext;
}

std::optional<PictureFormat> FormatFromExtension(const std::string& fileName) {
    const std::string ext = FileExtension(fileName);
    if (ext == "bmp") return PictureFormat::Bmp;
    if (ext == "jpg" || ext == "jpeg") return PictureFormat::Jpeg;
    if (ext == "gif") return PictureFormat::Gif;
    return std::nullopt;
}

PictureFormat SaveFormatForName(const std::string& fileName) {
    // Only the name itself counts: a folder called "old.gifs" must not turn
    // every picture saved in it into a GIF.
    std::string upper = std::filesystem::path(fileName).filename().string();
    std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return std::toupper(c); });
    if (upper.find(".GIF") != std::string::npos) return PictureFormat::Gif;
    if (upper.find(".BMP") != std::string::npos) return PictureFormat::Bmp;
    return PictureFormat::Jpeg;
}

bool ReadWholeFile(const std::string& fileName, std::vector<std::uint8_t>& bytes, std::string* error) {
    auto fail = [&](const std::string& text) {
        if (error) *error = text;
        return false;
    };
    std::error_code ec;
    const auto size = std::filesystem::file_size(fileName, ec);
    if (ec) return fail("Cannot open file \"" + fileName + "\". " + ec.message() + ".");
    if (size > std::uintmax_t(kMaxPictureFileBytes))
        return fail("The file \"" + fileName + "\" is too large to be a picture this program can open.");
    std::FILE* f = std::fopen(fileName.c_str(), "rb");
    if (!f) return fail("Cannot open file \"" + fileName + "\".");
    std::vector<std::uint8_t> data(static_cast<std::size_t>(size));
    const std::size_t got = data.empty() ? 0 : std::fread(data.data(), 1, data.size(), f);
    const bool bad = std::ferror(f) != 0;
    std::fclose(f);
    if (bad || got != data.size()) return fail("Cannot read file \"" + fileName + "\".");
    bytes = std::move(data);
    return true;
}

bool WriteWholeFile(const std::string& fileName, const std::vector<std::uint8_t>& bytes, std::string* error) {
    // Through a temporary file: a write that fails half way (a full disk)
    // leaves the old file as it was and no partial file behind.
    std::string reason;
    if (WriteFileAtomically(fileName, bytes.data(), bytes.size(), &reason)) return true;
    if (error) *error = "Cannot write \"" + fileName + "\": " + reason + ".";
    return false;
}

namespace {

bool LoadBmp(const std::string& fileName, TFastDIB& picture, std::string* error) {
    auto fail = [&](const std::string& text) {
        if (error) *error = text;
        return false;
    };
    std::int64_t headerW = 0, headerH = 0;
    if (BmpHeaderSize(fileName, headerW, headerH)) {
        const std::string tooLarge = CheckPictureSize(headerW, headerH);
        if (!tooLarge.empty()) return fail(tooLarge);
    }
    QImageReader reader(Q(fileName), "bmp");
    if (!reader.canRead())
        return fail("\"" + fileName + "\" is not a valid bitmap file.");
    const QSize size = reader.size();
    if (size.isValid()) {
        const std::string tooLarge = CheckPictureSize(size.width(), size.height());
        if (!tooLarge.empty()) return fail(tooLarge);
    }
    QImage image;
    if (!reader.read(&image) || image.isNull())
        return fail("\"" + fileName + "\" is not a valid bitmap file (" + reader.errorString().toStdString() + ").");
    const std::string tooLarge = CheckPictureSize(image.width(), image.height());
    if (!tooLarge.empty()) return fail(tooLarge);
    TFastDIB loaded;
    if (!SurfaceFromImage(loaded, image)) return fail("Not enough memory to load \"" + fileName + "\".");
    picture = std::move(loaded);
    return true;
}

bool SaveBmp(const std::string& fileName, const TFastDIB& picture, std::string* error) {
    std::vector<std::uint8_t> bytes;
    EncodeBmp(picture, bytes);
    return WriteWholeFile(fileName, bytes, error);
}

}  // namespace

bool LoadImageFile(const std::string& fileName, TFastDIB& picture, std::string* error) {
    static RaiseQtLimit raise;
    auto fail = [&](const std::string& text) {
        if (error) *error = text;
        return false;
    };
    std::error_code ec;
    if (!std::filesystem::is_regular_file(fileName, ec))
        return fail("Cannot open file \"" + fileName + "\". No such file.");
    const auto format = FormatFromExtension(fileName);
    if (!format)
        return fail("Cannot open \"" + fileName + "\": unknown picture file extension \"." +
                    FileExtension(fileName) + "\".");
    if (*format == PictureFormat::Bmp) return LoadBmp(fileName, picture, error);
    std::vector<std::uint8_t> bytes;
    if (!ReadWholeFile(fileName, bytes, error)) return false;
    std::string why;
    const bool ok = *format == PictureFormat::Jpeg ? DecodeJpeg(bytes.data(), bytes.size(), picture, &why)
                                                   : DecodeGif(bytes.data(), bytes.size(), picture, &why);
    if (!ok) return fail("Cannot open \"" + fileName + "\": " + why);
    return true;
}

bool SavePictureAs(const std::string& fileName, const TFastDIB& picture, PictureFormat format,
                   int jpegQuality, std::string* error) {
    if (picture.Empty()) {
        if (error) *error = "Cannot write \"" + fileName + "\": there is no picture.";
        return false;
    }
    std::vector<std::uint8_t> bytes;
    std::string why;
    switch (format) {
    case PictureFormat::Bmp:
        return SaveBmp(fileName, picture, error);
    case PictureFormat::Jpeg:
        if (!EncodeJpeg(picture, jpegQuality, bytes, &why)) break;
        return WriteWholeFile(fileName, bytes, error);
    case PictureFormat::Gif: {
        PalettePicture reduced;
        if (!ReduceForGif(picture, reduced, &why) ||
            !EncodeGif(reduced, GifTransparency::NoExtension, 0, bytes, &why))
            break;
        return WriteWholeFile(fileName, bytes, error);
    }
    }
    if (error) *error = "Cannot write \"" + fileName + "\": " + why;
    return false;
}

bool SaveImageFile(const std::string& fileName, const TFastDIB& picture, std::string* error, int jpegQuality) {
    const auto format = FormatFromExtension(fileName);
    if (!format) {
        if (error)
            *error = "Cannot save \"" + fileName + "\": unknown picture file extension \"." +
                     FileExtension(fileName) + "\".";
        return false;
    }
    return SavePictureAs(fileName, picture, *format, jpegQuality, error);
}
