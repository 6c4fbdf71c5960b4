#include "effects/convolution.h"

#include <immintrin.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "core/number_format.h"
#include "core/row_progress.h"
#include "core/pixel_math.h"

namespace {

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
__attribute__((target_clones("avx2", "default"))) void ConvolveRowSmall(
    const std::uint8_t* __restrict r0, const std::uint8_t* __restrict r1, const std::uint8_t* __restrict r2,
    std::uint8_t* __restrict out, int bytes, const std::int32_t* __restrict k, std::int32_t div, float inv) {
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
// 2^15 in size: 16-bit lanes, every partial sum exact.  The quotient
// estimate floor(sum * m / 2^16), with m = ceil(2^16 / divisor), is the true
// quotient or one more, since the excess sum * (m - 2^16 / divisor) / 2^16
// stays below 1; one check fixes it.  q * divisor <= sum + divisor < 2^15,
// so the check fits signed 16-bit lanes.  A divisor of 1 only clamps, which
// the saturating pack does.  Each returns how many bytes it did; the caller
// finishes the rest with the scalar tail.
struct NarrowKernel {
    std::int16_t k[9];
    std::uint16_t div;
    std::uint16_t magic;  // 0 when div is 1
};

__attribute__((target("avx2"))) int ConvolveRowNarrowAvx2(const std::uint8_t* r0, const std::uint8_t* r1,
                                                          const std::uint8_t* r2, std::uint8_t* out, int bytes,
                                                          const NarrowKernel& nk) {
    __m256i kv[9];
    for (int i = 0; i < 9; ++i) kv[i] = _mm256_set1_epi16(nk.k[i]);
    const __m256i dv = _mm256_set1_epi16(static_cast<std::int16_t>(nk.div));
    const __m256i mv = _mm256_set1_epi16(static_cast<std::int16_t>(nk.magic));
    const __m256i zero = _mm256_setzero_si256();
    const bool divide = nk.div > 1;
#define TESS_LD(p) _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)))
    int b = 0;
    for (; b + 16 <= bytes; b += 16) {
        __m256i s = _mm256_mullo_epi16(TESS_LD(r0 + b), kv[0]);
        s = _mm256_add_epi16(s, _mm256_mullo_epi16(TESS_LD(r0 + b + 3), kv[1]));
        s = _mm256_add_epi16(s, _mm256_mullo_epi16(TESS_LD(r0 + b + 6), kv[2]));
        __m256i t = _mm256_mullo_epi16(TESS_LD(r1 + b), kv[3]);
        t = _mm256_add_epi16(t, _mm256_mullo_epi16(TESS_LD(r1 + b + 3), kv[4]));
        t = _mm256_add_epi16(t, _mm256_mullo_epi16(TESS_LD(r1 + b + 6), kv[5]));
        __m256i u = _mm256_mullo_epi16(TESS_LD(r2 + b), kv[6]);
        u = _mm256_add_epi16(u, _mm256_mullo_epi16(TESS_LD(r2 + b + 3), kv[7]));
        u = _mm256_add_epi16(u, _mm256_mullo_epi16(TESS_LD(r2 + b + 6), kv[8]));
        __m256i q = _mm256_max_epi16(_mm256_add_epi16(_mm256_add_epi16(s, t), u), zero);
        if (divide) {
            const __m256i pos = q;
            q = _mm256_mulhi_epu16(pos, mv);
            q = _mm256_add_epi16(q, _mm256_cmpgt_epi16(_mm256_mullo_epi16(q, dv), pos));
        }
        const __m128i packed = _mm_packus_epi16(_mm256_castsi256_si128(q), _mm256_extracti128_si256(q, 1));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + b), packed);
    }
#undef TESS_LD
    return b;
}

