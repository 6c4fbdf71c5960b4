#include <gtest/gtest.h>

#include "log/log_template.h"

#include "commands/effect_table.h"
#include "core/pixel_math.h"
#include "effects/convolution.h"
#include "support/test_support.h"

namespace {

// A straightforward reference: reads through the padding rule directly.
TPixel24 PaddedAt(const TFastDIB& s, int px, int py) {
    const int w = s.Width(), h = s.Height();
    const bool left = px == 0, right = px == w + 1, top = py == 0, bottom = py == h + 1;
    if ((left || right) && (top || bottom))  // corner cells: the own nearest corner
        return s.PixelAt(top ? 0 : h - 1, left ? 0 : w - 1);
    // Padded coordinates are one ahead of the picture's. Edges wrap to the opposite side: with w =
    // 3, px = 0 gives x = -1 and so column 2. Corner cells must have returned above, or they would
    // wrap to the diagonally opposite corner.
    int x = px - 1, y = py - 1;
    if (x < 0) x = w - 1;
    if (x >= w) x = 0;
    if (y < 0) y = h - 1;
    if (y >= h) y = 0;
    return s.PixelAt(y, x);
}

TFastDIB Reference(const TFastDIB& s, const Kernel3x3& k) {
    TFastDIB out = s;
    for (int y = 0; y < s.Height(); ++y)
        for (int x = 0; x < s.Width(); ++x) {
            std::uint32_t sum[3] = {0, 0, 0};  // wraps like the 32-bit sum
            for (int j = 0; j < 3; ++j)
                for (int i = 0; i < 3; ++i) {
                    const TPixel24 p = PaddedAt(s, x + i, y + j);
                    // A negative weight becomes its value modulo 2^32, and the sum still comes out
                    // right when read as signed. Signed overflow would be undefined; unsigned
                    // wraparound is not.
                    const std::uint32_t wgt = static_cast<std::uint32_t>(k.weights[3 * j + i]);
                    sum[0] += wgt * p.b;
                    sum[1] += wgt * p.g;
                    sum[2] += wgt * p.r;
                }
            const int d = k.divisor;
            // The sum has to be signed again before the division: -3 / 2 then gives -1 and clamps
            // to 0, where an unsigned quotient would be huge and clamp to 255.
            auto q = [d](std::uint32_t v) { return ClampFilter(static_cast<std::int32_t>(v) / d); };
            out.PutPixel(y, x, MakePixel(q(sum[2]), q(sum[1]), q(sum[0])));
        }
    return out;
}

// A failed assertion leaves only this function, so one picture reports its first difference and
// the caller's loop goes on with the next case.
void ExpectSame(const TFastDIB& a, const TFastDIB& b, const std::string& what) {
    ASSERT_EQ(a.Width(), b.Width()) << what;
    ASSERT_EQ(a.Height(), b.Height()) << what;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            ASSERT_EQ(a.PixelAt(y, x), b.PixelAt(y, x)) << what << " at " << x << "," << y;
}

}  // namespace

TEST(Convolve3x3, EveryFixedKernelMatchesTheReference) {
    const int sizes[][2] = {{5, 5}, {17, 13}, {1, 1}, {1, 4}, {4, 1}, {2, 2}};
    // The result is dereferenced at once, so only numbers for which FixedKernel has a kernel may
    // stand here.
    for (int n : {0, 1, 2, 3, 4, 5, 7, 8, 9, 10, 11, 12}) {
        const Kernel3x3 k = *FixedKernel(n);
        for (auto [w, h] : sizes) {
            TFastDIB pic = Gradient(w, h, 40 * n % 200, 90, 170);
            pic.PutPixel(0, 0, MakePixel(250, 3, 128));
            const TFastDIB expected = Reference(pic, k);
            Convolve3x3(pic, k);
            ExpectSame(pic, expected, "effect " + std::to_string(n) + " " + std::to_string(w) + "x" + std::to_string(h));
        }
    }
}

TEST(Convolve3x3, TopLeftNeighboursFollowTheCornerRule) {
    // Weight only one neighbour at a time and see which pixel arrives.
    TFastDIB pic = Gradient(3, 3);
    struct Case { int weightIndex; int sx, sy; const char* what; };
    // Index 1 is the cell above: row -1 wraps to row 2, so the bottom-left pixel arrives. Index 0
    // is a corner cell, which does not wrap and gives pixel 0, 0 itself.
    const Case cases[] = {
        {0, 0, 0, "upper-left is the own top-left corner"},
        {1, 0, 2, "upper is the bottom-left pixel"},
        {3, 2, 0, "left is the top-right pixel"},
        {8, 1, 1, "lower-right is the interior"},
    };
    for (const auto& c : cases) {
        TFastDIB work = pic;
        Kernel3x3 k{{0, 0, 0, 0, 0, 0, 0, 0, 0}, 1};
        k.weights[c.weightIndex] = 1;
        Convolve3x3(work, k);
        const TPixel24 src = pic.PixelAt(c.sy, c.sx);
        const TPixel24 want = MakePixel(ClampFilter(src.r), ClampFilter(src.g), ClampFilter(src.b));
        EXPECT_EQ(work.PixelAt(0, 0), want) << c.what;
    }
}

