#include "effects/blur.h"

#include "core/number_format.h"

#include <tbb/blocked_range.h>
#include <tbb/global_control.h>
#include <tbb/parallel_for.h>
#include <tbb/task_arena.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#if defined(__GNUC__) && defined(__x86_64__)
#include <immintrin.h>
#endif

#include "core/row_progress.h"
#include "core/pixel_math.h"
#include "effects/geometry.h"
#include "effects/seamless.h"

namespace {

std::uint8_t TruncateSum(double s) {
    if (s < 0) return 0;
    if (s >= 255) return 255;
    return static_cast<std::uint8_t>(s);
}

// Nearest integer, halves to even, of |v| < 2^51 in the default rounding
// mode: adding 1.5 x 2^52 leaves no fraction bits.  The same as nearbyint,
// without the library call, so the loops around it vectorise.
inline double NearestEven(double v) {
    constexpr double kShift = 6755399441055744.0;
    return (v + kShift) - kShift;
}

std::size_t Area(int w, int h) { return static_cast<std::size_t>(w) * static_cast<std::size_t>(h); }

}  // namespace

// --- Gaussian Blur -------------------------------------------------------------

GaussKernel MakeGaussKernel(double radius) {
    GaussKernel g;
    if (radius == 0 || !std::isfinite(radius)) {  // no spread: the identity
        g.k = 0;
        g.weight[10] = 1.0f;
        return g;
    }
    const long double rho = radius;
    for (int j = -10; j <= 10; ++j) {
        const long double q = j / rho;
        g.weight[static_cast<std::size_t>(j + 10)] = static_cast<float>(std::exp(-(q * q) / 2.0L));
    }
    double sum = 0;
    for (float w : g.weight) sum += w;
    for (float& w : g.weight) w = static_cast<float>(w / sum);
    // Cut the tails while what they hold stays below one step of the
    // largest channel value (1 / 510 = 1 / (2 x 255)).
    int k = 10;
    double t = 0;
    while (t < 1.0 / 510 && k > 1) {
        t += 2.0 * g.At(k);
        --k;
    }
    g.k = k;
    double kept = 0;
    for (int j = -k; j <= k; ++j) kept += g.At(j);
    for (int j = -k; j <= k; ++j) {
        float& w = g.weight[static_cast<std::size_t>(j + 10)];
        w = static_cast<float>(w / kept);
    }
    return g;
}

namespace {

// The two passes of GBlur over one row.  Each sum keeps the order n = -k..k
// and adds products rounded to double, so the lanes of any vector width give
// the bytes of the plain loop; wider lanes are picked at run time where the
// processor has them (never a fused multiply-add, which would round once).
#if defined(__GNUC__) && defined(__x86_64__) && !defined(__clang__)
#define TESSELLOR_VECTOR_CLONES [[gnu::target_clones("avx2", "default")]]
#else
#define TESSELLOR_VECTOR_CLONES
#endif

// Bytes are summed 16 at a time with the sums held in registers across all
// the kernel's terms (four vectors of four doubles); the rest of a row one
// at a time in the same order.
constexpr std::size_t kLanes = 16;
typedef double Double4 __attribute__((vector_size(32)));
typedef std::int32_t Int4 __attribute__((vector_size(16)));
typedef std::uint8_t Byte4 __attribute__((vector_size(4)));

// (Vectors go in and out by reference: by value their passing would differ
// between the wide clones and the plain helpers.)
inline void AddTerm(Double4& acc, double w, const double* p) {
    Double4 v;
    std::memcpy(&v, p, sizeof v);
    acc += w * v;
}
inline void AddTerm(Double4& acc, double w, const std::uint8_t* p) {
    Byte4 b;
    std::memcpy(&b, p, sizeof b);
    const Double4 v = __builtin_convertvector(__builtin_convertvector(b, Int4), Double4);
    acc += w * v;
}
inline void StoreSums(const Double4* acc, std::uint8_t* dst) {
    for (std::size_t v = 0; v < kLanes / 4; ++v)
        for (int i = 0; i < 4; ++i) dst[4 * v + static_cast<std::size_t>(i)] = TruncateSum(acc[v][i]);
}

// Row of bytes from `padded` (the row as doubles, k edge pixels repeated on
// either side): byte i sums w[n + k] x padded[i + 3 (k - n)], pixel x - n
// sitting at padded index x - n + k.
TESSELLOR_VECTOR_CLONES
void GaussAcrossRow(const double* padded, std::uint8_t* dst, std::size_t rowBytes, const double* w, int k) {
    std::size_t i0 = 0;
    for (; i0 + kLanes <= rowBytes; i0 += kLanes) {
        Double4 a0 = {}, a1 = {}, a2 = {}, a3 = {};
        for (int n = -k; n <= k; ++n) {
            const double wn = w[n + k];
            const double* p = padded + i0 + 3 * static_cast<std::size_t>(k - n);
            AddTerm(a0, wn, p);
            AddTerm(a1, wn, p + 4);
            AddTerm(a2, wn, p + 8);
            AddTerm(a3, wn, p + 12);
        }
        const Double4 acc[4] = {a0, a1, a2, a3};
        StoreSums(acc, dst + i0);
    }
    for (; i0 < rowBytes; ++i0) {
        double acc = 0;
        for (int n = -k; n <= k; ++n) acc += w[n + k] * padded[i0 + 3 * static_cast<std::size_t>(k - n)];
        dst[i0] = TruncateSum(acc);
    }
}

// Row of bytes from the 2k + 1 rows around it: rows[n + k] is the row that
// weight n takes (row y - n, held at the edge).
TESSELLOR_VECTOR_CLONES
void GaussDownRow(const std::uint8_t* const* rows, std::uint8_t* dst, std::size_t rowBytes, const double* w, int k) {
    std::size_t i0 = 0;
    for (; i0 + kLanes <= rowBytes; i0 += kLanes) {
        Double4 a0 = {}, a1 = {}, a2 = {}, a3 = {};
        for (int n = -k; n <= k; ++n) {
            const double wn = w[n + k];
            const std::uint8_t* p = rows[n + k] + i0;
            AddTerm(a0, wn, p);
            AddTerm(a1, wn, p + 4);
            AddTerm(a2, wn, p + 8);
            AddTerm(a3, wn, p + 12);
        }
        const Double4 acc[4] = {a0, a1, a2, a3};
        StoreSums(acc, dst + i0);
    }
    for (; i0 < rowBytes; ++i0) {
        double acc = 0;
        for (int n = -k; n <= k; ++n) acc += w[n + k] * rows[n + k][i0];
        dst[i0] = TruncateSum(acc);
    }
}

}  // namespace

