#include "io/image_files.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <cstdio>
#include <filesystem>

#include <QImage>

#include "core/atomic_file.h"
#include "core/text_case.h"
#include "io/bmp_file.h"
#include "io/bmp_codec.h"
#include "io/gif_codec.h"
#include "io/jpeg_codec.h"
#include "io/picture_header.h"
#include "io/qt_formats.h"
#include "io/tga_codec.h"

// This lists the formats that are refused, so a new enum value counts as writable until it is
// named here; it would then need its own case in SavePictureAs.
bool CanWriteFormat(PictureFormat format) { return format != PictureFormat::Tiff && format != PictureFormat::Tga; }

PictureFormat SaveFormatForName(const std::string& fileName) {
    // Only the name itself counts: a folder called "old.gifs" must not turn
    // every picture saved in it into a GIF.
    const std::string upper = AsciiUppered(std::filesystem::path(fileName).filename().string());
    // The order of these tests decides names with several matches: "a.bmp.gif" is a GIF. A result
    // always comes back, so "photo.tga" and a name without a dot both give JPEG, whereas
    // FormatFromExtension gives TGA and nullopt for them.
    if (upper.find(".GIF") != std::string::npos) return PictureFormat::Gif;
    if (upper.find(".BMP") != std::string::npos) return PictureFormat::Bmp;
    if (upper.find(".PNG") != std::string::npos) return PictureFormat::Png;
    if (upper.find(".WEBP") != std::string::npos) return PictureFormat::Webp;
    return PictureFormat::Jpeg;
}

bool ReadWholeFile(const std::string& fileName, std::vector<std::uint8_t>& bytes, std::string* error) {
    auto fail = [&](const std::string& text) {
        if (error) *error = text;
        return false;
    };
    std::error_code ec;
    // The size is checked before the buffer is allocated, so an oversized file costs no memory. A
    // file of exactly kMaxPictureFileBytes is still accepted. The error_code form reports a
    // missing file through ec instead of throwing.
    const auto size = std::filesystem::file_size(fileName, ec);
    if (ec) return fail("Cannot open file \"" + fileName + "\". " + ec.message() + ".");
    if (size > std::uintmax_t(kMaxPictureFileBytes))
        return fail("The file \"" + fileName + "\" is too large to be a picture this program can open.");
    std::FILE* f = std::fopen(fileName.c_str(), "rb");
    if (!f) return fail("Cannot open file \"" + fileName + "\".");
    std::vector<std::uint8_t> data(static_cast<std::size_t>(size));
    // An empty file skips the read and succeeds with no bytes; LoadImageFile is the one that
    // refuses it.
    const std::size_t got = data.empty() ? 0 : std::fread(data.data(), 1, data.size(), f);
    // The error flag has to be read before fclose, after which the stream may no longer be used.
    const bool bad = std::ferror(f) != 0;
    std::fclose(f);
    // A count below the measured size, such as when the file shrank after it was measured, is a
    // failure too. `bytes` is replaced only past this point, so a failed read leaves it as it was.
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

bool SaveBmp(const std::string& fileName, const TFastDIB& picture, std::string* error) {
    // The same bytes as Qt's 24-bit BMP of the picture, written straight
    // from the surface (through a temporary file, see WritePlainBmp).
    return WritePlainBmp(fileName, picture, kPictureDotsPerMeter, kPictureDotsPerMeter, error);
}

}  // namespace

namespace {
bool DecodeAs(const std::vector<std::uint8_t>& bytes, PictureFormat format, std::optional<PictureFormat> content,
              const std::string& fileName, TFastDIB& picture, std::string* error, TPixel24 background);
}  // namespace

bool LoadImageFile(const std::string& fileName, TFastDIB& picture, std::string* error, TPixel24 background) {
    auto fail = [&](const std::string& text) {
        if (error) *error = text;
        return false;
    };
    std::error_code ec;
    if (!std::filesystem::is_regular_file(fileName, ec)) {
        if (std::filesystem::is_directory(fileName, ec))
            return fail("Cannot open \"" + fileName + "\": it is a folder, not a picture file.");
        return fail("Cannot open file \"" + fileName + "\". No such file.");
    }
    const auto format = FormatFromExtension(fileName);
    if (!format) {
        const std::string ext = FileExtension(fileName);
        return fail("Cannot open \"" + fileName + "\": " +
                    (ext.empty() ? std::string("the name has no extension to tell its picture format")
                                 : "\"." + ext + "\" is not a picture format this program reads") +
                    " (it reads .bmp, .jpg, .jpeg, .gif, .png, .webp, .tif, .tiff and .tga files).");
    }
    std::vector<std::uint8_t> bytes;
    if (!ReadWholeFile(fileName, bytes, error)) return false;
    if (bytes.empty()) return fail("Cannot open \"" + fileName + "\": the file is empty.");
    // A TGA has no signature: its first bytes may look like anything.
    const auto content = FormatFromContent(bytes.data(), bytes.size());
    if (content && *content != *format && *format != PictureFormat::Tga)
        return fail("Cannot open \"" + fileName + "\": it is named as a " + std::string(FormatName(*format)) +
                    " picture but holds a " + std::string(FormatName(*content)) + " picture.");
    return DecodeAs(bytes, *format, content, fileName, picture, error, background);
}

bool DecodePictureBytes(const std::vector<std::uint8_t>& bytes, const std::string& source, TFastDIB& picture,
                        std::string* error, TPixel24 background) {
    if (bytes.empty()) return FailWith(error, "Cannot read a picture from " + source + ": it is empty.");
    const auto content = FormatFromContent(bytes.data(), bytes.size());
    if (!content)
        return FailWith(error, "Cannot read a picture from " + source +
                                   ": its first bytes are those of no picture format this program reads "
                                   "(a TGA picture needs a file name ending in .tga).");
    return DecodeAs(bytes, *content, content, source, picture, error, background);
}