TEST(Convolve3x3, OnePixelImageUsesItselfEverywhere) {
    TFastDIB pic = Flat(1, 1, MakePixel(20, 100, 200));
    Convolve3x3(pic, Kernel3x3{{1, 1, 1, 1, 1, 1, 1, 1, 1}, 9});
    EXPECT_EQ(pic.PixelAt(0, 0), MakePixel(20, 100, 200));
    Convolve3x3(pic, *FixedKernel(11));  // weight sum 0
    EXPECT_EQ(pic.PixelAt(0, 0), MakePixel(0, 0, 0));
}

TEST(Convolve3x3, OnePixelWideImageWrapsOntoItsOnlyColumn) {
    TFastDIB pic = Gradient(1, 3);
    TFastDIB work = pic;
    // Column -1 wraps to w - 1 = 0, the pixel's own column, so the picture must come back
    // unchanged.
    Convolve3x3(work, Kernel3x3{{0, 0, 0, 1, 0, 0, 0, 0, 0}, 1});  // left neighbour
    for (int y = 0; y < 3; ++y) EXPECT_EQ(work.PixelAt(y, 0), pic.PixelAt(y, 0)) << y;
}

TEST(Convolve3x3, FlatColours) {
    TFastDIB soft = Flat(5, 5, MakePixel(37, 128, 201));
    Convolve3x3(soft, *FixedKernel(1));
    // A flat colour survives when the weights add up to the divisor, at the edge as well as
    // inside. Kernel 11 below has weights that add up to 0, which leaves black.
    EXPECT_EQ(soft.PixelAt(2, 2), MakePixel(37, 128, 201));
    EXPECT_EQ(soft.PixelAt(0, 4), MakePixel(37, 128, 201));
    TFastDIB edges = Flat(5, 5, MakePixel(37, 128, 201));
    Convolve3x3(edges, *FixedKernel(11));
    EXPECT_EQ(edges.PixelAt(0, 0), MakePixel(0, 0, 0));
}

TEST(Convolve3x3, DivisionTruncatesTowardZeroThenClamps) {
    struct Case { int value, weight, divisor, expected; };
    // -1/2 = 0 and -3/2 = -1 both clamp to 0; 255 stays; 254 + ... clamps at 255.
    const Case cases[] = {{1, -1, 2, 0}, {3, -1, 2, 0}, {255, 1, 1, 255}, {254, 1, 1, 254},
                          {200, 3, 2, 255}, {1, 1, 1, 1}, {3, 1, 2, 1}, {255, 1, 2, 127}};
    // Only the centre weight counts, so the result is value * weight / divisor: 200 * 3 / 2 = 300
    // clamps to 255, and 255 / 2 = 127.5 is cut to 127.
    for (const auto& c : cases) {
        TFastDIB pic = Flat(1, 1, MakePixel(c.value, c.value, c.value));
        Convolve3x3(pic, Kernel3x3{{0, 0, 0, 0, c.weight, 0, 0, 0, 0}, static_cast<std::uint16_t>(c.divisor)});
        EXPECT_EQ(pic.PixelAt(0, 0).r, c.expected) << c.value << "*" << c.weight << "/" << c.divisor;
    }
}

TEST(Convolve3x3, ZeroDivisorChangesNothing) {
    TFastDIB pic = Gradient(5, 5);
    const TFastDIB before = pic;
    EXPECT_FALSE(Convolve3x3(pic, Kernel3x3{{1, 1, 1, 1, 1, 1, 1, 1, 1}, 0}));
    ExpectSame(pic, before, "zero divisor");
}

TEST(Convolve3x3, EnhanceMoreAndHiPassAgree) {
    TFastDIB a = Gradient(17, 13), b = Gradient(17, 13);
    Convolve3x3(a, *FixedKernel(2));
    Convolve3x3(b, *FixedKernel(7));
    ExpectSame(a, b, "2 vs 7");
}