void GBlur(TFastDIB& bitmap, double radius) {
    const int W = bitmap.Width(), H = bitmap.Height();
    if (bitmap.Empty()) return;
    const GaussKernel g = MakeGaussKernel(radius);
    const int k = g.k;
    double w[21];
    for (int n = -k; n <= k; ++n) w[n + k] = g.At(n);
    const std::size_t rowBytes = 3 * static_cast<std::size_t>(W);

    // Horizontal pass into a copy, so the vertical pass reads unchanged rows.
    // Each sum keeps the order n = -k..k, so splitting rows or vectorising
    // across the bytes of a row does not change a result.
    TFastDIB across(W, H);
    if (across.Empty()) return;
    ParallelRowBlocks(H, [&](int first, int last) {
        // The row as doubles with k edge pixels repeated on either side.
        std::vector<double> padded(3 * static_cast<std::size_t>(W + 2 * k));
        for (int y = first; y != last; ++y) {
            const std::uint8_t* src = bitmap.Row(y);
            for (int i = 0; i < W + 2 * k; ++i) {
                const int x = std::clamp(i - k, 0, W - 1);
                for (int c = 0; c < 3; ++c) padded[3 * static_cast<std::size_t>(i) + c] = src[3 * x + c];
            }
            GaussAcrossRow(padded.data(), across.Row(y), rowBytes, w, k);
        }
    });

    // Vertical pass: output row y sums rows clamp(y - n) of the copy.
    ParallelRows(H, [&](int y) {
        const std::uint8_t* rows[21];
        for (int n = -k; n <= k; ++n) rows[n + k] = across.Row(std::clamp(y - n, 0, H - 1));
        GaussDownRow(rows, bitmap.Row(y), rowBytes, w, k);
    });
}

std::optional<std::string> GaussianBlurError(std::int32_t r) {
    if (r >= 0) return std::nullopt;
    return RangeRefusalText("Gaussian Blur", "Blurriness", std::to_string(r), "0 or more", "1 - 5");
}

int GaussFrameWidth(std::int32_t r) { return r >= 9 ? 10 : r + 1; }

void FillWrapFrame(const TFastDIB& image, TFastDIB& frame, int F) {
    const int W = image.Width(), H = image.Height();
    if (image.Empty()) return;
    const int FW = frame.Width(), FH = frame.Height();
    ParallelRows(FH, [&](int j) {
        const TPixel24* src = image.PixelRow(Wrap64(static_cast<std::int64_t>(j) - F, H));
        TPixel24* dst = frame.PixelRow(j);
        for (int i = 0; i < FW; ++i) dst[i] = src[Wrap64(static_cast<std::int64_t>(i) - F, W)];
    });
}

bool GaussianBlur(TFastDIB& work, TFastDIB& frame, std::int32_t r) {
    if (GaussianBlurError(r)) return false;
    const int W = work.Width(), H = work.Height();
    if (work.Empty()) return true;
    const int F = GaussFrameWidth(r);
    if (!frame.Allocate(W + 2 * F, H + 2 * F)) return false;
    // GBlur over the wrapped frame, with the frame left unbuilt: frame pixel
    // (i, j) is picture pixel (i - F, j - F) wrapped, so the row pass of frame
    // row j is the row pass of picture row j - F wrapped, made once per
    // picture row, and only the frame's inner part is summed, as only it is
    // kept.  The frame surface holds the row passes (its first H rows).
    const GaussKernel g = MakeGaussKernel(static_cast<double>(r) + 1.0);
    const int k = g.k;
    double w[21];
    for (int n = -k; n <= k; ++n) w[n + k] = g.At(n);
    const int FW = W + 2 * F, FH = H + 2 * F;
    const std::size_t rowBytes = 3 * static_cast<std::size_t>(W);
    // Padded index t stands for frame column clamp(F - k + t), which is
    // picture column wrap(clamp(F - k + t) - F).
    std::vector<int> column(static_cast<std::size_t>(W + 2 * k));
    for (int t = 0; t < W + 2 * k; ++t)
        column[static_cast<std::size_t>(t)] = Wrap64(std::clamp(F - k + t, 0, FW - 1) - F, W);
    ParallelRowBlocks(H, [&](int first, int last) {
        std::vector<double> padded(3 * static_cast<std::size_t>(W + 2 * k));
        for (int y = first; y != last; ++y) {
            const std::uint8_t* src = work.Row(y);
            for (std::size_t t = 0; t < column.size(); ++t) {
                const std::uint8_t* px = src + 3 * static_cast<std::size_t>(column[t]);
                for (int c = 0; c < 3; ++c) padded[3 * t + c] = px[c];
            }
            GaussAcrossRow(padded.data(), frame.Row(y), rowBytes, w, k);
        }
    });
    // Column pass: picture row y is frame row F + y, which takes frame rows
    // clamp(F + y - n), each the row pass of picture row wrap(that - F).
    ParallelRows(H, [&](int y) {
        const std::uint8_t* rows[21];
        for (int n = -k; n <= k; ++n) rows[n + k] = frame.Row(Wrap64(std::clamp(F + y - n, 0, FH - 1) - F, H));
        GaussDownRow(rows, work.Row(y), rowBytes, w, k);
    });
    return true;
}