int ConvolveRowNarrowSse2(const std::uint8_t* r0, const std::uint8_t* r1, const std::uint8_t* r2, std::uint8_t* out,
                          int bytes, const NarrowKernel& nk) {
    __m128i kv[9];
    for (int i = 0; i < 9; ++i) kv[i] = _mm_set1_epi16(nk.k[i]);
    const __m128i dv = _mm_set1_epi16(static_cast<std::int16_t>(nk.div));
    const __m128i mv = _mm_set1_epi16(static_cast<std::int16_t>(nk.magic));
    const __m128i zero = _mm_setzero_si128();
    const bool divide = nk.div > 1;
    auto ld = [zero](const std::uint8_t* p) {
        return _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)), zero);
    };
    int b = 0;
    for (; b + 8 <= bytes; b += 8) {
        __m128i s = _mm_mullo_epi16(ld(r0 + b), kv[0]);
        s = _mm_add_epi16(s, _mm_mullo_epi16(ld(r0 + b + 3), kv[1]));
        s = _mm_add_epi16(s, _mm_mullo_epi16(ld(r0 + b + 6), kv[2]));
        s = _mm_add_epi16(s, _mm_mullo_epi16(ld(r1 + b), kv[3]));
        s = _mm_add_epi16(s, _mm_mullo_epi16(ld(r1 + b + 3), kv[4]));
        s = _mm_add_epi16(s, _mm_mullo_epi16(ld(r1 + b + 6), kv[5]));
        s = _mm_add_epi16(s, _mm_mullo_epi16(ld(r2 + b), kv[6]));
        s = _mm_add_epi16(s, _mm_mullo_epi16(ld(r2 + b + 3), kv[7]));
        s = _mm_add_epi16(s, _mm_mullo_epi16(ld(r2 + b + 6), kv[8]));
        __m128i q = _mm_max_epi16(s, zero);
        if (divide) {
            const __m128i pos = q;
            q = _mm_mulhi_epu16(pos, mv);
            q = _mm_add_epi16(q, _mm_cmpgt_epi16(_mm_mullo_epi16(q, dv), pos));
        }
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + b), _mm_packus_epi16(q, zero));
    }
    return b;
}

// The bytes the vector loops leave over, straight from the definition.
void ConvolveTailNarrow(const std::uint8_t* r0, const std::uint8_t* r1, const std::uint8_t* r2, std::uint8_t* out,
                        int from, int bytes, const NarrowKernel& nk) {
    const std::int16_t* k = nk.k;
    for (int b = from; b < bytes; ++b) {
        const std::int32_t sum = k[0] * r0[b] + k[1] * r0[b + 3] + k[2] * r0[b + 6] + k[3] * r1[b] + k[4] * r1[b + 3] +
                                 k[5] * r1[b + 6] + k[6] * r2[b] + k[7] * r2[b + 3] + k[8] * r2[b + 6];
        out[b] = Finish(sum, nk.div);
    }
}

bool gSse2Only = false;  // tests switch the AVX2 path off to reach the SSE2 one

bool HasAvx2() {
    static const bool has = __builtin_cpu_supports("avx2");
    return has && !gSse2Only;
}

// Rows are worked in fixed bands, each band top to bottom.  A band reads the
// last row of the band above and the first row of the band below, which
// those bands may already have rewritten, so every band's first and last
// rows are saved before any output is written.  Inside a band, each row is
// copied into a small wrapped row buffer before its turn comes to be
// overwritten, so no full padded copy of the picture is needed.
constexpr int kBandRows = 32;

}  // namespace

namespace convolution_testing {
void UseSse2Only(bool on) { gSse2Only = on; }
}  // namespace convolution_testing