TEST(ClassicEmboss, FlatAreaBecomesHalfTheAmount) {
    struct Case { int amount; int expected; };
    // In a flat area the two pixels cancel and half the amount remains, cut toward zero: 251 gives
    // 125, and -3 gives -1, which clamps to 0.
    const Case cases[] = {{250, 125}, {251, 125}, {0, 0}, {-3, 0}, {510, 255}, {3, 1}};
    for (const auto& c : cases) {
        TFastDIB pic = Flat(5, 5, MakePixel(90, 90, 90)), scratch;
        ClassicEmboss(pic, scratch, c.amount);
        EXPECT_EQ(pic.PixelAt(3, 1), MakePixel(c.expected, c.expected, c.expected)) << c.amount;
    }
}

TEST(ClassicEmboss, DifferenceOfTheWrappedDiagonal) {
    const TFastDIB src = Gradient(5, 4, 100, 50, 10);
    TFastDIB pic = src, scratch;
    ClassicEmboss(pic, scratch, 250);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x) {
            // The other pixel lies two columns right and two rows down, with plain wraparound even
            // at the corners, unlike Convolve3x3: x = 4, y = 3 reads column 1, row 1. The 125 is
            // half of 250.
            const TPixel24 a = src.PixelAt((y + 2) % 4, (x + 2) % 5), b = src.PixelAt(y, x);
            const TPixel24 want = MakePixel(ClampFilter(a.r + 125 - b.r), ClampFilter(a.g + 125 - b.g),
                                            ClampFilter(a.b + 125 - b.b));
            EXPECT_EQ(pic.PixelAt(y, x), want) << x << "," << y;
        }
    // scratch began empty, so this width shows that the call sized it.
    EXPECT_EQ(scratch.Width(), 5);
}

TEST(FilterModel, TextsConvertWithTheDivisorCutTo16Bits) {
    FilterModel m;
    EXPECT_EQ(m.texts[4], "-3");
    EXPECT_EQ(m.texts[9], "1");
    struct Case { const char* divisor; int expected; };
    // The first nine texts are weights and the tenth is the divisor. Its low 16 bits count, so -1
    // gives 65536 - 1 = 65535 and 65537 gives 1.
    const Case cases[] = {{"-1", 65535}, {"-2", 65534}, {"65537", 1}, {"16", 16}, {"+7", 7}};
    for (const auto& c : cases) {
        m.texts[9] = c.divisor;
        std::string error;
        const auto k = m.ToKernel(&error);
        ASSERT_TRUE(k) << c.divisor << ": " << error;
        EXPECT_EQ(k->divisor, c.expected) << c.divisor;
        EXPECT_EQ(k->weights[0], 2);
        EXPECT_EQ(k->weights[8], -1);
    }
}

TEST(FilterModel, RefusesBadFieldsAndZeroDivisors) {
    // The low 16 bits of each are 0, as in 131072 = 2 * 65536, so the test for zero has to follow
    // the cut. The message must quote the text as typed.
    const char* zeros[] = {"0", "65536", "-65536", "131072"};
    for (const char* z : zeros) {
        FilterModel m;
        m.texts[9] = z;
        std::string error;
        EXPECT_FALSE(m.ToKernel(&error)) << z;
        EXPECT_NE(error.find(z), std::string::npos) << error;
    }
    FilterModel m;
    m.texts[3] = "1.5";
    std::string error;
    EXPECT_FALSE(m.ToKernel(&error));
    EXPECT_EQ(error, "'1.5' is not a valid integer value");
    m.texts[3] = "";
    EXPECT_FALSE(m.ToKernel(&error));
}

// The custom filter's line is its row's template filled with the texts as typed.
TEST(FilterModel, LogLineKeepsTheTextsAsTyped) {
    FilterModel m;
    auto line = [&m] {
        return FillLogTemplate(EffectRowOf(kEffectDesignYourOwn)->ownLine,
                               std::vector<std::string>(m.texts.begin(), m.texts.end()));
    };
    EXPECT_EQ(line(), "Design Your Own Filter, Settings: 2 1 1 1 -3 -1 1 -1 -1 , Divisor 1");
    m.texts[0] = "+02";
    m.texts[9] = "-1";
    EXPECT_EQ(line(), "Design Your Own Filter, Settings: +02 1 1 1 -3 -1 1 -1 -1 , Divisor -1");
}

TEST(FilterModel, DivisorMinusOneMakesOrdinaryPicturesBlack) {
    FilterModel m;
    m.texts = {"1", "1", "1", "1", "1", "1", "1", "1", "1", "-1"};
    TFastDIB pic = Gradient(5, 5, 200, 200, 200);
    // The divisor arrives as 65535, and nine bytes add up to 2295 at most, so each quotient is 0.
    Convolve3x3(pic, *m.ToKernel(nullptr));
    EXPECT_EQ(pic.PixelAt(2, 2), MakePixel(0, 0, 0));
}

