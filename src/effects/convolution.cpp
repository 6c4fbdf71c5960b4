// TBB before Qt: Qt's keywords are off in the engine, but keep the order anyway.
#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>

#include "effects/convolution.h"

#include <algorithm>
#include <cstring>

#include "core/number_format.h"
#include "core/pixel_math.h"

namespace {

// Builds the (W + 2) x (H + 2) wrapped copy.  Frame rows and columns come
// from the opposite edge; the corner cells repeat the nearest own corner.
void BuildPaddedCopy(const TFastDIB& s, TFastDIB& p) {
    const int w = s.Width(), h = s.Height();
    if (!p.Allocate(w + 2, h + 2)) return;
    tbb::parallel_for(tbb::blocked_range<int>(0, h, 64), [&](const tbb::blocked_range<int>& rows) {
        for (int y = rows.begin(); y != rows.end(); ++y) {
            const TPixel24* src = s.PixelRow(y);
            TPixel24* dst = p.PixelRow(y + 1);
            std::memcpy(dst + 1, src, 3 * static_cast<std::size_t>(w));
            dst[0] = src[w - 1];
            dst[w + 1] = src[0];
        }
    });
    std::memcpy(p.PixelRow(0) + 1, s.PixelRow(h - 1), 3 * static_cast<std::size_t>(w));
    std::memcpy(p.PixelRow(h + 1) + 1, s.PixelRow(0), 3 * static_cast<std::size_t>(w));
    p.PixelRow(0)[0] = s.PixelAt(0, 0);
    p.PixelRow(0)[w + 1] = s.PixelAt(0, w - 1);
    p.PixelRow(h + 1)[0] = s.PixelAt(h - 1, 0);
    p.PixelRow(h + 1)[w + 1] = s.PixelAt(h - 1, w - 1);
}

// Signed division truncating toward zero, then the filters' clamp.
inline std::uint8_t Finish(std::int32_t sum, std::int32_t divisor) {
    return static_cast<std::uint8_t>(ClampFilter(sum / divisor));
}

// Exact integer form of one row: wrapping 32-bit sums, division truncating
// toward zero, the filters' clamp.
void ConvolveRowInt(const std::uint8_t* r0, const std::uint8_t* r1, const std::uint8_t* r2, std::uint8_t* out,
                    int bytes, const std::array<std::int32_t, 9>& k, std::int32_t div) {
    for (int b = 0; b < bytes; ++b) {
        const std::uint32_t sum =
            std::uint32_t(k[0]) * r0[b] + std::uint32_t(k[1]) * r0[b + 3] + std::uint32_t(k[2]) * r0[b + 6] +
            std::uint32_t(k[3]) * r1[b] + std::uint32_t(k[4]) * r1[b + 3] + std::uint32_t(k[5]) * r1[b + 6] +
            std::uint32_t(k[6]) * r2[b] + std::uint32_t(k[7]) * r2[b + 3] + std::uint32_t(k[8]) * r2[b + 6];
        out[b] = Finish(static_cast<std::int32_t>(sum), div);
    }
}

// The same row for kernels whose sums stay below 2^24 in size: the quotient
// comes from a float reciprocal (exact to within one for such sums) and is
// then corrected in integers, which gives exactly the truncated quotient.
// Negative sums clamp to 0 whatever the division gives, so only sums >= 0
// are divided.  Free of branches, so it vectorises.
__attribute__((target_clones("avx2", "default")))
void ConvolveRowSmall(const std::uint8_t* __restrict r0, const std::uint8_t* __restrict r1,
                      const std::uint8_t* __restrict r2, std::uint8_t* __restrict out, int bytes,
                      const std::int32_t* __restrict k, std::int32_t div, float inv) {
    for (int b = 0; b < bytes; ++b) {
        std::int32_t sum = k[0] * r0[b] + k[1] * r0[b + 3] + k[2] * r0[b + 6] + k[3] * r1[b] + k[4] * r1[b + 3] +
                           k[5] * r1[b + 6] + k[6] * r2[b] + k[7] * r2[b + 3] + k[8] * r2[b + 6];
        sum = sum < 0 ? 0 : sum;
        std::int32_t q = static_cast<std::int32_t>(static_cast<float>(sum) * inv);
        q = (q + 1) * div <= sum ? q + 1 : q;
        q = q * div > sum ? q - 1 : q;
        q = q > 255 ? 255 : q;
        out[b] = static_cast<std::uint8_t>(q);
    }
}

// The narrowest form, for kernels whose sums (plus the divisor) stay below
// 2^15: 16-bit lanes.  The quotient estimate floor(sum * m / 2^16), with
// m = ceil(2^16 / divisor), is the true quotient or one more, since the
// excess sum * (m - 2^16 / divisor) / 2^16 stays below 1; one check fixes it.
__attribute__((target_clones("avx2", "default")))
void ConvolveRowNarrow(const std::uint8_t* __restrict r0, const std::uint8_t* __restrict r1,
                       const std::uint8_t* __restrict r2, std::uint8_t* __restrict out, int bytes,
                       const std::int16_t* __restrict k, std::uint16_t div, std::uint16_t magic) {
    for (int b = 0; b < bytes; ++b) {
        std::int16_t sum = static_cast<std::int16_t>(
            k[0] * r0[b] + k[1] * r0[b + 3] + k[2] * r0[b + 6] + k[3] * r1[b] + k[4] * r1[b + 3] +
            k[5] * r1[b + 6] + k[6] * r2[b] + k[7] * r2[b + 3] + k[8] * r2[b + 6]);
        const std::uint16_t pos = static_cast<std::uint16_t>(sum < 0 ? 0 : sum);
        std::uint16_t q = static_cast<std::uint16_t>((static_cast<std::uint32_t>(pos) * magic) >> 16);
        q = static_cast<std::uint16_t>(static_cast<std::uint16_t>(q * div) > pos ? q - 1 : q);
        q = q > 255 ? 255 : q;
        out[b] = static_cast<std::uint8_t>(q);
    }
}

}  // namespace

