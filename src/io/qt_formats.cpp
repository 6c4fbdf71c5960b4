#include "io/qt_formats.h"

#include <algorithm>

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>

#include "core/qt_text.h"
#include "core/picture_limits.h"
#include "io/file_errors.h"

namespace {

std::string FormatLabel(const char* format) {
    const std::string f = format;
    if (f == "png") return "PNG";
    if (f == "webp") return "WebP";
    if (f == "tiff") return "TIFF";
    if (f == "tga") return "TGA";
    return f;
}

// Qt refuses images above its allocation limit; raise it to fit our own
// limit at 16 bits a channel.
void RaiseAllocationLimit() {
    // A local static runs its initialiser once, even when several threads decode at the same time.
    static const bool raised = [] {
        // Four channels of 16 bits take 8 bytes a pixel. Qt counts the limit in megabytes, and the
        // added 64 more than covers what the division drops.
        QImageReader::setAllocationLimit(int(kMaxPicturePixels * 8 / (1024 * 1024)) + 64);
        return true;
    }();
    (void)raised;
}

// The 127 rounds to nearest: black at alpha 128 over white is (0 + 255 * 127 + 127) / 255 = 127.
std::uint8_t Blend8(int c, int a, int bg) { return static_cast<std::uint8_t>((c * a + bg * (255 - a) + 127) / 255); }

// 16-bit colour and alpha over an 8-bit background, rounded to 8 bits.
std::uint8_t Blend16(std::uint64_t c, std::uint64_t a, std::uint64_t bg) {
    // The factor 257 widens the background to 16 bits, as 255 * 257 = 65535. Dividing by 65535
    // takes out the alpha weight, and by 257 returns to 8 bits.
    constexpr std::uint64_t kDen = 65535ull * 257;
    const std::uint64_t num = c * a + bg * 257 * (65535 - a);
    // The denominator is odd, so both sides are doubled to add exactly one half before the
    // division.
    return static_cast<std::uint8_t>((num * 2 + kDen) / (2 * kDen));
}

bool ToSurface(const QImage& image, TPixel24 bg, TFastDIB& out) {
    const int w = image.width(), h = image.height();
    if (!out.TryAllocate(w, h)) return false;
    // Sixteen-bit grey has a depth of only 16, so the depth test alone would miss it.
    const bool wide = image.depth() > 32 || image.format() == QImage::Format_Grayscale16;
    if (wide) {
        // This format is not premultiplied by alpha, as Blend16 does that multiplication itself.
        const QImage src = image.convertToFormat(QImage::Format_RGBA64);
        if (src.isNull()) return false;
        for (int y = 0; y < h; ++y) {
            const auto* in = reinterpret_cast<const QRgba64*>(src.constScanLine(y));
            TPixel24* row = out.PixelRow(y);
            for (int x = 0; x < w; ++x) {
                const QRgba64 p = in[x];
                row[x] = TPixel24{Blend16(p.blue(), p.alpha(), bg.b), Blend16(p.green(), p.alpha(), bg.g),
                                  Blend16(p.red(), p.alpha(), bg.r)};
            }
        }
        return true;
    }
    const QImage src = image.convertToFormat(QImage::Format_ARGB32);
    if (src.isNull()) return false;
    for (int y = 0; y < h; ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(src.constScanLine(y));
        TPixel24* row = out.PixelRow(y);
        for (int x = 0; x < w; ++x) {
            const QRgb p = in[x];
            const int a = qAlpha(p);
            row[x] = TPixel24{Blend8(qBlue(p), a, bg.b), Blend8(qGreen(p), a, bg.g), Blend8(qRed(p), a, bg.r)};
        }
    }
    return true;
}

}  // namespace

bool DecodeWithQt(const std::uint8_t* data, std::size_t size, const char* format, TPixel24 background,
                  TFastDIB& picture, std::string* error) {
    RaiseAllocationLimit();
    const std::string label = FormatLabel(format);
    if (size == 0) return FailWith(error, "The file is empty.");
    if (size > std::size_t(kMaxPictureFileBytes)) return FailWith(error, "The file is too large.");
    // The array borrows the caller's memory without copying, so `data` must stay valid until the
    // reader is done.
    QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    reader.setAutoTransform(true);
    if (!reader.canRead()) return FailWith(error, "The file is not a " + label + " picture, or its header is damaged.");
    const QSize claimed = reader.size();
    // A format plugin may give no size before decoding; the check after the read then stands
    // alone.
    if (claimed.isValid()) {
        if (const std::string tooLarge = CheckPictureSize(claimed.width(), claimed.height()); !tooLarge.empty())
            return FailWith(error, tooLarge);
    }
    QImage image;
    if (!reader.read(&image) || image.isNull())
        return FailWith(error,
                        "The " + label + " picture is damaged or cut short (" + StdText(reader.errorString()) + ").");
    // The decoded size counts here, since a quarter turn from the recorded orientation swaps width
    // and height.
    if (const std::string tooLarge = CheckPictureSize(image.width(), image.height()); !tooLarge.empty())
        return FailWith(error, tooLarge);
    TFastDIB out;
    if (!ToSurface(image, background, out)) return FailWith(error, "There is not enough memory for the picture.");
    picture = std::move(out);
    return true;
}

bool EncodeWithQt(const TFastDIB& picture, const char* format, int quality, std::vector<std::uint8_t>& out,
                  std::string* error) {
    const std::string label = FormatLabel(format);
    QImage image = picture.ConstView().convertToFormat(QImage::Format_RGB888);
    if (image.isNull()) return FailWith(error, "There is not enough memory to write the picture.");
    image.setDotsPerMeterX(kPictureDotsPerMeter);
    image.setDotsPerMeterY(kPictureDotsPerMeter);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    // Qt's WebP writer is lossless at quality 100; PNG is always lossless.
    if (std::string(format) == "webp") writer.setQuality(std::clamp(quality, 0, 100));
    if (!writer.write(image))
        return FailWith(error, "The " + label + " picture could not be made (" + StdText(writer.errorString()) + ").");
    out.assign(bytes.begin(), bytes.end());
    return true;
}