TEST(Convolve3x3, EveryArithmeticPathMatchesTheReference) {
    // Small sums with various divisors, sums up to 2^24, and huge weights
    // whose sums wrap in 32 bits all give the reference's bytes.
    const Kernel3x3 kernels[] = {
        {{1, 2, 1, 2, 4, 2, 1, 2, 1}, 7},          {{-1, -1, -1, -1, 9, -1, -1, -1, -1}, 3},
        {{5, -3, 2, 7, -9, 4, 1, 1, 1}, 13},       {{1, 1, 1, 1, 1, 1, 1, 1, 1}, 65535},
        {{3000, -20, 10, 0, 5, 0, -7000, 3, 3}, 9}, {{1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000}, 40000},
        {{2000000, -1, 1, 0, 3, 0, 1, 1, 1}, 65521}, {{1 << 30, 1 << 30, 3, 0, 0, 0, 0, 0, -5}, 2},
        {{1, 1, 1, 1, 1, 1, 1, 1, 1}, 1},          {{2, 0, 0, 0, 0, 0, 0, 0, 0}, 5}};
    // A weight of 2000000 reaches 2000000 * 255 = 510000000, past 2^24 but within a signed 32-bit
    // sum; two weights of 2^30 go beyond that and wrap.
    for (const auto& k : kernels) {
        TFastDIB pic = Gradient(19, 7, 0, 100, 200);
        for (int x = 0; x < 19; ++x) pic.PutPixel(3, x, MakePixel(255 - x, x * 13 % 256, 255));
        const TFastDIB expected = Reference(pic, k);
        Convolve3x3(pic, k);
        ExpectSame(pic, expected, "kernel starting " + std::to_string(k.weights[0]) + " / " + std::to_string(k.divisor));
    }
}

namespace convolution_testing {
void UseSse2Only(bool on);
}

TEST(Convolve3x3, EveryPathAndVectorTailMatchesTheReference) {
    // Widths around the 8- and 16-byte vector steps, heights around the
    // row bands, for the 16-bit path with and without division, the float
    // path and the wrapping 32-bit path, on both the AVX2 and SSE2 routes.
    const Kernel3x3 kernels[] = {{{1, 2, 1, 2, 4, 2, 1, 2, 1}, 16},
                                 {{-1, -1, -1, -1, 9, -1, -1, -1, -1}, 1},
                                 {{-128, 0, 0, 0, 0, 0, 0, 0, 0}, 1},
                                 {{5, -3, 2, 7, -9, 4, 1, 1, 1}, 3},
                                 {{3000, -20, 10, 0, 5, 0, -7000, 3, 3}, 9},
                                 {{1 << 30, 1 << 30, 3, 0, 0, 0, 0, 0, -5}, 2}};
    // A pixel takes 3 bytes, so widths 5 and 6 give 15 and 18 bytes, on either side of a 16-byte
    // step, while 16 pixels fill three such steps exactly.
    const int widths[] = {1, 2, 3, 5, 6, 15, 16, 17, 31, 33};
    const int heights[] = {1, 2, 3, 31, 32, 33, 65};
    for (bool sse2 : {false, true}) {
        convolution_testing::UseSse2Only(sse2);
        // The kernel with -128 reaches -128 * 255 = -32640, just inside the 16-bit minimum of
        // -32768.
        for (const auto& k : kernels)
            for (int w : widths)
                for (int h : heights) {
                    TFastDIB pic = Gradient(w, h, 7, 120, 240);
                    // Overwrites one pixel in five along a row, shifted from row to row, so that
                    // neighbours differ sharply and a value read from the wrong place shows.
                    for (int y = 0; y < h; ++y)
                        for (int x = 0; x < w; ++x)
                            if ((x * 7 + y * 3) % 5 == 0) pic.PutPixel(y, x, MakePixel(255 - x % 256, (x * y) % 256, 0));
                    const TFastDIB expected = Reference(pic, k);
                    Convolve3x3(pic, k);
                    ExpectSame(pic, expected,
                               std::string(sse2 ? "sse2 " : "avx2 ") + "kernel " + std::to_string(k.weights[0]) + "/" +
                                   std::to_string(k.divisor) + " " + std::to_string(w) + "x" + std::to_string(h));
                }
    }
    // The switch outlives this test, so it must be off again for later ones. A failed ExpectSame
    // returns only from the helper, so this line is still reached.
    convolution_testing::UseSse2Only(false);
}