// --- Split Blur ------------------------------------------------------------------

namespace {

// Split Blur's pixels x0 .. x1 - 1 of row y.
void SplitBlurSpan(TFastDIB& image, int y, int x0, int x1, int sx, int sy) {
    const int W = image.Width(), H = image.Height();
    const TPixel24* up = image.PixelRow(Wrap64(static_cast<std::int64_t>(y) - sy, H));
    const TPixel24* down = image.PixelRow(Wrap64(static_cast<std::int64_t>(y) + sy, H));
    TPixel24* row = image.PixelRow(y);
    for (int x = x0; x < x1; ++x) {
        const int xl = Wrap64(static_cast<std::int64_t>(x) - sx, W);
        const int xr = Wrap64(static_cast<std::int64_t>(x) + sx, W);
        const TPixel24 p1 = up[xl], p2 = up[xr], p3 = down[xl], p4 = down[xr];
        row[x] = TPixel24{static_cast<std::uint8_t>((p1.b + p2.b + p3.b + p4.b) >> 2),
                          static_cast<std::uint8_t>((p1.g + p2.g + p3.g + p4.g) >> 2),
                          static_cast<std::uint8_t>((p1.r + p2.r + p3.r + p4.r) >> 2)};
    }
}

}  // namespace

void SplitBlur(TFastDIB& image, std::int32_t s) {
    const int W = image.Width(), H = image.Height();
    if (image.Empty()) return;
    const int sx = Wrap64(s, W), sy = Wrap64(s, H);
    if (sx == 0 && sy == 0) return;  // four copies of the pixel itself
    // In place, in the order of one pass from the top: later pixels read the
    // ones already replaced.
    if (sy == 0 || 2 * static_cast<std::int64_t>(sy) > H) {
        // A row reads itself (or rows fewer than sy apart): one by one.
        for (int y = 0; y < H; ++y) SplitBlurSpan(image, y, 0, W, sx, sy);
        return;
    }
    // Row y reads only rows y - sy and y + sy (wrapped), which lie sy or
    // H - sy >= sy rows away, so the rows of a block of sy rows read none of
    // each other.  Block after block, their pieces go over the cores: a row
    // finds the rows above it replaced and those below it not yet, as in
    // the pass from the top.
    constexpr int kSpan = 1024;
    const int spans = (W + kSpan - 1) / kSpan;
    // Not ParallelRows: one loop per block of rows, over pieces of its rows;
    // Split Gauss, which repeats Split Blur, reports between its passes.
    for (int first = 0; first < H; first += sy) {
        const int rows = std::min(sy, H - first);
        tbb::parallel_for(tbb::blocked_range<int>(0, rows * spans), [&](const tbb::blocked_range<int>& r) {
            for (int t = r.begin(); t != r.end(); ++t) {
                const int x0 = (t % spans) * kSpan;
                SplitBlurSpan(image, first + t / spans, x0, std::min(W, x0 + kSpan), sx, sy);
            }
        });
    }
}

bool SplitGauss(TFastDIB& image, std::int32_t n, const std::function<bool(int percent)>& keepGoing) {
    for (std::int32_t s = n; s >= 0; --s) {
        if (keepGoing &&
            !keepGoing(static_cast<int>((static_cast<std::int64_t>(n) - s) * 100 / (static_cast<std::int64_t>(n) + 1))))
            return false;
        SplitBlur(image, s);
    }
    return true;
}

// --- StretchBlur -----------------------------------------------------------------

