#include "io/bmp_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace {

std::uint32_t U32(const unsigned char* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t(p[3]) << 24);
}
std::uint16_t U16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
void Put32(unsigned char* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(v >> (8 * i));
}
void Put16(unsigned char* p, std::uint16_t v) {
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
}

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

}  // namespace

PlainBmpRead ReadPlainBmp(const std::string& fileName, TFastDIB& picture) {
    std::unique_ptr<std::FILE, FileCloser> f(std::fopen(fileName.c_str(), "rb"));
    if (!f) return PlainBmpRead::NotPlain;
    unsigned char h[54] = {};
    if (std::fread(h, 1, sizeof h, f.get()) != sizeof h) return PlainBmpRead::NotPlain;
    if (h[0] != 'B' || h[1] != 'M') return PlainBmpRead::NotPlain;
    const std::uint32_t offset = U32(h + 10);
    const std::uint32_t infoSize = U32(h + 14);
    const std::int32_t width = static_cast<std::int32_t>(U32(h + 18));
    const std::int32_t rawHeight = static_cast<std::int32_t>(U32(h + 22));
    // Only the plain layout: BITMAPINFOHEADER or a later one, one plane,
    // 24 bits, no compression, a sane size.
    if (infoSize != 40 && infoSize != 108 && infoSize != 124) return PlainBmpRead::NotPlain;
    if (U16(h + 26) != 1 || U16(h + 28) != 24 || U32(h + 30) != 0) return PlainBmpRead::NotPlain;
    if (width <= 0 || rawHeight == 0 || rawHeight == INT32_MIN) return PlainBmpRead::NotPlain;
    if (offset < 14 + infoSize) return PlainBmpRead::NotPlain;
    const bool topDown = rawHeight < 0;
    const int height = topDown ? -rawHeight : rawHeight;
    const std::int64_t stride = TFastDIB::StrideFor(width);
    if (stride < 0) return PlainBmpRead::NotPlain;
    // Every row must be there; a short file goes to the general reader.
    if (std::fseek(f.get(), 0, SEEK_END) != 0) return PlainBmpRead::NotPlain;
    const long fileSize = std::ftell(f.get());
    if (fileSize < 0 || static_cast<std::int64_t>(fileSize) < offset + stride * height)
        return PlainBmpRead::NotPlain;
    if (std::fseek(f.get(), static_cast<long>(offset), SEEK_SET) != 0) return PlainBmpRead::NotPlain;

    TFastDIB loaded;
    if (!loaded.Allocate(width, height)) return PlainBmpRead::NoMemory;
    if (topDown) {
        if (std::fread(loaded.Bits(), 1, static_cast<std::size_t>(loaded.ImageBytes()), f.get()) !=
            static_cast<std::size_t>(loaded.ImageBytes()))
            return PlainBmpRead::NotPlain;
    } else {
        for (int y = height - 1; y >= 0; --y)
            if (std::fread(loaded.Row(y), 1, static_cast<std::size_t>(stride), f.get()) !=
                static_cast<std::size_t>(stride))
                return PlainBmpRead::NotPlain;
    }
    // The padding bytes of a row are not pixels: keep them zero.
    if (loaded.RowPadding() > 0) {
        const std::size_t used = 3 * static_cast<std::size_t>(width);
        for (int y = 0; y < height; ++y) std::memset(loaded.Row(y) + used, 0, static_cast<std::size_t>(loaded.RowPadding()));
    }
    picture = std::move(loaded);
    return PlainBmpRead::Loaded;
}

bool WritePlainBmp(const std::string& fileName, const TFastDIB& picture, int dotsPerMeterX,
                   int dotsPerMeterY, std::string* error) {
    auto fail = [&] {
        if (error) *error = "Cannot write \"" + fileName + "\": " + std::strerror(errno) + ".";
        return false;
    };
    const std::uint32_t imageBytes = static_cast<std::uint32_t>(picture.ImageBytes());
    unsigned char h[54] = {};
    h[0] = 'B';
    h[1] = 'M';
    Put32(h + 2, 54 + imageBytes);
    Put32(h + 10, 54);
    Put32(h + 14, 40);
    Put32(h + 18, static_cast<std::uint32_t>(picture.Width()));
    Put32(h + 22, static_cast<std::uint32_t>(picture.Height()));
    Put16(h + 26, 1);
    Put16(h + 28, 24);
    Put32(h + 34, imageBytes);
    Put32(h + 38, static_cast<std::uint32_t>(dotsPerMeterX));
    Put32(h + 42, static_cast<std::uint32_t>(dotsPerMeterY));
    std::unique_ptr<std::FILE, FileCloser> f(std::fopen(fileName.c_str(), "wb"));
    if (!f) return fail();
    if (std::fwrite(h, 1, sizeof h, f.get()) != sizeof h) return fail();
    // Rows bottom-up, gathered into blocks of about 1 MiB per write.
    const std::size_t stride = static_cast<std::size_t>(picture.Stride());
    const std::size_t used = 3 * static_cast<std::size_t>(picture.Width());
    const std::size_t rowsPerBlock = std::max<std::size_t>(1, (std::size_t{1} << 20) / stride);
    std::vector<std::uint8_t> block(rowsPerBlock * stride, 0);
    int y = picture.Height() - 1;
    while (y >= 0) {
        std::size_t n = 0;
        for (; n < rowsPerBlock && y >= 0; ++n, --y) {
            std::uint8_t* out = block.data() + n * stride;
            std::memcpy(out, picture.Row(y), used);
            std::memset(out + used, 0, stride - used);
        }
        if (std::fwrite(block.data(), 1, n * stride, f.get()) != n * stride) return fail();
    }
    if (std::fclose(f.release()) != 0) return fail();
    return true;
}