bool Convolve3x3(TFastDIB& image, const Kernel3x3& kernel) {
    if (kernel.divisor == 0) return false;
    if (image.Empty()) return true;
    TFastDIB padded;
    BuildPaddedCopy(image, padded);
    if (padded.Empty()) return false;
    const std::int32_t div = kernel.divisor;
    const auto& k = kernel.weights;
    std::int64_t absSum = 0;
    for (std::int32_t w : k) absSum += w < 0 ? -std::int64_t(w) : std::int64_t(w);
    const bool exactInFloat = absSum * 255 + 2 * std::int64_t(div) < (1 << 24);
    const bool narrow = absSum * 255 + std::int64_t(div) < (1 << 15);
    std::int16_t k16[9];
    for (int i = 0; i < 9; ++i) k16[i] = static_cast<std::int16_t>(k[static_cast<std::size_t>(i)]);
    const auto magic = static_cast<std::uint16_t>(div == 1 ? 0 : (65536 + div - 1) / div);
    const int bytes = 3 * image.Width();
    tbb::parallel_for(tbb::blocked_range<int>(0, image.Height(), 16), [&](const tbb::blocked_range<int>& rows) {
        for (int y = rows.begin(); y != rows.end(); ++y) {
            if (narrow && div > 1)
                ConvolveRowNarrow(padded.Row(y), padded.Row(y + 1), padded.Row(y + 2), image.Row(y), bytes, k16,
                                  static_cast<std::uint16_t>(div), magic);
            else if (exactInFloat)
                ConvolveRowSmall(padded.Row(y), padded.Row(y + 1), padded.Row(y + 2), image.Row(y), bytes, k.data(),
                                 div, 1.0f / static_cast<float>(div));
            else
                ConvolveRowInt(padded.Row(y), padded.Row(y + 1), padded.Row(y + 2), image.Row(y), bytes, k, div);
        }
    });
    return true;
}