namespace {

// The row loops, in three builds: plain, for processors with AVX2 and for
// those with AVX-512 (the widest the processor has is picked at start-up,
// or the caller names one).  They work on rows split into planes (all blue,
// all green, all red) and in exact arithmetic, so every build gives the
// same bytes: the loops below are written once and vectorised by each
// build its own way; the blend has a form of its own in each.
#define STRETCH_BODY [[gnu::always_inline]] inline

STRETCH_BODY void ToPlanesBody(const std::uint8_t* __restrict px, std::uint8_t* __restrict b,
                               std::uint8_t* __restrict g, std::uint8_t* __restrict r, int n) {
    for (int x = 0; x < n; ++x) {
        b[x] = px[3 * x];
        g[x] = px[3 * x + 1];
        r[x] = px[3 * x + 2];
    }
}

STRETCH_BODY void FromPlanesBody(const std::uint8_t* __restrict b, const std::uint8_t* __restrict g,
                                 const std::uint8_t* __restrict r, std::uint8_t* __restrict px, int n) {
    for (int x = 0; x < n; ++x) {
        px[3 * x] = b[x];
        px[3 * x + 1] = g[x];
        px[3 * x + 2] = r[x];
    }
}

STRETCH_BODY void SumPlanesBody(const std::uint8_t* __restrict b, const std::uint8_t* __restrict g,
                                const std::uint8_t* __restrict r, std::uint16_t* __restrict m, int n) {
    for (int x = 0; x < n; ++x) m[x] = static_cast<std::uint16_t>(b[x] + g[x] + r[x]);
}

STRETCH_BODY void BlendBody(std::uint8_t* __restrict out, const std::uint8_t* __restrict shifted,
                            const std::uint8_t* __restrict before, const std::uint16_t* __restrict m, int n) {
    for (int x = 0; x < n; ++x) out[x] = StretchBlendChannel(shifted[x], before[x], m[x]);
}

STRETCH_BODY void BlendByFloatBody(std::uint8_t* __restrict out, const std::uint8_t* __restrict shifted,
                                   const std::uint8_t* __restrict before, const std::uint16_t* __restrict m, int n) {
    for (int x = 0; x < n; ++x) out[x] = StretchBlendChannelByFloat(shifted[x], before[x], m[x]);
}

#define STRETCH_BUILD(suffix, attribute)                                                                          \
    attribute void ToPlanes##suffix(const std::uint8_t* px, std::uint8_t* b, std::uint8_t* g, std::uint8_t* r,   \
                                    int n) {                                                                      \
        ToPlanesBody(px, b, g, r, n);                                                                             \
    }                                                                                                             \
    attribute void FromPlanes##suffix(const std::uint8_t* b, const std::uint8_t* g, const std::uint8_t* r,        \
                                      std::uint8_t* px, int n) {                                                  \
        FromPlanesBody(b, g, r, px, n);                                                                           \
    }                                                                                                             \
    attribute void SumPlanes##suffix(const std::uint8_t* b, const std::uint8_t* g, const std::uint8_t* r,         \
                                     std::uint16_t* m, int n) {                                                   \
        SumPlanesBody(b, g, r, m, n);                                                                             \
    }

STRETCH_BUILD(Plain, )
// The plain build blends by the float form: the vectors every x86-64 has
// (SSE2) lack a 32-bit multiply.  There N comes from the 16-bit pair
// multiply-add, as in the wide builds below; elsewhere, and for the rest of
// a row, from the loop body.
void BlendPlain(std::uint8_t* __restrict out, const std::uint8_t* __restrict shifted,
                const std::uint8_t* __restrict before, const std::uint16_t* __restrict m, int n) {
    int x = 0;
#if defined(__GNUC__) && defined(__x86_64__)
    const __m128i zero = _mm_setzero_si128(), k765 = _mm_set1_epi16(765);
    const __m128 half = _mm_set1_ps(382.5f), inverse = _mm_set1_ps(1.0f / 765.0f);
    for (; x + 16 <= n; x += 16) {
        const __m128i s8 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(shifted + x));
        const __m128i b8 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(before + x));
        __m128i q[2];
        for (int h = 0; h < 2; ++h) {
            const __m128i s = h ? _mm_unpackhi_epi8(s8, zero) : _mm_unpacklo_epi8(s8, zero);
            const __m128i b = h ? _mm_unpackhi_epi8(b8, zero) : _mm_unpacklo_epi8(b8, zero);
            const __m128i w = _mm_loadu_si128(reinterpret_cast<const __m128i*>(m + x + 8 * h));
            const __m128i w0 = _mm_sub_epi16(k765, w);
            const __m128i lo = _mm_madd_epi16(_mm_unpacklo_epi16(s, b), _mm_unpacklo_epi16(w0, w));
            const __m128i hi = _mm_madd_epi16(_mm_unpackhi_epi16(s, b), _mm_unpackhi_epi16(w0, w));
            const __m128i qlo = _mm_cvttps_epi32(_mm_mul_ps(_mm_add_ps(_mm_cvtepi32_ps(lo), half), inverse));
            const __m128i qhi = _mm_cvttps_epi32(_mm_mul_ps(_mm_add_ps(_mm_cvtepi32_ps(hi), half), inverse));
            q[h] = _mm_packs_epi32(qlo, qhi);
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm_packus_epi16(q[0], q[1]));
    }
#endif
    BlendByFloatBody(out + x, shifted + x, before + x, m + x, n - x);
}

#if defined(__GNUC__) && defined(__x86_64__)
#define TESSELLOR_STRETCH_AVX2 1
// (GCC keeps to 256-bit vectors unless told; clang takes no such word.)
#ifdef __clang__
#define STRETCH_AVX512 "avx512f,avx512bw,avx512vl,avx2"
#else
#define STRETCH_AVX512 "avx512f,avx512bw,avx512vl,avx2,prefer-vector-width=512"
#endif
STRETCH_BUILD(Avx2, [[gnu::target("avx2")]])
STRETCH_BUILD(Avx512, [[gnu::target(STRETCH_AVX512)]])