bool Convolve3x3(TFastDIB& image, const Kernel3x3& kernel) {
    if (kernel.divisor == 0) return false;
    if (image.Empty()) return true;
    const int w = image.Width(), h = image.Height();
    const int bytes = 3 * w;
    const std::size_t rowBytes = static_cast<std::size_t>(bytes);
    const int bands = (h + kBandRows - 1) / kBandRows;
    std::unique_ptr<std::uint8_t[]> edges(new (std::nothrow)
                                              std::uint8_t[2 * static_cast<std::size_t>(bands) * rowBytes]);
    if (!edges) return false;
    auto bandEnd = [&](int band) { return std::min(h, (band + 1) * kBandRows); };
    // The loops below run over bands of rows, not rows: their progress counts bands.
    ParallelRowBlocks(
        bands,
        [&](int first, int last) {
            for (int band = first; band != last; ++band) {
                std::memcpy(edges.get() + (2 * static_cast<std::size_t>(band)) * rowBytes, image.Row(band * kBandRows),
                            rowBytes);
                std::memcpy(edges.get() + (2 * static_cast<std::size_t>(band) + 1) * rowBytes,
                            image.Row(bandEnd(band) - 1), rowBytes);
            }
        },
        8);
    // The padded frame's corner cells: the picture's own nearest corner.
    const TPixel24 topLeft = image.PixelAt(0, 0), topRight = image.PixelAt(0, w - 1);
    const TPixel24 bottomLeft = image.PixelAt(h - 1, 0), bottomRight = image.PixelAt(h - 1, w - 1);

    // The unchanged bytes of row y, valid while this band has not passed it.
    auto original = [&](int y) -> const std::uint8_t* {
        const int band = y / kBandRows;
        if (y == band * kBandRows) return edges.get() + (2 * static_cast<std::size_t>(band)) * rowBytes;
        if (y == bandEnd(band) - 1) return edges.get() + (2 * static_cast<std::size_t>(band) + 1) * rowBytes;
        return image.Row(y);
    };
    // Padded row py (0 .. h + 1) into dst: the wrapped row with its frame.
    auto buildPadded = [&](int py, std::uint8_t* dst) {
        const int y = py == 0 ? h - 1 : (py == h + 1 ? 0 : py - 1);
        const std::uint8_t* src = original(y);
        std::memcpy(dst + 3, src, rowBytes);
        TPixel24 left, right;
        if (py == 0) {
            left = topLeft;
            right = topRight;
        } else if (py == h + 1) {
            left = bottomLeft;
            right = bottomRight;
        } else {
            std::memcpy(&left, src + (bytes - 3), 3);
            std::memcpy(&right, src, 3);
        }
        std::memcpy(dst, &left, 3);
        std::memcpy(dst + 3 + rowBytes, &right, 3);
    };

    const std::int32_t div = kernel.divisor;
    const auto& k = kernel.weights;
    std::int64_t absSum = 0;
    for (std::int32_t wt : k) absSum += wt < 0 ? -std::int64_t(wt) : std::int64_t(wt);
    const bool exactInFloat = absSum * 255 + 2 * std::int64_t(div) < (1 << 24);
    const bool narrow = absSum * 255 + std::int64_t(div) < (1 << 15);
    NarrowKernel nk{};
    for (int i = 0; i < 9; ++i) nk.k[i] = static_cast<std::int16_t>(k[static_cast<std::size_t>(i)]);
    nk.div = static_cast<std::uint16_t>(div);
    nk.magic = static_cast<std::uint16_t>(div == 1 ? 0 : (65536 + div - 1) / div);
    const bool avx2 = HasAvx2();
    const float inv = 1.0f / static_cast<float>(div);

    auto convolveRow = [&](const std::uint8_t* r0, const std::uint8_t* r1, const std::uint8_t* r2, std::uint8_t* out) {
        if (narrow) {
            const int done = avx2 ? ConvolveRowNarrowAvx2(r0, r1, r2, out, bytes, nk)
                                  : ConvolveRowNarrowSse2(r0, r1, r2, out, bytes, nk);
            ConvolveTailNarrow(r0, r1, r2, out, done, bytes, nk);
        } else if (exactInFloat) {
            ConvolveRowSmall(r0, r1, r2, out, bytes, k.data(), div, inv);
        } else {
            ConvolveRowInt(r0, r1, r2, out, bytes, k, div);
        }
    };

    const std::size_t padded = rowBytes + 6;
    ParallelRowBlocks(bands, [&](int first, int last) {
        std::vector<std::uint8_t> buffer(3 * padded);
        std::uint8_t* rows[3] = {buffer.data(), buffer.data() + padded, buffer.data() + 2 * padded};
        for (int band = first; band != last; ++band) {
            const int y0 = band * kBandRows, y1 = bandEnd(band);
            buildPadded(y0, rows[0]);      // the row above y0
            buildPadded(y0 + 1, rows[1]);  // y0 itself
            for (int y = y0; y < y1; ++y) {
                buildPadded(y + 2, rows[2]);  // the row below, before y overwrites anything
                convolveRow(rows[0], rows[1], rows[2], image.Row(y));
                std::rotate(rows, rows + 1, rows + 3);
            }
        }
    });
    return true;
}

void ClassicEmboss(TFastDIB& image, TFastDIB& scratch, std::int32_t amount) {
    const int w = image.Width(), h = image.Height();
    if (image.Empty()) return;
    CopySurface(image, scratch);
    if (scratch.Empty()) return;
    const int half = amount / 2;
    ParallelRows(
        h,
        [&](int y) {
            const std::uint8_t* here = scratch.Row(y);
            const std::uint8_t* ahead = scratch.Row(WrapIndex(y + 2, h));
            std::uint8_t* out = image.Row(y);
            for (int x = 0; x < w; ++x) {
                const int xa = WrapIndex(x + 2, w);
                for (int c = 0; c < 3; ++c)
                    out[3 * x + c] =
                        static_cast<std::uint8_t>(ClampFilter(int(ahead[3 * xa + c]) + half - int(here[3 * x + c])));
            }
        },
        16);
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