namespace {

bool DecodeAs(const std::vector<std::uint8_t>& bytes, PictureFormat format, std::optional<PictureFormat> content,
              const std::string& fileName, TFastDIB& picture, std::string* error, TPixel24 background) {
    auto fail = [&](const std::string& text) { return FailWith(error, text); };
    // The header's size first: a picture past the limits is refused as
    // such, whether or not its decoder would get that far.
    // (A TGA has no signature: bytes of another format are not read as one.)
    const bool headerOfFormat = format != PictureFormat::Tga || !content;
    // (A size of 0 or less is left to the decoder, which says what is wrong.)
    if (const auto header = headerOfFormat ? ReadPictureHeader(bytes, format, nullptr) : std::nullopt;
        header && header->width > 0 && header->height > 0) {
        if (const std::string tooLarge = CheckPictureSize(header->width, header->height); !tooLarge.empty())
            return fail("Cannot open \"" + fileName + "\": " + tooLarge);
    }
    std::string why;
    bool ok = false;
    switch (format) {
        case PictureFormat::Bmp: ok = DecodeBmp(bytes.data(), bytes.size(), background, picture, &why); break;
        case PictureFormat::Jpeg: ok = DecodeJpeg(bytes.data(), bytes.size(), picture, &why); break;
        case PictureFormat::Gif: ok = DecodeGif(bytes.data(), bytes.size(), picture, &why); break;
        case PictureFormat::Png: ok = DecodeWithQt(bytes.data(), bytes.size(), "png", background, picture, &why); break;
        case PictureFormat::Webp:
            ok = DecodeWithQt(bytes.data(), bytes.size(), "webp", background, picture, &why);
            break;
        case PictureFormat::Tiff:
            ok = DecodeWithQt(bytes.data(), bytes.size(), "tiff", background, picture, &why);
            break;
        case PictureFormat::Tga: ok = DecodeTga(bytes.data(), bytes.size(), background, picture, &why); break;
    }
    // A TGA is read whatever its first bytes are; when that fails and they
    // are another format's signature, that is the likelier story.
    if (!ok && format == PictureFormat::Tga && content)
        return fail("Cannot open \"" + fileName + "\": it is named as a TGA picture but holds a " +
                    std::string(FormatName(*content)) + " picture.");
    if (!ok) return fail("Cannot open \"" + fileName + "\": " + why);
    return true;
}

}  // namespace

bool SavePictureAs(const std::string& fileName, const TFastDIB& picture, PictureFormat format, int jpegQuality,
                   std::string* error) {
    if (picture.Empty()) {
        if (error) *error = "Cannot write \"" + fileName + "\": there is no picture.";
        return false;
    }
    std::vector<std::uint8_t> bytes;
    std::string why;
    // A `break` means that encoding failed with its reason in `why`, and leads to the shared
    // message at the end. The write calls return directly because they fill `error` themselves;
    // going through the end would overwrite their message.
    switch (format) {
        case PictureFormat::Bmp: return SaveBmp(fileName, picture, error);
        case PictureFormat::Jpeg:
            if (!EncodeJpeg(picture, jpegQuality, bytes, &why)) break;
            return WriteWholeFile(fileName, bytes, error);
        case PictureFormat::Gif: {
            // The encoder needs a palette picture, so the colours are reduced first. With
            // NoExtension no transparent colour is written, so the index 0 passed along has no
            // effect.
            PalettePicture reduced;
            if (!ReduceForGif(picture, reduced, &why) ||
                !EncodeGif(reduced, GifTransparency::NoExtension, 0, bytes, &why))
                break;
            return WriteWholeFile(fileName, bytes, error);
        }
        case PictureFormat::Png:
        case PictureFormat::Webp:
            if (!EncodeWithQt(picture, format == PictureFormat::Png ? "png" : "webp", jpegQuality, bytes, &why)) break;
            return WriteWholeFile(fileName, bytes, error);
        case PictureFormat::Tiff:
        case PictureFormat::Tga:
            why = "the program does not write " + std::string(FormatName(format)) + " files.";
            break;
    }
    if (error) *error = "Cannot write \"" + fileName + "\": " + why;
    return false;
}

// An empty result means the name can be written. Past the first test, a format that is set can
// only be TIFF or TGA, which are read but not written; otherwise the extension is missing or
// unknown.
std::string UnwritableNameReason(const std::string& fileName) {
    const auto format = FormatFromExtension(fileName);
    if (format && CanWriteFormat(*format)) return {};
    const std::string ext = FileExtension(fileName);
    std::string why = ext.empty() ? "the name has no extension to choose the picture format"
                      : format
                          ? "the program reads " + std::string(FormatName(*format)) + " files but does not write them"
                          : "\"." + ext + "\" is not a picture format this program writes";
    return why + " (use .bmp, .jpg, .jpeg, .gif, .png or .webp).";
}

bool SaveImageFile(const std::string& fileName, const TFastDIB& picture, std::string* error, int jpegQuality) {
    const auto format = FormatFromExtension(fileName);
    // The test for a missing format must come first, since *format may be read only when there is
    // one. UnwritableNameReason applies the same condition, so its text is never empty here.
    if (!format || !CanWriteFormat(*format)) {
        if (error) *error = "Cannot save \"" + fileName + "\": " + UnwritableNameReason(fileName);
        return false;
    }
    return SavePictureAs(fileName, picture, *format, jpegQuality, error);
}