// The wide builds blend by the integer form with the 16-bit pair multiply:
// the channels (shifted, before) and the weights (765 - m, m) side by side
// as 16-bit pairs, so one multiply-add gives N = s (765 - m) + b m for every
// 32-bit lane; then ((N + 383) x 21931) >> 24.  The pairs are made within
// 128-bit lanes (unpack low and high) and the results packed back within
// them, which puts them back in order.  What is left of a row the loop
// body takes.
[[gnu::target("avx2")]] void BlendAvx2(std::uint8_t* __restrict out, const std::uint8_t* __restrict shifted,
                                       const std::uint8_t* __restrict before, const std::uint16_t* __restrict m,
                                       int n) {
    const __m256i k765 = _mm256_set1_epi16(765), k383 = _mm256_set1_epi32(383), kInverse = _mm256_set1_epi32(21931);
    int x = 0;
    for (; x + 16 <= n; x += 16) {
        const __m256i s = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(shifted + x)));
        const __m256i b = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(before + x)));
        const __m256i w = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(m + x));
        const __m256i w0 = _mm256_sub_epi16(k765, w);
        const __m256i lo = _mm256_madd_epi16(_mm256_unpacklo_epi16(s, b), _mm256_unpacklo_epi16(w0, w));
        const __m256i hi = _mm256_madd_epi16(_mm256_unpackhi_epi16(s, b), _mm256_unpackhi_epi16(w0, w));
        const __m256i qlo = _mm256_srli_epi32(_mm256_mullo_epi32(_mm256_add_epi32(lo, k383), kInverse), 24);
        const __m256i qhi = _mm256_srli_epi32(_mm256_mullo_epi32(_mm256_add_epi32(hi, k383), kInverse), 24);
        const __m256i q = _mm256_packus_epi32(qlo, qhi);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x),
                         _mm_packus_epi16(_mm256_castsi256_si128(q), _mm256_extracti128_si256(q, 1)));
    }
    BlendBody(out + x, shifted + x, before + x, m + x, n - x);
}

[[gnu::target(STRETCH_AVX512)]] void BlendAvx512(std::uint8_t* __restrict out, const std::uint8_t* __restrict shifted,
                                                 const std::uint8_t* __restrict before,
                                                 const std::uint16_t* __restrict m, int n) {
    const __m512i k765 = _mm512_set1_epi16(765), k383 = _mm512_set1_epi32(383), kInverse = _mm512_set1_epi32(21931);
    int x = 0;
    for (; x + 32 <= n; x += 32) {
        const __m512i s = _mm512_cvtepu8_epi16(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(shifted + x)));
        const __m512i b = _mm512_cvtepu8_epi16(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(before + x)));
        const __m512i w = _mm512_loadu_si512(m + x);
        const __m512i w0 = _mm512_sub_epi16(k765, w);
        const __m512i lo = _mm512_madd_epi16(_mm512_unpacklo_epi16(s, b), _mm512_unpacklo_epi16(w0, w));
        const __m512i hi = _mm512_madd_epi16(_mm512_unpackhi_epi16(s, b), _mm512_unpackhi_epi16(w0, w));
        // (The zero-masked forms with every lane on: GCC's plain ones start
        // from an undefined vector, which it then warns of.)
        const __m512i qlo = _mm512_maskz_srli_epi32(0xFFFF, _mm512_mullo_epi32(_mm512_add_epi32(lo, k383), kInverse), 24);
        const __m512i qhi = _mm512_maskz_srli_epi32(0xFFFF, _mm512_mullo_epi32(_mm512_add_epi32(hi, k383), kInverse), 24);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x),
                            _mm512_maskz_cvtepi16_epi8(0xFFFFFFFF, _mm512_packus_epi32(qlo, qhi)));
    }
    BlendBody(out + x, shifted + x, before + x, m + x, n - x);
}
#endif

struct StretchLoops {
    void (*toPlanes)(const std::uint8_t*, std::uint8_t*, std::uint8_t*, std::uint8_t*, int);
    void (*fromPlanes)(const std::uint8_t*, const std::uint8_t*, const std::uint8_t*, std::uint8_t*, int);
    void (*sumPlanes)(const std::uint8_t*, const std::uint8_t*, const std::uint8_t*, std::uint16_t*, int);
    void (*blend)(std::uint8_t*, const std::uint8_t*, const std::uint8_t*, const std::uint16_t*, int);
};

constexpr StretchLoops kPlainLoops{ToPlanesPlain, FromPlanesPlain, SumPlanesPlain, BlendPlain};
#ifdef TESSELLOR_STRETCH_AVX2
constexpr StretchLoops kAvx2Loops{ToPlanesAvx2, FromPlanesAvx2, SumPlanesAvx2, BlendAvx2};
constexpr StretchLoops kAvx512Loops{ToPlanesAvx512, FromPlanesAvx512, SumPlanesAvx512, BlendAvx512};
#endif

bool HasAvx2() {
#ifdef TESSELLOR_STRETCH_AVX2
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
#else
    return false;
#endif
}

bool HasAvx512() {
#ifdef TESSELLOR_STRETCH_AVX2
    static const bool has = HasAvx2() && __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
                            __builtin_cpu_supports("avx512vl");
    return has;
#else
    return false;
#endif
}

