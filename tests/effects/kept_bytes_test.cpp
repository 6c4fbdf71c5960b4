// The effects that were made faster give the bytes of the forms they
// replaced.  Each earlier form is kept here, as it was written, as the
// reference: it is slow (fresh surfaces, extra passes) but known right.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/pixel_math.h"
#include "effects/blur.h"
#include "effects/geometry.h"
#include "effects/mosaic.h"
#include "effects/seamless.h"
#include "effects/warp.h"
#include "support/one_thread.h"
#include "support/test_support.h"

namespace {

// Every byte of the two surfaces, the row padding too.
bool SameBytes(const TFastDIB& a, const TFastDIB& b) {
    if (a.Width() != b.Width() || a.Height() != b.Height() || a.Stride() != b.Stride()) return false;
    return a.Empty() || std::memcmp(a.Bits(), b.Bits(), static_cast<std::size_t>(a.ImageBytes())) == 0;
}

// --- the earlier StretchBlur: a fresh shifted surface, a blend through two
// float maps, a copy and the maps rebuilt, each repetition ----------------------

double OldNearestEven(double v) {
    constexpr double kShift = 6755399441055744.0;
    return (v + kShift) - kShift;
}

std::size_t Area(int w, int h) { return static_cast<std::size_t>(w) * static_cast<std::size_t>(h); }

void OldBrightnessMap(const TFastDIB& source, std::vector<float>& w, std::vector<float>& complement) {
    const int W = source.Width(), H = source.Height();
    w.resize(Area(W, H));
    complement.resize(Area(W, H));
    for (int y = 0; y < H; ++y) {
        const TPixel24* row = source.PixelRow(y);
        float* wr = w.data() + Area(W, y);
        float* cr = complement.data() + Area(W, y);
        for (int x = 0; x < W; ++x) {
            const float v = static_cast<float>(row[x].r + row[x].g + row[x].b) / 765.0f;
            wr[x] = v;
            cr[x] = 1.0f - v;
        }
    }
}

void OldStretchBlur(TFastDIB& work, const TFastDIB* buffer, std::int32_t dy, std::int32_t dx, std::int32_t count) {
    if (dx == 0 && dy == 0) return;
    const int W = work.Width(), H = work.Height();
    if (work.Empty()) return;
    TFastDIB preview(W, H);
    if (buffer) buffer->StretchTo(preview, 0, 0, W, H);
    else work.PaintTo(preview, 0, 0);
    std::vector<float> w, cw;
    OldBrightnessMap(preview, w, cw);
    work.PaintTo(preview, 0, 0);
    if (count < 1) return;
    for (std::int32_t rep = 0; rep < count; ++rep) {
        WrapShift(work, dx, dy);
        for (int y = 0; y < H; ++y) {
            std::uint8_t* out = work.Row(y);
            const std::uint8_t* before = preview.Row(y);
            const float* wr = w.data() + Area(W, y);
            const float* cr = cw.data() + Area(W, y);
            for (int x = 0; x < W; ++x) {
                const double keep = wr[x], take = cr[x];
                for (int c = 0; c < 3; ++c) {
                    const int i = 3 * x + c;
                    const double v = static_cast<double>(out[i]) * take + static_cast<double>(before[i]) * keep;
                    out[i] = static_cast<std::uint8_t>(static_cast<int>(OldNearestEven(v)));
                }
            }
        }
        work.PaintTo(preview, 0, 0);
        if (!buffer) OldBrightnessMap(preview, w, cw);
    }
    const std::int64_t total = static_cast<std::int64_t>(count);
    WrapShift(work, -(dx * total) / 2, -(dy * total) / 2);
}

// --- the earlier Rotate Seamless: the whole 3 x 3 tiling, the whole turn and
// the centre cut out -------------------------------------------------------------

void OldRotateWrapped(const TFastDIB& source, TFastDIB& target, int cx, int cy, long double angleDegrees) {
    const int sw = source.Width(), sh = source.Height();
    const int tw = target.Width(), th = target.Height();
    const float theta = static_cast<float>(-angleDegrees * std::numbers::pi_v<long double> / 180);
    const float sinT = static_cast<float>(std::sin(static_cast<long double>(theta)));
    const float cosT = static_cast<float>(std::cos(static_cast<long double>(theta)));
    const int ox = (tw - sw) / 2, oy = (th - sh) / 2;
    auto channel = [](float sum) { return static_cast<std::uint8_t>(ClampByte(static_cast<int>(RoundHalfEven(sum)))); };
    for (int y = 0; y < th; ++y) {
        TPixel24* out = target.PixelRow(y);
        const long double ry = static_cast<long double>(y) - cy;
        for (int x = 0; x < tw; ++x) {
            const long double rx = static_cast<long double>(x) - cx;
            const float u = static_cast<float>(rx * cosT + cx - ry * sinT - ox);
            const float v = static_cast<float>(rx * sinT + cy + ry * cosT - oy);
            const WrappedTap tx = WrappedAxisStep(u, sw), ty = WrappedAxisStep(v, sh);
            const int i[2] = {tx.i0, tx.i1}, j[2] = {ty.i0, ty.i1};
            const float wx[2] = {tx.w0, tx.w1}, wy[2] = {ty.w0, ty.w1};
            float b = 0, g = 0, r = 0;
            for (int a = 0; a < 2; ++a)
                for (int c = 0; c < 2; ++c) {
                    const TPixel24 s = source.PixelRow(j[c])[i[a]];
                    const float w = wx[a] * wy[c];
                    b = std::fma(static_cast<float>(s.b), w, b);
                    g = std::fma(static_cast<float>(s.g), w, g);
                    r = std::fma(static_cast<float>(s.r), w, r);
                }
            out[x] = TPixel24{channel(b), channel(g), channel(r)};
        }
    }
}

TFastDIB OldRotateSeamless(const TFastDIB& image) {
    const int W = image.Width(), H = image.Height();
    if (W == 1) return image;
    const int f = ReducedTileSide(W), e = ReducedTileSide(H);
    TFastDIB reduced, tiles(3 * f, 3 * e), doubled(2 * f, 2 * e), turned(2 * f, 2 * e), result(W, H);
    SmoothResizeTo(image, reduced, f, e, false);
    reduced.TileTo(tiles, 0, 0, 3 * f, 3 * e);
    tiles.PaintRectTo(doubled, 0, 0, 2 * f, 2 * e, f / 2, e / 2);
    OldRotateWrapped(doubled, turned, (2 * f) / 2, (2 * e) / 2, 45);
    turned.PaintRectTo(result, 0, 0, W, H, (2 * f - W) / 2, (2 * e - H) / 2);
    return result;
}

// --- the earlier Concentric Rects: every copy resampled into a fresh surface
// and painted whole ----------------------------------------------------------------

int OldConcentricRects(TFastDIB& work, int s) {
    if (s <= 0) return 0;
    const int W = work.Width(), H = work.Height();
    TFastDIB copy = work;
    int copies = 0;
    for (std::int64_t b = s; copy.Width() > W / 2 - s; b += s) {
        const std::int64_t w = W - 2 * b, h = H - 2 * b;
        if (w <= 0 || h <= 0) break;
        if (!SmoothResize(copy, static_cast<int>(w), static_cast<int>(h), true)) break;
        copy.PaintTo(work, static_cast<int>((W - w) / 2), static_cast<int>((H - h) / 2));
        ++copies;
    }
    return copies;
}

// --- the earlier VornSwizzle: the wave in place, the whole four-way mirror
// and its nearest-neighbour reduction ------------------------------------------------

TFastDIB OldSwizzle(TFastDIB image, std::int32_t height) {
    const int W = image.Width(), H = image.Height();
    TFastDIB flipped(2 * W, 2 * H), result(W, H);
    if (W > 1) SineWaveUD(image, height, static_cast<float>(W - 1), true, true);
    FourWayFlipInto(image, flipped);
    flipped.StretchTo(result, 0, 0, W, H);
    return result;
}

// The builds of the row loops that this processor runs: the plain one (what
// a processor without AVX2 runs) always, the wider ones where it has them.
std::vector<StretchBlurBuild> BuildsThatRun() {
    std::vector<StretchBlurBuild> builds;
    for (StretchBlurBuild b : {StretchBlurBuild::Widest, StretchBlurBuild::Plain, StretchBlurBuild::Avx2,
                               StretchBlurBuild::Avx512})
        if (StretchBlurBuildRuns(b)) builds.push_back(b);
    return builds;
}

const char* BuildName(StretchBlurBuild b) {
    switch (b) {
        case StretchBlurBuild::Widest: return "widest";
        case StretchBlurBuild::Plain: return "plain";
        case StretchBlurBuild::Avx2: return "avx2";
        case StretchBlurBuild::Avx512: return "avx512";
    }
    return "?";
}

// Pixels of every value, padding bytes too, from a seed.
TFastDIB NoisePicture(int w, int h, std::mt19937& random) {
    TFastDIB p(w, h);
    for (int y = 0; y < h; ++y)
        for (int i = 0; i < p.Stride(); ++i) p.Row(y)[i] = static_cast<std::uint8_t>(random());
    return p;
}

}  // namespace

