#include "io/image_files.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>

#include <QImageReader>
#include <QImageWriter>
#include <QString>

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

std::string CheckPictureSize(std::int64_t width, std::int64_t height) {
    if (width <= 0 || height <= 0)
        return "The picture has no pixels (" + std::to_string(width) + " x " + std::to_string(height) + ").";
    if (width > kMaxPictureSide || height > kMaxPictureSide || width * height > kMaxPicturePixels)
        return "The picture is too large: " + std::to_string(width) + " x " + std::to_string(height) +
               " pixels. The limit is " + std::to_string(kMaxPictureSide) + " pixels a side and " +
               std::to_string(kMaxPicturePixels / (1024 * 1024)) + " megapixels in all.";
    return {};
}

std::string FileExtension(const std::string& fileName) {
    const std::string name = std::filesystem::path(fileName).filename().string();
    const auto dot = name.rfind('.');
    if (dot == std::string::npos) return {};
    std::string ext = name.substr(dot + 1);
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext;
}

bool LoadImageFile(const std::string& fileName, TFastDIB& picture, std::string* error) {
    static RaiseQtLimit raise;
    auto fail = [&](const std::string& text) {
        if (error) *error = text;
        return false;
    };
    std::error_code ec;
    if (!std::filesystem::is_regular_file(fileName, ec))
        return fail("Cannot open file \"" + fileName + "\". No such file.");
    const std::string ext = FileExtension(fileName);
    if (ext != "bmp")
        return fail("Cannot open \"" + fileName + "\": unknown picture file extension \"." + ext + "\".");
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

bool SaveImageFile(const std::string& fileName, const TFastDIB& picture, std::string* error) {
    auto fail = [&](const std::string& text) {
        if (error) *error = text;
        return false;
    };
    const std::string ext = FileExtension(fileName);
    if (ext != "bmp")
        return fail("Cannot save \"" + fileName + "\": unknown picture file extension \"." + ext + "\".");
    QImageWriter writer(Q(fileName), "bmp");
    // Qt writes Format_BGR888 as a 24-bit BMP.
    if (!writer.write(picture.ConstView()))
        return fail("Cannot write \"" + fileName + "\": " + writer.errorString().toStdString());
    return true;
}