const StretchLoops& LoopsFor(StretchBlurBuild build) {
#ifdef TESSELLOR_STRETCH_AVX2
    if ((build == StretchBlurBuild::Widest || build == StretchBlurBuild::Avx512) && HasAvx512()) return kAvx512Loops;
    if ((build == StretchBlurBuild::Widest || build == StretchBlurBuild::Avx2) && HasAvx2()) return kAvx2Loops;
#endif
    (void)build;
    return kPlainLoops;
}

int ThreadsAllowed() {
    const auto allowed = tbb::global_control::active_value(tbb::global_control::max_allowed_parallelism);
    return std::max(1, std::min(tbb::this_task_arena::max_concurrency(), static_cast<int>(allowed)));
}

// One pass of StretchBlur: `levels` repetitions from `src` into `dst`, the
// last of them written moved by (outCols, outRows), band of rows by band.
//
// Level k of a row j is the picture after k repetitions; it needs level
// k - 1 of rows j and j + step (step = the row shift, taken as the nearer of
// rows down or rows up: step = dir x reach).  So the band's rows of the last
// level need `reach` more rows of each level below, and the levels can run
// together down (or up) the band: at time t level k makes row
// start + dir (t - (k - 1) reach) from the row level k - 1 made at the same
// time and the one it made `reach` steps before.  Each level below the last
// keeps its last reach + 1 rows in a ring, as planes; level 0 is read from
// `src`, and rows past the picture's edges wrap around.
struct StretchPass {
    const StretchLoops& loops;
    const TFastDIB& src;
    TFastDIB& dst;
    // The map: `buffer` stretched to the picture (its column for column x
    // is srcX[x], its row for row y is y x its height / H), or with a null
    // buffer the picture itself.
    const TFastDIB* buffer;
    const int* srcX;
    int W, H, cols, reach, dir, levels, outRows, outCols;
};

// One band's rows [a, e) of the last level, made a stretch of time at a
// time; its rings live from one stretch to the next.
class StretchBand {
public:
    StretchBand(const StretchPass& pass, std::int64_t a, std::int64_t e)
        : p_(pass), start_(pass.dir > 0 ? a : e - 1),
          times_(static_cast<std::int64_t>(pass.levels - 1) * pass.reach + (e - a)) {}

    std::int64_t Times() const { return times_; }

    // Times from where the last call stopped up to `until`.
    void RunTo(std::int64_t until) {
        const std::size_t rowBytes = 3 * static_cast<std::size_t>(p_.W);
        if (ring_.empty() && p_.levels > 1) ring_.resize(static_cast<std::size_t>(p_.levels - 1) * Slots() * rowBytes);
        if (first_.empty()) {
            first_.resize(rowBytes);
            second_.resize(rowBytes);
            last_.resize(rowBytes);
            // With a buffer, the map's R + G + B of the rows level 1 made
            // in the last (levels - 1) reach + 1 steps, the span the levels
            // are apart.
            own_.resize(static_cast<std::size_t>(p_.W) * (p_.buffer ? MapSlots() : 1));
        }
        for (; next_ < std::min(until, times_); ++next_) Step(next_);
    }

private:
    std::size_t Slots() const { return static_cast<std::size_t>(p_.reach) + 1; }
    std::size_t MapSlots() const {
        return static_cast<std::size_t>(p_.levels - 1) * static_cast<std::size_t>(p_.reach) + 1;
    }
    std::uint16_t* MapRow(std::int64_t t) {
        return own_.data() + static_cast<std::size_t>(t % static_cast<std::int64_t>(MapSlots())) * static_cast<std::size_t>(p_.W);
    }
    // The map's R + G + B of row j, into `out`.
    void SumMapRow(std::int64_t j, std::uint16_t* out) const {
        const std::int64_t y = Wrap64(j, p_.H);
        const TPixel24* src = p_.buffer->PixelRow(static_cast<int>(y * p_.buffer->Height() / p_.H));
        for (int x = 0; x < p_.W; ++x) {
            const TPixel24 px = src[p_.srcX[x]];
            out[x] = static_cast<std::uint16_t>(px.r + px.g + px.b);
        }
    }
    std::uint8_t* Slot(int level, std::int64_t t) {
        const std::size_t i = static_cast<std::size_t>(level - 1) * Slots() +
                              static_cast<std::size_t>(t % static_cast<std::int64_t>(Slots()));
        return ring_.data() + i * 3 * static_cast<std::size_t>(p_.W);
    }
    void ToPlanes(std::int64_t j, std::uint8_t* planes) const {
        const std::size_t W = static_cast<std::size_t>(p_.W);
        p_.loops.toPlanes(p_.src.Row(Wrap64(j, p_.H)), planes, planes + W, planes + 2 * W, p_.W);
    }