// The integer blend and its float form against the double-precision blend
// of the earlier form, for every map sum and every pair of channel values.
TEST(KeptBytes, StretchBlurBlendIsTheDoubleBlendForEveryInput) {
    long long wrong = 0, wrongByFloat = 0;
    for (std::uint32_t m = 0; m <= 765; ++m) {
        const float v = static_cast<float>(m) / 765.0f;
        const double keep = v, take = 1.0f - v;
        for (std::uint32_t s = 0; s < 256; ++s)
            for (std::uint32_t b = 0; b < 256; ++b) {
                const double r = static_cast<double>(s) * take + static_cast<double>(b) * keep;
                const auto want = static_cast<std::uint8_t>(static_cast<int>(OldNearestEven(r)));
                if (StretchBlendChannel(s, b, m) != want && ++wrong <= 5)
                    ADD_FAILURE() << "m " << m << " s " << s << " b " << b << ": " << int(StretchBlendChannel(s, b, m))
                                  << " against " << int(want);
                if (StretchBlendChannelByFloat(s, b, m) != want && ++wrongByFloat <= 5)
                    ADD_FAILURE() << "by float: m " << m << " s " << s << " b " << b << ": "
                                  << int(StretchBlendChannelByFloat(s, b, m)) << " against " << int(want);
            }
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(wrongByFloat, 0);
}

// Every build's row loops on every pair of channel values, for map sums
// around the ends and the middle and a spread between: one repetition one
// column left on a picture whose even columns hold the values before and
// odd ones the shifted values, against a buffer of the sum.
TEST(KeptBytes, EveryBuildBlendsEveryPairOfValues) {
    constexpr int kPairs = 256, kRows = 86;  // 86 x 256 x 3 >= 256 x 256 pairs
    TFastDIB start(2 * kPairs, kRows);
    for (int y = 0; y < kRows; ++y)
        for (int i = 0; i < kPairs; ++i)
            for (int c = 0; c < 3; ++c) {
                const int k = ((y * kPairs + i) * 3 + c) & 0xFFFF;
                start.Row(y)[6 * i + c] = static_cast<std::uint8_t>(k & 0xFF);       // before
                start.Row(y)[6 * i + 3 + c] = static_cast<std::uint8_t>(k >> 8);     // shifted
            }
    std::vector<std::uint32_t> sums;
    for (std::uint32_t m = 0; m <= 765; m += (m < 8 || m > 757 || (m > 375 && m < 391)) ? 1 : 13) sums.push_back(m);
    for (StretchBlurBuild build : BuildsThatRun())
        for (std::uint32_t m : sums) {
            const std::uint8_t r = static_cast<std::uint8_t>(std::min<std::uint32_t>(m, 255));
            const std::uint8_t g = static_cast<std::uint8_t>(std::min<std::uint32_t>(m - r, 255));
            const TFastDIB map = Flat(2 * kPairs, kRows, MakePixel(r, g, static_cast<std::uint8_t>(m - r - g)));
            TFastDIB got = start, preview;
            StretchBlurLayout layout;
            layout.build = build;
            ASSERT_TRUE(StretchBlur(got, preview, &map, 0, 1, 1, {}, layout));
            long long wrong = 0;
            for (int y = 0; y < kRows; ++y)
                for (int i = 0; i < 3 * 2 * kPairs; i += 6)
                    for (int c = 0; c < 3; ++c) {
                        const std::uint8_t b = start.Row(y)[i + c], s = start.Row(y)[i + 3 + c];
                        wrong += got.Row(y)[i + c] != StretchBlendChannel(s, b, m);
                    }
            EXPECT_EQ(wrong, 0) << BuildName(build) << " m " << m;
        }
}

TEST(KeptBytes, StretchBlurGivesTheEarlierBytes) {
    const TFastDIB sameSize = BusyPicture(37, 23), larger = BusyPicture(61, 50), smaller = BusyPicture(5, 4);
    const struct {
        int w, h, dy, dx, count;
        const TFastDIB* buffer;
    } cases[] = {
        {37, 23, 1, 1, 32, &sameSize}, {37, 23, 1, -1, 32, nullptr}, {37, 23, -3, 2, 5, &larger},
        {37, 23, 0, 4, 7, nullptr},    {37, 23, 20, -30, 3, nullptr}, {37, 23, 5, 0, 6, &smaller},
        {37, 23, 23, 37, 4, nullptr},  {37, 23, -100, 77, 9, &larger}, {37, 23, 1, 1, 1, nullptr},
        {37, 23, 2, 3, 2, nullptr},    {1, 1, 1, 1, 3, nullptr},       {1, 9, 4, -2, 5, &smaller},
        {10, 1, 0, 3, 5, nullptr},     {37, 23, 2147483647, -2147483647 - 1, 3, nullptr},
        {37, 23, 3, 3, 0, nullptr},    {37, 23, 3, 3, -5, &sameSize}, {2, 7, -1, 1, 9, nullptr},
        {2, 2, 1, -1, 6, &smaller},    {7, 2, -1, 0, 5, nullptr},       {1, 13, -2, 0, 11, nullptr},
        {31, 29, -1, -1, 32, nullptr}, {31, 29, -14, 0, 8, &larger},    {31, 29, 15, 2, 8, nullptr},
        {33, 40, 0, -1, 17, &larger},  {33, 40, -39, 5, 12, nullptr},
    };
    // The earlier form, then every build in every way of sharing out the
    // work: one repetition a pass, a few, all; one band of rows, a few, one
    // per row; and as the sizes and threads choose.
    for (const auto& c : cases) {
        const TFastDIB start = BusyPicture(c.w, c.h);
        TFastDIB want = start;
        OldStretchBlur(want, c.buffer, c.dy, c.dx, c.count);
        for (StretchBlurBuild build : BuildsThatRun())
            for (int levels : {0, 1, 2, 3, std::max(1, c.count)})
                for (int bands : {0, 1, 3, c.h}) {
                    TFastDIB got = start, preview;
                    ASSERT_TRUE(StretchBlur(got, preview, c.buffer, c.dy, c.dx, c.count, {}, {build, levels, bands}));
                    EXPECT_TRUE(SameBytes(got, want)) << c.w << "x" << c.h << " " << c.dy << " " << c.dx << " "
                                                      << c.count << " " << BuildName(build) << " levels " << levels
                                                      << " bands " << bands;
                }
    }
    // Rows wide enough for the wide builds' vector loops, over the cores in
    // bands chosen by the sizes, the default values among them.
    const TFastDIB map = BusyPicture(150, 100);
    const struct {
        int w, h, dy, dx, count;
        const TFastDIB* buffer;
    } wide[] = {{257, 131, 1, 1, 32, &map}, {257, 131, 1, -1, 32, nullptr}, {200, 97, -1, 2, 40, nullptr},
                {129, 160, 7, -33, 9, &map}, {96, 64, 0, 65, 12, nullptr}};
    for (const auto& c : wide) {
        const TFastDIB start = BusyPicture(c.w, c.h);
        TFastDIB want = start;
        OldStretchBlur(want, c.buffer, c.dy, c.dx, c.count);
        for (StretchBlurBuild build : BuildsThatRun()) {
            TFastDIB got = start, preview;
            ASSERT_TRUE(StretchBlur(got, preview, c.buffer, c.dy, c.dx, c.count, {}, {build, 0, 0}));
            EXPECT_TRUE(SameBytes(got, want))
                << c.w << "x" << c.h << " " << c.dy << " " << c.dx << " " << c.count << " " << BuildName(build);
        }
    }
    // The scratch may come in with another size, or with this size and
    // other pixels: neither shows in the result.
    for (TFastDIB preview : {BusyPicture(3, 90), BusyPicture(37, 23)}) {
        TFastDIB got = BusyPicture(37, 23), want = got;
        StretchBlur(got, preview, nullptr, 2, -5, 6);
        OldStretchBlur(want, nullptr, 2, -5, 6);
        EXPECT_TRUE(SameBytes(got, want)) << preview.Width();
    }
}

// Pictures, maps, shifts and counts drawn from a seed: the earlier form's
// bytes from every build, as the sizes choose and in a drawn sharing-out.
TEST(KeptBytes, StretchBlurGivesTheEarlierBytesOnDrawnCases) {
    std::mt19937 random(20270104);
    const std::vector<StretchBlurBuild> builds = BuildsThatRun();
    for (int n = 0; n < 400; ++n) {
        const int w = 1 + static_cast<int>(random() % 41), h = 1 + static_cast<int>(random() % 41);
        const int dy = static_cast<int>(random() % 91) - 45, dx = static_cast<int>(random() % 91) - 45;
        const int count = 1 + static_cast<int>(random() % 12);
        const bool self = random() % 2 == 0;
        const TFastDIB start = NoisePicture(w, h, random);
        const TFastDIB map = NoisePicture(1 + static_cast<int>(random() % 30), 1 + static_cast<int>(random() % 30), random);
        TFastDIB want = start;
        OldStretchBlur(want, self ? nullptr : &map, dy, dx, count);
        const StretchBlurLayout drawn{builds[random() % builds.size()], 1 + static_cast<int>(random() % count),
                                      1 + static_cast<int>(random() % h)};
        for (const StretchBlurLayout& layout :
             {StretchBlurLayout{builds[random() % builds.size()], 0, 0}, StretchBlurLayout{StretchBlurBuild::Plain, 0, 0},
              drawn}) {
            TFastDIB got = start, preview;
            StretchBlur(got, preview, self ? nullptr : &map, dy, dx, count, {}, layout);
            EXPECT_TRUE(SameBytes(got, want))
                << w << "x" << h << " " << dy << " " << dx << " " << count << (self ? " self " : " buffer ")
                << BuildName(layout.build) << " levels " << layout.levels << " bands " << layout.bands;
        }
    }
}

TEST(KeptBytes, RotateSeamlessGivesTheEarlierBytes) {
    for (int n : {1, 2, 3, 4, 5, 7, 16, 33, 64, 101}) {
        const TFastDIB start = BusyPicture(n, n);
        TFastDIB got = start;
        ASSERT_TRUE(RotateSeamless(got)) << n;
        EXPECT_TRUE(SameImage(got, OldRotateSeamless(start))) << n;
        TFastDIB into;
        ASSERT_TRUE(RotateSeamlessInto(start, into)) << n;
        EXPECT_TRUE(SameImage(into, got)) << n;
    }
}

TEST(KeptBytes, ConcentricRectsGivesTheEarlierBytes) {
    const struct {
        int w, h, s;
    } cases[] = {{40, 40, 1}, {40, 40, 3}, {41, 29, 2}, {29, 41, 1}, {64, 48, 5}, {17, 13, 6},
                 {9, 9, 4},   {9, 9, 5},   {3, 2, 1},   {50, 50, 20}, {50, 50, 60}, {101, 77, 7}};
    for (const auto& c : cases) {
        const TFastDIB start = BusyPicture(c.w, c.h);
        TFastDIB got = start, want = start;
        const int copies = ConcentricRects(got, c.s);
        EXPECT_EQ(copies, OldConcentricRects(want, c.s)) << c.w << "x" << c.h << " " << c.s;
        EXPECT_TRUE(SameBytes(got, want)) << c.w << "x" << c.h << " " << c.s;
    }
}

TEST(KeptBytes, SwizzleGivesTheEarlierBytes) {
    const struct {
        int w, h, height;
    } cases[] = {{1, 1, 5}, {1, 7, 3}, {2, 2, 1}, {7, 5, 3}, {8, 8, -4}, {33, 20, 10},
                 {20, 33, 40}, {64, 64, 64}, {31, 17, -2147483647 - 1}, {16, 9, 0}};
    for (const auto& c : cases) {
        const TFastDIB start = BusyPicture(c.w, c.h);
        TFastDIB got = start;
        ASSERT_TRUE(Swizzle(got, c.height));
        EXPECT_TRUE(SameImage(got, OldSwizzle(start, c.height))) << c.w << "x" << c.h << " " << c.height;
    }
}

TEST(KeptBytes, TheFasterFormsGiveTheSerialBytesOverTheCores) {
    auto run = [] {
        std::vector<TFastDIB> out;
        TFastDIB scratch;
        const TFastDIB map = BusyPicture(70, 90);
        TFastDIB a = BusyPicture(301, 203);
        StretchBlur(a, scratch, &map, -3, 7, 5);
        out.push_back(a);
        TFastDIB b = BusyPicture(301, 203);
        StretchBlur(b, scratch, nullptr, 150, -3, 4);
        out.push_back(b);
        TFastDIB c = BusyPicture(257, 257);
        RotateSeamless(c);
        out.push_back(c);
        TFastDIB d = BusyPicture(301, 203);
        ConcentricRects(d, 9);
        out.push_back(d);
        TFastDIB e = BusyPicture(301, 203);
        Swizzle(e, 50);
        out.push_back(e);
        return out;
    };
    ExpectSameOnOneThread(run);
}

TEST(KeptBytes, WrapShiftIntoGivesTheShiftsBytes) {
    const struct {
        int w, h;
        long long dx, dy;
    } cases[] = {{7, 5, 0, 2}, {7, 5, 3, -1}, {7, 5, -9, 12}, {7, 5, 0, 0}, {1, 1, 4, 4}, {33, 20, 31, 5}};
    for (const auto& c : cases) {
        const TFastDIB start = BusyPicture(c.w, c.h);
        TFastDIB shifted = start, into = BusyPicture(3, 3);
        WrapShift(shifted, c.dx, c.dy);
        WrapShiftInto(start, into, c.dx, c.dy);
        EXPECT_TRUE(SameBytes(into, shifted)) << c.w << "x" << c.h << " " << c.dx << " " << c.dy;
    }
}