std::optional<Kernel3x3> FixedKernel(int n) {
    switch (n) {
        case 0: return Kernel3x3{{2, 2, 2, 2, 0, 2, 2, 2, 2}, 16};
        case 1: return Kernel3x3{{0, 1, 0, 1, 2, 1, 0, 1, 0}, 6};
        case 2: return Kernel3x3{{-1, -1, -1, -1, 9, -1, -1, -1, -1}, 1};
        case 3: return Kernel3x3{{0, -1, 0, -1, 5, -1, 0, -1, 0}, 1};
        case 4: return Kernel3x3{{2, 0, 2, 0, 1, 0, 2, 0, -6}, 1};
        case 5: return Kernel3x3{{1, 0, 1, 0, 0, 0, 1, 0, -2}, 1};
        case 7: return Kernel3x3{{-1, -1, -1, -1, 9, -1, -1, -1, -1}, 1};
        case 8: return Kernel3x3{{-1, -1, -1, -1, 16, -1, -1, -1, -1}, 8};
        case 9: return Kernel3x3{{-1, -1, -1, -1, 8, -1, -1, -1, -1}, 1};
        case 10: return Kernel3x3{{3, 3, 3, 3, 8, 3, 3, 3, 3}, 32};
        case 11: return Kernel3x3{{1, 1, 1, 1, -2, 1, -1, -1, -1}, 1};
        case 12: return Kernel3x3{{1, 2, 1, 2, 4, 2, 1, 2, 1}, 16};
        default: return std::nullopt;
    }
}

void ClassicEmboss(TFastDIB& image, TFastDIB& scratch, std::int32_t amount) {
    const int w = image.Width(), h = image.Height();
    if (image.Empty()) return;
    CopySurface(image, scratch);
    if (scratch.Empty()) return;
    const int half = amount / 2;
    tbb::parallel_for(tbb::blocked_range<int>(0, h, 16), [&](const tbb::blocked_range<int>& rows) {
        for (int y = rows.begin(); y != rows.end(); ++y) {
            const std::uint8_t* here = scratch.Row(y);
            const std::uint8_t* ahead = scratch.Row(WrapIndex(y + 2, h));
            std::uint8_t* out = image.Row(y);
            for (int x = 0; x < w; ++x) {
                const int xa = WrapIndex(x + 2, w);
                for (int c = 0; c < 3; ++c)
                    out[3 * x + c] = static_cast<std::uint8_t>(
                        ClampFilter(int(ahead[3 * xa + c]) + half - int(here[3 * x + c])));
            }
        }
    });
}

FilterModel::FilterModel() {
    for (std::size_t i = 0; i < texts.size(); ++i) texts[i] = kDefaults[i];
}

std::optional<Kernel3x3> FilterModel::ToKernel(std::string* error) const {
    Kernel3x3 k{};
    for (std::size_t i = 0; i < 10; ++i) {
        const auto v = ParseInt32(texts[i]);
        if (!v) {
            if (error) *error = InvalidIntegerMessage(texts[i]);
            return std::nullopt;
        }
        if (i < 9) {
            k.weights[i] = *v;
        } else {
            k.divisor = static_cast<std::uint16_t>(static_cast<std::uint32_t>(*v) & 0xFFFF);
            if (k.divisor == 0) {
                if (error)
                    *error = *v == 0 ? "The divisor cannot be 0. Enter a divisor from 1 to 65535."
                                     : "The divisor " + texts[i] +
                                           " acts as 0 (only its low 16 bits count), and nothing can be "
                                           "divided by 0. Enter a divisor from 1 to 65535.";
                return std::nullopt;
            }
        }
    }
    return k;
}

std::string FilterModel::LogLine() const {
    std::string line = "Design Your Own Filter, Settings: ";
    for (std::size_t i = 0; i < 9; ++i) line += texts[i] + " ";
    line += ", Divisor " + texts[9];
    return line;
}