    void Step(std::int64_t t) {
        const int W = p_.W;
        const std::size_t w = static_cast<std::size_t>(W), back = static_cast<std::size_t>(W - p_.cols);
        for (int k = 1; k <= p_.levels; ++k) {
            const std::int64_t lag = static_cast<std::int64_t>(k - 1) * p_.reach;
            if (t < lag) break;
            const std::int64_t j = start_ + p_.dir * (t - lag);
            const std::uint8_t *before, *shifted;
            if (k == 1) {
                ToPlanes(j, first_.data());
                if (p_.reach == 0) {
                    shifted = first_.data();
                } else {
                    ToPlanes(j + p_.dir * p_.reach, second_.data());
                    shifted = second_.data();
                }
                before = first_.data();
            } else {
                before = Slot(k - 1, t - p_.reach);
                shifted = Slot(k - 1, t);
            }
            const std::uint16_t* m;
            if (p_.buffer) {
                if (k == 1) SumMapRow(j, MapRow(t));
                m = MapRow(t - lag);
            } else {
                p_.loops.sumPlanes(before, before + w, before + 2 * w, own_.data(), W);
                m = own_.data();
            }
            std::uint8_t* out = k < p_.levels ? Slot(k, t) : last_.data();
            for (std::size_t o = 0; o < 3 * w; o += w) {
                // Column x takes the shifted column (x + cols) mod W.
                p_.loops.blend(out + o, shifted + o + p_.cols, before + o, m, static_cast<int>(back));
                p_.loops.blend(out + o + back, shifted + o, before + o + back, m + back, p_.cols);
            }
            if (k == p_.levels) {
                // Output row y holds row y + outRows, its column x the
                // column (x + outCols) mod W.
                std::uint8_t* px = p_.dst.Row(Wrap64(j - p_.outRows, p_.H));
                const std::size_t head = static_cast<std::size_t>(p_.outCols), rest = w - head;
                p_.loops.fromPlanes(out + head, out + w + head, out + 2 * w + head, px, static_cast<int>(rest));
                p_.loops.fromPlanes(out, out + w, out + 2 * w, px + 3 * rest, p_.outCols);
            }
        }
    }

    const StretchPass& p_;
    const std::int64_t start_, times_;
    std::int64_t next_ = 0;
    std::vector<std::uint8_t> ring_, first_, second_, last_;
    std::vector<std::uint16_t> own_;
};

}  // namespace

bool StretchBlurBuildRuns(StretchBlurBuild build) {
    switch (build) {
        case StretchBlurBuild::Avx2: return HasAvx2();
        case StretchBlurBuild::Avx512: return HasAvx512();
        default: return true;
    }
}

bool StretchBlur(TFastDIB& work, TFastDIB& preview, const TFastDIB* buffer, std::int32_t dy, std::int32_t dx,
                 std::int32_t count, const std::function<bool(int percent)>& keepGoing,
                 const StretchBlurLayout& layout) {
    if (dx == 0 && dy == 0) return true;
    const int W = work.Width(), H = work.Height();
    if (work.Empty()) return true;
    if (count < 1) return true;  // nothing blended, so nothing to shift back
    // Two surfaces made once: each pass reads the one and writes the other.
    // The padding of both is the work picture's, which no pass touches.
    if (!preview.Allocate(W, H)) return true;
    const std::size_t rowBytes = 3 * static_cast<std::size_t>(W);
    const std::size_t pad = static_cast<std::size_t>(work.RowPadding());
    if (pad)
        for (int y = 0; y < H; ++y) std::memcpy(preview.Row(y) + rowBytes, work.Row(y) + rowBytes, pad);
    // With a buffer, the columns of the buffer stretched to the picture
    // (nearest neighbour).
    std::vector<int> srcX(buffer ? static_cast<std::size_t>(W) : 0);
    for (std::size_t x = 0; x < srcX.size(); ++x)
        srcX[x] = static_cast<int>(static_cast<std::int64_t>(x) * buffer->Width() / W);
    // Each repetition shifts by (dx, dy): new (x, y) = old ((x + cols) mod W,
    // (y + rows) mod H).  The last pass also writes its result moved back by
    // half the total shift, so the way back costs no pass of its own.
    const int rows = Wrap64(dy, H), cols = Wrap64(dx, W);
    const std::int64_t total = static_cast<std::int64_t>(count);
    const int backRows = Wrap64(-(dy * total) / 2, H), backCols = Wrap64(-(dx * total) / 2, W);
    const int reach = std::min(rows, H - rows), dir = rows <= H - rows ? 1 : -1;
    // How many repetitions one pass makes, and in how many bands of rows.
    // One band per thread: a band makes `reach` more rows of each level but
    // its last, so the levels of a pass are kept to about a band's height
    // over `reach` (a quarter of it on one thread), and the rings to 4 MiB a
    // band, and to 64 MiB and one picture for all bands together.  (Rings
    // that outgrow the last-level cache still beat passes over the picture:
    // a pass reads two rows and writes one for every row of a repetition.)
    const int threads = ThreadsAllowed();
    int bands = layout.bands > 0 ? layout.bands : std::min(threads, std::max(1, H / 16));
    bands = std::clamp(bands, 1, H);
    int levels = layout.levels;
    if (levels <= 0) {
        const std::size_t perLevel = (static_cast<std::size_t>(reach) + 1) * rowBytes;
        const std::size_t perBand = std::min<std::size_t>(std::size_t{64} << 20, static_cast<std::size_t>(work.ImageBytes())) /
                                    static_cast<std::size_t>(bands);
        const std::size_t ringBytes = std::min<std::size_t>(std::size_t{4} << 20, perBand);
        std::int64_t most = 1 + static_cast<std::int64_t>(ringBytes / perLevel);
        if (reach > 0) most = std::min<std::int64_t>(most, 1 + (bands > 1 ? H / bands : H / 4) / reach);
        levels = static_cast<int>(std::min<std::int64_t>(count, most));
    }
    levels = std::clamp(levels, 1, static_cast<int>(count));
    // Each pass runs in stretches of time, all bands together, about eight
    // in all; `keepGoing` is asked between them, for the repetitions reached.
    const int passes = static_cast<int>((count + levels - 1) / levels);
    const int stretches = std::max(1, (8 + passes - 1) / passes);
    const std::int64_t waves = static_cast<std::int64_t>(passes) * stretches;
    const StretchLoops& loops = LoopsFor(layout.build);
    std::int32_t asked = 0;
    std::int64_t wave = 0;
    TFastDIB* from = &work;
    TFastDIB* to = &preview;
    for (int pass = 0; pass < passes; ++pass) {
        const int passLevels =
            static_cast<int>(std::min<std::int64_t>(levels, count - static_cast<std::int64_t>(pass) * levels));
        const bool lastPass = pass + 1 == passes;
        const StretchPass run{loops, *from, *to, buffer, srcX.data(), W, H, cols, reach, dir, passLevels,
                              lastPass ? backRows : 0, lastPass ? backCols : 0};
        std::vector<StretchBand> band;
        band.reserve(static_cast<std::size_t>(bands));
        for (int b = 0; b < bands; ++b)
            band.emplace_back(run, static_cast<std::int64_t>(b) * H / bands, static_cast<std::int64_t>(b + 1) * H / bands);
        for (int stretch = 1; stretch <= stretches; ++stretch, ++wave) {
            while (keepGoing && asked < count && (asked * waves <= wave * count || wave + 1 == waves)) {
                if (!keepGoing(static_cast<int>(static_cast<std::int64_t>(asked) * 100 / count))) return false;
                ++asked;
            }
            ParallelRowBlocks(bands, [&](int f, int l) {
                for (int b = f; b != l; ++b) {
                    StretchBand& it = band[static_cast<std::size_t>(b)];
                    it.RunTo(it.Times() * stretch / stretches);
                }
            });
        }
        std::swap(from, to);
    }
    // The result lies in `from`: in the work picture's place with it.
    if (from != &work) std::swap(work, preview);
    return true;
}

