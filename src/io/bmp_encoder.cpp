/*
 * Builds the whole file in one zero-filled buffer: both headers go in at fixed offsets, then each
 * row is copied to its place counted from the bottom. Header fields that are not set, the
 * compression field among them, keep the buffer's zeros.
 */
#include "io/bmp_encoder.h"

#include <cstring>

namespace {

// The resolution the toolkit's own BMP writer records (96 dots per inch).
constexpr std::uint32_t kDotsPerMetre = 3780;

void Put16(std::uint8_t* p, std::uint32_t v) {
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
}

void Put32(std::uint8_t* p, std::uint32_t v) {
    Put16(p, v & 0xFFFF);
    Put16(p + 2, v >> 16);
}

}  // namespace

void EncodeBmp(const TFastDIB& picture, std::vector<std::uint8_t>& out) {
    const int w = picture.Width(), h = picture.Height();
    // A width of 5 gives 15 bytes, rounded up to 16.
    const std::size_t stride = (std::size_t(w) * 3 + 3) / 4 * 4;
    const std::size_t pixelBytes = stride * std::size_t(h);
    std::vector<std::uint8_t> bytes(54 + pixelBytes);
    std::uint8_t* p = bytes.data();
    p[0] = 'B';
    p[1] = 'M';
    Put32(p + 2, static_cast<std::uint32_t>(bytes.size()));
    Put32(p + 10, 54);
    Put32(p + 14, 40);
    Put32(p + 18, static_cast<std::uint32_t>(w));
    Put32(p + 22, static_cast<std::uint32_t>(h));
    Put16(p + 26, 1);
    Put16(p + 28, 24);
    Put32(p + 34, static_cast<std::uint32_t>(pixelBytes));
    Put32(p + 38, kDotsPerMetre);
    Put32(p + 42, kDotsPerMetre);
    for (int y = 0; y < h; ++y) {
        std::uint8_t* row = p + 54 + std::size_t(h - 1 - y) * stride;
        // Copies the pixel bytes alone, so the padding keeps its zeros.
        std::memcpy(row, picture.Row(y), std::size_t(w) * 3);
    }
    // Handed over last: if the allocation throws, `out` still has its old content.
    out = std::move(bytes);
}