// --- Water -------------------------------------------------------------------------

std::optional<std::string> WaterMapError(const TFastDIB& map, int width, int height) {
    if (map.Empty()) return std::string("Water: the buffer holds no picture.");
    if (map.Width() == width && map.Height() == height) return std::nullopt;
    if (map.Width() < 2 || map.Height() < 2)
        return "Water: the buffer's picture of " + std::to_string(map.Width()) + " x " + std::to_string(map.Height()) +
               " pixels cannot be resized to " + std::to_string(width) + " x " + std::to_string(height) +
               " (it needs at least 2 x 2 pixels).";
    return std::nullopt;
}

bool Water(TFastDIB& target, const TFastDIB& map, std::int32_t a, std::int32_t b) {
    const int W = target.Width(), H = target.Height();
    if (target.Empty()) return true;
    if (WaterMapError(map, W, H)) return false;
    // The height map as max(R, G, B) per pixel, one byte each (v is that
    // over 255 in single precision), read before the target changes, so the
    // map may be the target itself.  A map of another size is resampled
    // into `temp` first, which then takes the target's copy.
    std::vector<std::uint8_t> level(Area(W, H));
    auto readLevels = [&](const TFastDIB& from) {
        ParallelRows(H, [&](int y) {
            const TPixel24* row = from.PixelRow(y);
            std::uint8_t* lr = level.data() + Area(W, y);
            for (int x = 0; x < W; ++x) lr[x] = std::max({row[x].r, row[x].g, row[x].b});
        });
    };
    TFastDIB temp;
    if (map.Width() == W && map.Height() == H) {
        readLevels(map);
    } else {
        if (!SmoothResizeTo(map, temp, W, H, false)) return false;
        readLevels(temp);
    }
    CopySurface(target, temp);
    if (temp.Empty()) return false;
    // The positions are extended precision by definition.  With amounts and
    // sizes below 2^16 double gives the same exact sums: v is a multiple of
    // 2^-31, a x v (40 bits) is exact, and y + a + a x v, below 2^18, needs
    // at most 49 bits.
    const auto small = [](std::int64_t n) { return n > -65536 && n < 65536; };
    const bool exactInDouble = small(a) && small(b) && W < 65536 && H < 65536;
    // Every pixel reads the unchanged copy, so rows may run in any order.
    ParallelRows(H, [&](int y) {
        TPixel24* out = target.PixelRow(y);
        const std::uint8_t* lr = level.data() + Area(W, y);
        if (exactInDouble) {
            const double ya = static_cast<double>(y) + a;
            for (int x = 0; x < W; ++x) {
                const double m = static_cast<float>(lr[x]) / 255.0f;
                const auto row = static_cast<std::int64_t>(NearestEven(ya + a * m));
                const auto col = static_cast<std::int64_t>(NearestEven(static_cast<double>(x) + b + b * m));
                out[x] = temp.PixelAt(Wrap64(row, H), Wrap64(col, W));
            }
            return;
        }
        for (int x = 0; x < W; ++x) {
            const long double m = static_cast<float>(lr[x]) / 255.0f;
            const std::int64_t row = RoundHalfEven(static_cast<long double>(y) + a + a * m);
            const std::int64_t col = RoundHalfEven(static_cast<long double>(x) + b + b * m);
            out[x] = temp.PixelAt(Wrap64(row, H), Wrap64(col, W));
        }
    });
    return true;
}
