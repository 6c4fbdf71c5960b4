#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <sstream>
#include <vector>

#include <gtest/gtest.h>

#include "cli/command_line.h"
#include "core/pixel_math.h"
#include "commands/session_commands.h"
#include "effects/blur.h"
#include "effects/blur_commands.h"
#include "commands/dispatch.h"
#include "effects/geometry.h"
#include "commands/panel_model.h"
#include "io/image_files.h"
#include "support/logged_document.h"
#include "support/cli_run.h"
#include "support/test_support.h"
#include "support/one_thread.h"
#include "support/refused_value.h"

namespace {

// Channels count blue, green, red, and a c other than 0 or 1 means red. This overload returns a
// reference so that a loop over c can assign to a channel; the one below only reads.
std::uint8_t& Ch(TPixel24& p, int c) { return c == 0 ? p.b : (c == 1 ? p.g : p.r); }
std::uint8_t Ch(const TPixel24& p, int c) { return c == 0 ? p.b : (c == 1 ? p.g : p.r); }

// Brings any index into 0 to n - 1, for positive n. The % operator keeps the sign of its left
// operand, so n is added before the second %: Mod(-1, 13) is (-1 + 13) % 13 = 12. The index is
// long long so that a coordinate plus an offset near the int limits still fits.
int Mod(long long i, int n) { return static_cast<int>(((i % n) + n) % n); }


// The picture moved dx columns left and dy rows up with wrap-around.
TFastDIB Shifted(const TFastDIB& src, long long dx, long long dy) {
    TFastDIB out(src.Width(), src.Height());
    // Each pixel is fetched from (x + dx, y + dy). With dx = 1 column 0 shows the old column 1 and
    // the last column shows the old column 0; negative offsets move the picture right or down.
    for (int y = 0; y < src.Height(); ++y)
        for (int x = 0; x < src.Width(); ++x)
            out.PutPixel(y, x, At(src, Mod(x + dx, src.Width()), Mod(y + dy, src.Height())));
    return out;
}

// --- Reference code, written straight from the rules -------------------------

struct RefKernel {
    // The reach of the kernel: the weights in use are w[10 - k] to w[10 + k], with the centre at
    // w[10]. Entries outside that span keep values from before the trim, so loops must run from -k
    // to k and not over the whole array.
    int k;
    float w[21];
};

// Builds 21 bell-curve weights, scales them to a sum of 1, drops the faint ends and scales the
// rest again. The kernel test compares these floats exactly with MakeGaussKernel, so the places
// where a value is narrowed to float matter as much as the formula. rho must not be 0, as it
// divides.
RefKernel RefGaussKernel(double rho) {
    RefKernel g{};
    for (int j = -10; j <= 10; ++j) {
        const long double q = static_cast<long double>(j) / static_cast<long double>(rho);
        g.w[j + 10] = static_cast<float>(expl(-(q * q) / 2.0L));
    }
    double sum = 0;
    for (int j = 0; j < 21; ++j) sum += static_cast<double>(g.w[j]);
    // Scaling comes before the trim because the threshold below is a share of the total weight.
    for (int j = 0; j < 21; ++j) g.w[j] = static_cast<float>(static_cast<double>(g.w[j]) / sum);
    int k = 10;
    double t = 0;
    // Takes off one weight at each end until the total removed reaches 1/510. The pair that
    // crosses the limit is dropped too: for rho = 1 the pairs 10 to 4 total about 0.0003, pair 3
    // adds about 0.009, and k ends at 2. For a very large rho all weights are near 1/21, so the
    // first pair already crosses it and k is 9, the widest reach possible.
    while (t < 1.0 / 510 && k > 1) {
        t = t + 2 * static_cast<double>(g.w[k + 10]);
        k = k - 1;
    }
    double s = 0;
    // The trimmed weights no longer add up to 1, so they are scaled once more. After rounding to
    // float their sum can still lie slightly above or below 1, which the flat colour tests take
    // into account.
    for (int j = -k; j <= k; ++j) s += static_cast<double>(g.w[j + 10]);
    for (int j = -k; j <= k; ++j) g.w[j + 10] = static_cast<float>(static_cast<double>(g.w[j + 10]) / s);
    g.k = k;
    return g;
}

// Limits to 0 to 255 and cuts off the fraction instead of rounding, so a sum of 199.99 becomes
// 199. This is why a flat colour can lose a step in a pass.
std::uint8_t RefClip(double s) { return s < 0 ? 0 : (s >= 255 ? 255 : static_cast<std::uint8_t>(std::trunc(s))); }

// Row by row, then column by column, each through a buffer.
void RefGBlur(TFastDIB& bmp, double rho) {
    const RefKernel g = RefGaussKernel(rho);
    const int W = bmp.Width(), H = bmp.Height();
    for (int y = 0; y < H; ++y) {
        // The finished row waits in a buffer, because writing it straight back would feed blurred
        // pixels into the sums of their right-hand neighbours.
        std::vector<TPixel24> buf(W);
        for (int x = 0; x < W; ++x)
            for (int c = 0; c < 3; ++c) {
                double s = 0;
                // The clamp repeats the outermost pixel beyond the border; wrapping is left to the
                // callers, which put a frame round the picture. The sum is kept in double from -k
                // up to k, since another order could round differently and tip a value across a
                // whole number.
                for (int n = -g.k; n <= g.k; ++n)
                    s += static_cast<double>(g.w[n + 10]) * Ch(At(bmp, std::clamp(x - n, 0, W - 1), y), c);
                Ch(buf[x], c) = RefClip(s);
            }
        for (int x = 0; x < W; ++x) bmp.PutPixel(y, x, buf[x]);
    }
    // The columns start from the bytes the row pass has stored, already truncated, so the two
    // passes cannot be swapped or merged without changing results.
    for (int x = 0; x < W; ++x) {
        std::vector<TPixel24> col(H), buf(H);
        for (int y = 0; y < H; ++y) col[y] = At(bmp, x, y);
        for (int y = 0; y < H; ++y)
            for (int c = 0; c < 3; ++c) {
                double s = 0;
                for (int n = -g.k; n <= g.k; ++n)
                    s += static_cast<double>(g.w[n + 10]) * Ch(col[std::clamp(y - n, 0, H - 1)], c);
                Ch(buf[y], c) = RefClip(s);
            }
        for (int y = 0; y < H; ++y) bmp.PutPixel(y, x, buf[y]);
    }
}

// The frame built band by band and corner by corner; R must not exceed the
// picture's sides.
TFastDIB RefBandFrame(const TFastDIB& img, int R) {
    const int W = img.Width(), H = img.Height();
    TFastDIB f(W + 2 * R, H + 2 * R);
    for (int j = 0; j < H + 2 * R; ++j)
        for (int i = 0; i < W + 2 * R; ++i) {
            // Left of the picture come its last R columns, right of it its first R. With W = 5 and
            // R = 2, i = 0 and 1 read columns 3 and 4, and i = 7 and 8 read columns 0 and 1. For R
            // above W the index would turn negative, hence the limit stated above.
            const int sx = i < R ? W - R + i : (i >= R + W ? i - R - W : i - R);
            const int sy = j < R ? H - R + j : (j >= R + H ? j - R - H : j - R);
            f.PutPixel(j, i, At(img, sx, sy));
        }
    return f;
}

// Blurs a copy of the picture inside a wrapped frame of r + 1 pixels, with the same r + 1 as rho,
// and cuts the centre out again. Mod lets the frame repeat the picture as often as needed, so r
// may exceed the sides.
TFastDIB RefGaussianBlur(const TFastDIB& img, int r) {
    const int R = r + 1, W = img.Width(), H = img.Height();
    TFastDIB f(W + 2 * R, H + 2 * R);
    for (int j = 0; j < H + 2 * R; ++j)
        for (int i = 0; i < W + 2 * R; ++i) f.PutPixel(j, i, At(img, Mod(i - R, W), Mod(j - R, H)));
    RefGBlur(f, R);
    TFastDIB out(W, H);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) out.PutPixel(y, x, At(f, x + R, y + R));
    return out;
}

// Replaces each pixel with the mean of the four pixels s away on the diagonals. The offset is long
// long because x - s would overflow an int for the smallest int value.
void RefSplitBlur(TFastDIB& img, long long s) {
    const int W = img.Width(), H = img.Height();
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const TPixel24 p[4] = {At(img, Mod(x - s, W), Mod(y - s, H)), At(img, Mod(x + s, W), Mod(y - s, H)),
                                   At(img, Mod(x - s, W), Mod(y + s, H)), At(img, Mod(x + s, W), Mod(y + s, H))};
            TPixel24 q;
            // The four bytes are added as int, at most 1020, and the shift drops the remainder:
            // 440 >> 2 is 110.
            for (int c = 0; c < 3; ++c) Ch(q, c) = static_cast<std::uint8_t>((Ch(p[0], c) + Ch(p[1], c) + Ch(p[2], c) + Ch(p[3], c)) >> 2);
            // Written at once into the picture being read, so later pixels see the new values of
            // earlier ones. Collecting the output in a second picture would give a different
            // result.
            img.PutPixel(y, x, q);
        }
}

// Shifts the picture count times and after each shift blends it with the state before, weighted by
// the brightness of a map: the buffer if there is one, otherwise the picture itself. At the end it
// moves back half of the total way.
void RefStretchBlur(TFastDIB& work, const TFastDIB* buffer, int dy, int dx, int count) {
    if (dx == 0 && dy == 0) return;
    const int W = work.Width(), H = work.Height();
    TFastDIB prev(W, H);
    // prev first serves as the map at the size of the work picture, for build() to read; only
    // after that does it take on its real role as the state before each shift.
    if (buffer)
        buffer->StretchTo(prev, 0, 0, W, H);
    else
        prev = work;
    std::vector<float> w(W * H), cw(W * H);
    auto build = [&] {
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                const TPixel24 p = At(prev, x, y);
                // The weight of the old state is the brightness, from 0 for black to 1 for white
                // (765 = 3 * 255). cw, the rest up to 1, goes to the shifted state, so dark places
                // smear and bright ones stay.
                w[y * W + x] = static_cast<float>(p.r + p.g + p.b) / 765.0f;
                cw[y * W + x] = 1.0f - w[y * W + x];
            }
    };
    build();
    prev = work;
    for (int rep = 0; rep < count; ++rep) {
        work = Shifted(work, dx, dy);
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                TPixel24 p = At(work, x, y);
                for (int c = 0; c < 3; ++c) {
                    // The sum is formed in long double and rounded once, half to even, so no
                    // rounding in between can change the byte.
                    const long double v = static_cast<long double>(Ch(p, c)) * cw[y * W + x] +
                                          static_cast<long double>(Ch(At(prev, x, y), c)) * w[y * W + x];
                    Ch(p, c) = static_cast<std::uint8_t>(RoundHalfEven(v));
                }
                work.PutPixel(y, x, p);
            }
        prev = work;
        // Without a buffer the map follows the picture: the weights are rebuilt from the state
        // just blended. A buffer's weights stay fixed for all repetitions.
        if (!buffer) build();
    }
    // The minus applies before the division, which cuts towards zero: a way of 15 goes back by 7
    // and a way of 1 by 0. The product is taken in long long, as dx times count can exceed an int.
    if (count > 0) work = Shifted(work, -(static_cast<long long>(dx) * count) / 2, -(static_cast<long long>(dy) * count) / 2);
}

// Fetches each pixel from a place a rows and b columns away, plus up to the same distance again
// according to the map. The result goes to a separate picture, so the reads see only original
// pixels.
TFastDIB RefWater(const TFastDIB& target, const TFastDIB& map, int a, int b) {
    const int W = target.Width(), H = target.Height();
    TFastDIB m = map;
    if (m.Width() != W || m.Height() != H) SmoothResize(m, W, H, false);
    TFastDIB out(W, H);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const TPixel24 p = At(m, x, y);
            // The brightest channel counts here, not the sum of all three as in the stretch blur,
            // so pure red moves as far as white.
            const float v = static_cast<float>(std::max({p.r, p.g, p.b})) / 255.0f;
            // With a = 2 a black map pixel gives y + 2 and a white one y + 4. long double holds
            // the row exactly enough for the largest int offsets, where float or int arithmetic
            // would miss the right pixel.
            const long long row = RoundHalfEven(static_cast<long double>(y) + a + static_cast<long double>(a) * v);
            const long long col = RoundHalfEven(static_cast<long double>(x) + b + static_cast<long double>(b) * v);
            out.PutPixel(y, x, At(target, Mod(col, W), Mod(row, H)));
        }
    return out;
}

}  // namespace

// --- Gaussian kernel and GBlur ------------------------------------------------

TEST(GaussKernel, TrimGivesTheKnownSizes) {
    // The sizes grow from 2 to the limit of 9 for rho = 4 and above; 1000 shows that a nearly flat
    // kernel still loses its outermost pair.
    const struct {
        double rho;
        int k;
    } cases[] = {{1, 2}, {2, 5}, {3, 8}, {4, 9}, {5, 9}, {6, 9}, {7, 9}, {1000, 9}};
    for (const auto& c : cases) {
        const GaussKernel g = MakeGaussKernel(c.rho);
        EXPECT_EQ(g.k, c.k) << c.rho;
        const RefKernel ref = RefGaussKernel(c.rho);
        double sum = 0;
        for (int j = -g.k; j <= g.k; ++j) {
            // Compared for exact equality, while the sum is checked only to 1e-6, because
            // normalised floats need not add up to exactly 1.
            EXPECT_EQ(g.At(j), ref.w[j + 10]) << c.rho << " " << j;
            EXPECT_EQ(g.At(j), g.At(-j)) << c.rho << " " << j;
            sum += g.At(j);
        }
        EXPECT_NEAR(sum, 1.0, 1e-6) << c.rho;
    }
}

TEST(GBlur, MatchesTheRowThenColumnReference) {
    for (double rho : {1.0, 2.0, 3.0, 4.5}) {
        TFastDIB got = BusyPicture(17, 13), want = BusyPicture(17, 13);
        GBlur(got, rho);
        RefGBlur(want, rho);
        EXPECT_TRUE(SameImage(got, want)) << rho;
    }
}

TEST(GaussianBlur, MatchesTheBandFrameReference) {
    // On a 5 x 5 picture frames up to 5 wide are built band by band.
    const TFastDIB src = BusyPicture(5, 5);
    // Radius r makes a frame of r + 1, so 4 is the largest value whose frame, 5 wide, the band
    // builder can take from a 5 x 5 picture.
    for (int r = 0; r <= 4; ++r) {
        TFastDIB frame = RefBandFrame(src, r + 1);
        RefGBlur(frame, r + 1);
        TFastDIB want(5, 5);
        // The offset of r + 1 in both directions skips the frame and copies only the middle.
        frame.PaintRectTo(want, 0, 0, 5, 5, r + 1, r + 1);
        TFastDIB got = src, scratch;
        ASSERT_TRUE(GaussianBlur(got, scratch, r)) << r;
        EXPECT_TRUE(SameImage(got, want)) << r;
        EXPECT_EQ(scratch.Width(), 5 + 2 * (r + 1)) << r;
        EXPECT_EQ(scratch.Height(), 5 + 2 * (r + 1)) << r;
    }
}

TEST(GaussianBlur, FramesWiderThanThePictureWrapAgain) {
    // A radius beyond the kernel's reach, and frames wider than the picture:
    // the capped frame gives what the full wrapped frame gives.
    for (int r : {5, 9, 12, 40}) {
        const TFastDIB src = BusyPicture(17, 13);
        TFastDIB got = src, scratch;
        ASSERT_TRUE(GaussianBlur(got, scratch, r)) << r;
        EXPECT_TRUE(SameImage(got, RefGaussianBlur(src, r))) << r;
    }
}

// What a flat channel value becomes: each pass sums the weights times the
// value in order and truncates.
int FlatAfterTwoPasses(int v, double rho) {
    const RefKernel g = RefGaussKernel(rho);
    for (int pass = 0; pass < 2; ++pass) {
        double s = 0;
        for (int n = -g.k; n <= g.k; ++n) s += static_cast<double>(g.w[n + 10]) * v;
        v = RefClip(s);
    }
    return v;
}

TEST(GaussianBlur, FlatColoursLoseAtMostOneStepPerPass) {
    // The weights of radius 1 add up to a little above 1, those of radius 2
    // to 4 a little below, so a flat colour keeps its value or loses one
    // step in each of the two passes.
    for (TPixel24 p : {MakePixel(0, 0, 0), MakePixel(255, 255, 255), MakePixel(1, 128, 254), MakePixel(77, 3, 200)}) {
        for (int r : {0, 1, 2, 3, 5}) {
            // Seventeen columns and thirteen rows are all compared with one value: in a flat
            // picture the wrapped frame is flat too, so position has no influence.
            TFastDIB pic = Flat(17, 13, p), scratch;
            ASSERT_TRUE(GaussianBlur(pic, scratch, r));
            for (int c = 0; c < 3; ++c) {
                const int want = FlatAfterTwoPasses(Ch(p, c), r + 1);
                EXPECT_GE(want, Ch(p, c) - 2) << r;
                if (r == 0) {
                    EXPECT_EQ(want, Ch(p, c)) << "a sum of at least the value keeps it";
                }
                for (int y = 0; y < 13; ++y)
                    for (int x = 0; x < 17; ++x) ASSERT_EQ(Ch(At(pic, x, y), c), want) << r << " " << x << "," << y;
            }
        }
    }
}

// Here the frame consists of the same single pixel repeated, so the result has to be that of a
// flat picture.
TEST(GaussianBlur, OnePixelKeepsItsColourUpToTheTruncation) {
    const TPixel24 p = MakePixel(200, 100, 50);
    for (int r : {0, 2}) {
        TFastDIB pic = Flat(1, 1, p), scratch;
        ASSERT_TRUE(GaussianBlur(pic, scratch, r));
        for (int c = 0; c < 3; ++c) EXPECT_EQ(Ch(At(pic, 0, 0), c), FlatAfterTwoPasses(Ch(p, c), r + 1)) << c;
    }
}

TEST(GaussianBlur, AFrameAsWideAsTheKernelKeepsTheTileSeamless) {
    // From blurriness 8 on the frame covers the kernel, so blurring commutes
    // with scrolling; narrower frames repeat their outer pixels near the edges.
    const TFastDIB src = BusyPicture(17, 13);
    for (int r : {8, 9, 20}) {
        TFastDIB a = src, b = Shifted(src, 5, 3), scratch;
        ASSERT_TRUE(GaussianBlur(a, scratch, r));
        ASSERT_TRUE(GaussianBlur(b, scratch, r));
        EXPECT_TRUE(SameImage(Shifted(a, 5, 3), b)) << r;
    }
    // The opposite case: radius 1 makes a frame of 2, but the kernel for rho = 2 reaches 5 pixels.
    // Near the edges the blur then meets repeated border pixels instead of wrapped ones, so
    // scrolling before or after it gives different pictures.
    TFastDIB a = src, b = Shifted(src, 5, 3), scratch;
    GaussianBlur(a, scratch, 1);
    GaussianBlur(b, scratch, 1);
    EXPECT_FALSE(SameImage(Shifted(a, 5, 3), b));
}

// A refusal has to name the value in its message, return false and leave the picture as it was. 0
// is the smallest value accepted.
TEST(GaussianBlur, NegativeValuesAreRefused) {
    for (int r : {-1, -7}) {
        ASSERT_TRUE(GaussianBlurError(r).has_value());
        EXPECT_NE(GaussianBlurError(r)->find("Blurriness " + std::to_string(r)), std::string::npos);
        TFastDIB pic = BusyPicture(5, 5), scratch;
        EXPECT_FALSE(GaussianBlur(pic, scratch, r));
        EXPECT_TRUE(SameImage(pic, BusyPicture(5, 5)));
    }
    EXPECT_FALSE(GaussianBlurError(0).has_value());
}

// --- Split Blur -----------------------------------------------------------------

TEST(SplitBlur, MatchesTheInPlaceReference) {
    // 13 and 17 are the sides of the picture, so along one axis the offset wraps to zero. The last
    // two values are the limits of int, where a plain x + s or x - s would overflow.
    for (int s : {1, 2, 5, 13, 17, -3, 100, 2147483647, -2147483647 - 1}) {
        TFastDIB got = BusyPicture(17, 13), want = BusyPicture(17, 13);
        SplitBlur(got, s);
        RefSplitBlur(want, s);
        EXPECT_TRUE(SameImage(got, want)) << s;
    }
}

TEST(SplitBlur, ThreeByThreeReadsRowsAlreadyReplaced) {
    // Row 0 reads rows 2 and 1, both still old; row 1 reads row 0, new by then.
    TFastDIB pic(3, 3);
    const int v[3][3] = {{0, 40, 80}, {120, 160, 200}, {240, 20, 60}};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x) pic.PutPixel(y, x, MakePixel(v[y][x], 0, 0));
    SplitBlur(pic, 1);
    // (0,0): (2,2) (1,2) (2,1) (1,1) of the old picture = 60 + 20 + 200 + 160.
    EXPECT_EQ(At(pic, 0, 0).r, (60 + 20 + 200 + 160) >> 2);
    TFastDIB want(3, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x) want.PutPixel(y, x, MakePixel(v[y][x], 0, 0));
    RefSplitBlur(want, 1);
    EXPECT_TRUE(SameImage(pic, want));
    // A pass over an unchanged copy would differ, which shows the order matters.
    TFastDIB copyPass(3, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x) {
            int sum = 0;
            // Sums from the table v, which stays unchanged, so each pixel here is averaged from
            // old values only.
            for (int dy : {-1, 1})
                for (int dx : {-1, 1}) sum += v[Mod(y + dy, 3)][Mod(x + dx, 3)];
            copyPass.PutPixel(y, x, MakePixel(sum >> 2, 0, 0));
        }
    EXPECT_FALSE(SameImage(pic, copyPass));
}

TEST(SplitBlur, OffsetsThatWrapToThePixelChangeNothing) {
    // Each offset is zero or a multiple of both sides, so the four corners are the pixel itself
    // and 4v >> 2 gives v back.
    const struct {
        int w, h, s;
    } cases[] = {{17, 13, 0}, {5, 5, 5}, {5, 5, -10}, {3, 3, 6}};
    for (const auto& c : cases) {
        TFastDIB pic = BusyPicture(c.w, c.h);
        SplitBlur(pic, c.s);
        EXPECT_TRUE(SameImage(pic, BusyPicture(c.w, c.h))) << c.s;
    }
}

TEST(SplitGauss, RunsTheOffsetsDownToZero) {
    TFastDIB got = BusyPicture(17, 13), want = BusyPicture(17, 13), rising = BusyPicture(17, 13);
    // Starts at the given number and counts down. The rising order is tried as well to show that
    // the order changes the bytes; below 1 nothing is left but offset 0, which has no effect.
    SplitGauss(got, 3);
    for (int s : {3, 2, 1, 0}) RefSplitBlur(want, s);
    for (int s : {0, 1, 2, 3}) RefSplitBlur(rising, s);
    EXPECT_TRUE(SameImage(got, want));
    EXPECT_FALSE(SameImage(got, rising));
    for (int n : {0, -1, -5}) {
        TFastDIB pic = BusyPicture(17, 13);
        SplitGauss(pic, n);
        EXPECT_TRUE(SameImage(pic, BusyPicture(17, 13))) << n;
    }
}

// --- StretchBlur ----------------------------------------------------------------

TEST(StretchBlur, MatchesTheExtendedPrecisionReference) {
    const TFastDIB buffer = BusyPicture(7, 5);
    // The buffer is 7 x 5 and has to be stretched to 17 x 13. The last case shifts further than
    // the picture is wide or high, so each step wraps.
    const struct {
        int dy, dx, count;
        bool self;
    } cases[] = {{1, 1, 32, false}, {1, -1, 32, true}, {-3, 2, 5, false}, {0, 4, 7, true}, {20, -30, 3, true}};
    for (const auto& c : cases) {
        TFastDIB got = BusyPicture(17, 13), want = BusyPicture(17, 13), preview;
        StretchBlur(got, preview, c.self ? nullptr : &buffer, c.dy, c.dx, c.count);
        RefStretchBlur(want, c.self ? nullptr : &buffer, c.dy, c.dx, c.count);
        EXPECT_TRUE(SameImage(got, want)) << c.dy << " " << c.dx << " " << c.count << " " << c.self;
    }
}

TEST(StretchBlur, EdgeCases) {
    const TFastDIB src = BusyPicture(17, 13);
    const TFastDIB black = Flat(4, 4, MakePixel(0, 0, 0)), white = Flat(9, 9, MakePixel(255, 255, 255));
    TFastDIB preview;
    {  // no shift: nothing at all
        TFastDIB pic = src;
        StretchBlur(pic, preview, &black, 0, 0, 32);
        EXPECT_TRUE(SameImage(pic, src));
    }
    {  // black map, one repetition: one column left, back by -1 / 2 = 0
        TFastDIB pic = src;
        StretchBlur(pic, preview, &black, 0, 1, 1);
        EXPECT_TRUE(SameImage(pic, Shifted(src, 1, 0)));
    }
    {  // white map: the shifts are blended away; only the way back remains
        TFastDIB pic = src;
        StretchBlur(pic, preview, &white, 2, 3, 5);
        // The way back is (-7, -5): 15 and 10 are halved towards zero.
        EXPECT_TRUE(SameImage(pic, Shifted(src, -(3 * 5) / 2, -(2 * 5) / 2)));
    }
    for (int count : {0, -4}) {  // nothing blended, nothing shifted
        TFastDIB pic = src;
        StretchBlur(pic, preview, &black, 2, 3, count);
        EXPECT_TRUE(SameImage(pic, src)) << count;
    }
}

// --- Water --------------------------------------------------------------------------

TEST(Water, MatchesTheReference) {
    const TFastDIB src = BusyPicture(17, 13);
    // Covers maps of equal, larger and smaller size, and offsets at both ends of int, where
    // doubling the offset for bright map pixels leaves the int range.
    const struct {
        int a, b;
        TFastDIB map;
    } cases[] = {{100, 64, BusyPicture(17, 13)}, {-128, 128, BusyPicture(17, 13)}, {3, -5, BusyPicture(40, 30)}, {-7, 2, BusyPicture(2, 2)},
                 {2147483647, -2147483647 - 1, BusyPicture(17, 13)}};
    for (const auto& c : cases) {
        TFastDIB got = src;
        ASSERT_TRUE(Water(got, c.map, c.a, c.b)) << c.a;
        EXPECT_TRUE(SameImage(got, RefWater(src, c.map, c.a, c.b))) << c.a << " " << c.b;
    }
    // The map may be the picture itself.
    TFastDIB self = src;
    // The map is the very picture being changed, so the effect must not read brightness from
    // pixels it has already moved. The expected picture comes from the untouched src.
    ASSERT_TRUE(Water(self, self, -128, 128));
    EXPECT_TRUE(SameImage(self, RefWater(src, src, -128, 128)));
}

TEST(Water, BlackAndWhiteMapsShiftOnceAndTwice) {
    const TFastDIB src = BusyPicture(17, 13);
    TFastDIB none = src;
    ASSERT_TRUE(Water(none, BusyPicture(17, 13), 0, 0));
    EXPECT_TRUE(SameImage(none, src));
    TFastDIB onBlack = src;
    ASSERT_TRUE(Water(onBlack, Flat(256, 256, MakePixel(0, 0, 0)), -1, 3));
    EXPECT_TRUE(SameImage(onBlack, Shifted(src, 3, -1)));
    EXPECT_EQ(At(onBlack, 0, 0), At(src, 3, 12));  // row 0 receives row H - 1
    TFastDIB onWhite = src;
    ASSERT_TRUE(Water(onWhite, Flat(17, 13, MakePixel(255, 255, 255)), 2, -4));
    EXPECT_TRUE(SameImage(onWhite, Shifted(src, -8, 4)));
}

TEST(Water, MapsThatCannotBeResampledAreRefused) {
    const TFastDIB src = BusyPicture(17, 13);
    // An empty map and maps with a side of 1 are refused for a 17 x 13 picture, while the 2 x 2
    // map above is accepted.
    for (const TFastDIB& map : {TFastDIB(), BusyPicture(1, 5), BusyPicture(6, 1)}) {
        ASSERT_TRUE(WaterMapError(map, 17, 13).has_value()) << map.Width();
        TFastDIB pic = src;
        EXPECT_FALSE(Water(pic, map, 3, 4));
        EXPECT_TRUE(SameImage(pic, src));
    }
    // A one-pixel map of the picture's own size needs no resampling.
    TFastDIB one = Flat(1, 1, MakePixel(9, 9, 9));
    EXPECT_FALSE(WaterMapError(Flat(1, 1, MakePixel(255, 0, 0)), 1, 1).has_value());
    EXPECT_TRUE(Water(one, Flat(1, 1, MakePixel(255, 0, 0)), 5, 5));
    EXPECT_EQ(At(one, 0, 0), MakePixel(9, 9, 9));
}

TEST(BlurThreads, RowSplitsGiveTheSerialBytes) {
    // Builds its pictures anew on each call, so that two runs can be compared. The scratch picture
    // left by the Gaussian blur, 309 x 211 here, goes on to the stretch blur, which has to cope
    // with a foreign size.
    auto run = [] {
        std::vector<TFastDIB> out;
        TFastDIB scratch;
        TFastDIB a = BusyPicture(301, 203);
        GaussianBlur(a, scratch, 3);
        out.push_back(a);
        TFastDIB b = BusyPicture(301, 203);
        StretchBlur(b, scratch, nullptr, 3, -2, 4);
        out.push_back(b);
        TFastDIB c = BusyPicture(301, 203);
        Water(c, BusyPicture(90, 70), -40, 25);
        out.push_back(c);
        return out;
    };
    ExpectSameOnOneThread(run);
}

// --- Routines -------------------------------------------------------------------

namespace {

using Fixture = LoggedDocument;

}  // namespace

TEST(BlurRoutines, MenuCommandsRunOneCycleAndLogTheirLines) {
    const TFastDIB src = BusyPicture(17, 13);
    const TFastDIB blackBuffer = Flat(256, 256, MakePixel(0, 0, 0));
    TFastDIB gauss = src, scratch;
    GaussianBlur(gauss, scratch, 2);
    TFastDIB split = src;
    RefSplitBlur(split, 4);
    TFastDIB splitGauss = src;
    for (int s : {3, 2, 1, 0}) RefSplitBlur(splitGauss, s);
    TFastDIB sbBuf = src, sbSelf = src;
    RefStretchBlur(sbBuf, &blackBuffer, 1, 1, 32);
    RefStretchBlur(sbSelf, nullptr, 1, -1, 32);
    // The values in the log lines are those of a fresh session. The number given as Left/Right is
    // the horizontal offset, which the reference functions take after the vertical one.
    const struct {
        int n;
        TFastDIB want;
        const char* line;
    } cases[] = {
        {13, gauss, "Gaussian Blur, Blurriness 2\r\n"},
        {59, split, "Split Blur, Amount 4\r\n"},
        {60, splitGauss, "Split Gauss, Amount 3\r\n"},
        {53, sbBuf, "StretchBlur with Buffer, Left/Right 1, Up/Down 1, Repetitions 32\r\n"},
        {54, sbSelf, "StretchBlur with Self, Left/Right -1, Up/Down 1, Repetitions 32\r\n"},
        {55, RefWater(src, blackBuffer, 100, 64), "Water with Buffer, Left/Right 64, Up/Down 100\r\n"},
        {56, RefWater(src, src, -128, 128), "Water with Self, Left/Right 128, Up/Down -128\r\n"},
    };
    for (const auto& c : cases) {
        // A fresh session for each command keeps the undo count, the log and the busy calls of one
        // case out of the next.
        Fixture f(src);
        EXPECT_EQ(RunMenuCommand(f.doc, f.panel, c.n), EffectOutcome::Done) << c.n;
        EXPECT_TRUE(SameImage(f.doc.WorkImage, c.want)) << c.n;
        EXPECT_TRUE(SameImage(f.doc.Display, c.want)) << c.n;
        EXPECT_EQ(f.Log(), c.line) << c.n;
        EXPECT_EQ(f.doc.Undo.UndoCount(), 1) << c.n;
        EXPECT_EQ(f.host.busyCalls, (std::vector<bool>{true, false})) << c.n;
        EXPECT_TRUE(f.host.errors.empty()) << c.n;
        // One undo has to bring back the start, which shows that the snapshot was taken before the
        // picture changed.
        f.doc.UndoCommand();
        EXPECT_TRUE(SameImage(f.doc.WorkImage, src)) << c.n;
    }
}

TEST(BlurRoutines, GaussianBlurLeavesTheFrameInThePreview) {
    Fixture f(BusyPicture(17, 13));
    f.doc.Params.EffectVals[13] = 3;
    ASSERT_TRUE(CallEffectRoutine(f.doc, kEffectGaussianBlur));
    EXPECT_EQ(f.doc.PreviewImage.Width(), 17 + 8);
    EXPECT_EQ(f.doc.PreviewImage.Height(), 13 + 8);
}

TEST(BlurRoutines, StretchBlurWithoutShiftTakesNoSnapshotButLogs) {
    for (int n : {53, 54}) {
        Fixture f(BusyPicture(17, 13));
        f.doc.Params.Set("UDSBlurBuf", 0);
        f.doc.Params.Set("UDSBlurSelf", 0);
        f.doc.Params.EffectVals[53] = 0;
        f.doc.Params.EffectVals[54] = 0;
        EXPECT_EQ(RunMenuCommand(f.doc, f.panel, n), EffectOutcome::Done) << n;
        EXPECT_TRUE(SameImage(f.doc.WorkImage, BusyPicture(17, 13))) << n;
        EXPECT_EQ(f.doc.Undo.UndoCount(), 0) << n;
        EXPECT_TRUE(f.host.busyCalls.empty()) << n;
        EXPECT_EQ(f.Log(), std::string(n == 53 ? "StretchBlur with Buffer" : "StretchBlur with Self") +
                               ", Left/Right 0, Up/Down 0, Repetitions 32\r\n")
            << n;
    }
}

TEST(BlurRoutines, SplitGaussOfZeroOrLessStillTakesTheSnapshot) {
    for (int n : {0, -2}) {
        Fixture f(BusyPicture(17, 13));
        f.doc.Params.EffectVals[60] = n;
        EXPECT_TRUE(CallEffectRoutine(f.doc, kEffectSplitGauss));
        EXPECT_EQ(f.doc.Undo.UndoCount(), 1) << n;
        EXPECT_TRUE(SameImage(f.doc.WorkImage, BusyPicture(17, 13))) << n;
    }
}

// The long blurs report their progress, and one stopped on the way leaves
// the picture, the display, the undo ring and the log as they were; run to
// the end they give the bytes of the plain run.
TEST(BlurRoutines, AStoppedLongBlurChangesNothing) {
    const struct {
        int n;
        const char* name;
        std::function<void(Session&)> set;
    } cases[] = {
        // The most repetitions and passes their ranges accept.
        {54, "StretchBlur with Self", [](Session& d) { d.Params.Set("SBlurReps", 256); }},
        {53, "StretchBlur with Buffer", [](Session& d) { d.Params.Set("SBlurReps", 256); }},
        {60, "Split Gauss", [](Session& d) { d.Params.EffectVals[60] = 100; }},
    };
    for (const auto& c : cases) {
        Fixture f(BusyPicture(17, 13));
        f.doc.PushSnapshot();  // one change already held
        c.set(f.doc);
        f.host.stopAfter = 3;
        EXPECT_EQ(RunMenuCommand(f.doc, f.panel, c.n), EffectOutcome::Cancelled) << c.name;
        ASSERT_EQ(f.host.progressReports.size(), 4u) << c.name;
        EXPECT_EQ(f.host.progressReports[0], std::string(c.name) + " 0");
        EXPECT_EQ(f.host.progressDones, 1) << c.name;
        EXPECT_TRUE(SameImage(f.doc.WorkImage, BusyPicture(17, 13))) << c.name;
        EXPECT_TRUE(SameImage(f.doc.Display, BusyPicture(17, 13))) << c.name;
        EXPECT_EQ(f.doc.Undo.UndoCount(), 1) << c.name;
        EXPECT_EQ(f.Log(), "") << c.name;
        EXPECT_TRUE(f.host.busyCalls.empty()) << c.name;
    }
    // Not stopped: each repetition reports, and the bytes are the plain run's.
    Fixture f(BusyPicture(17, 13));
    f.doc.Params.Set("SBlurReps", 5);
    EXPECT_EQ(RunMenuCommand(f.doc, f.panel, 54), EffectOutcome::Done);
    EXPECT_EQ(f.host.progressReports,
              (std::vector<std::string>{"StretchBlur with Self 0", "StretchBlur with Self 20", "StretchBlur with Self 40",
                                        "StretchBlur with Self 60", "StretchBlur with Self 80"}));
    TFastDIB want = BusyPicture(17, 13), scratch;
    StretchBlur(want, scratch, nullptr, f.doc.Params.Get("UDSBlurSelf"), f.doc.Params.EffectVals[54], 5);
    EXPECT_TRUE(SameImage(f.doc.WorkImage, want));
}

TEST(BlurRoutines, RefusedValuesChangeNothingAndTakeNoSnapshot) {
const RefusedValue cases[] = {
        {"blurriness -1", [](Session& d) { d.Params.EffectVals[13] = -1; }, EffectRowRoutine(kEffectGaussianBlur),
         "Blurriness -1"},
        {"thin buffer", [](Session& d) { d.BufferImage = BusyPicture(1, 5); }, EffectRowRoutine(kEffectWaterWithBuffer), "1 x 5"},
        {"empty buffer (water)", [](Session& d) { d.BufferImage.Allocate(0, 0); }, EffectRowRoutine(kEffectWaterWithBuffer),
         "no picture"},
        {"empty buffer (stretch)", [](Session& d) { d.BufferImage.Allocate(0, 0); },
         EffectRowRoutine(kEffectStretchBlurWithBuffer), "no picture"},
    };
    for (const RefusedValue& c : cases) {
        Fixture f(BusyPicture(17, 13));
        ExpectRefusedValueChangesNothing(f, c, false);
        EXPECT_TRUE(SameImage(f.doc.WorkImage, BusyPicture(17, 13))) << c.what;
    }
    // Through the menu command: no log line.
    Fixture f(BusyPicture(17, 13));
    f.doc.Params.EffectVals[13] = -3;
    EXPECT_EQ(RunMenuCommand(f.doc, f.panel, 13), EffectOutcome::Cancelled);
    EXPECT_EQ(f.Log(), "");
}

TEST(BlurRoutines, ApplyReadsThePanelIntoTheStore) {
    Fixture f(BusyPicture(17, 13));
    ChooseEffectFromTree(f.doc, f.panel, "StretchBlur with Self");
    f.panel.eAmtMain.text = "2";
    f.panel.eAmtSecond.text = "-3";
    f.panel.ePeaks2.text = "4";
    ASSERT_EQ(Apply(f.doc, f.panel), EffectOutcome::Done);
    EXPECT_EQ(f.doc.Params.Get("UDSBlurSelf"), 2);
    EXPECT_EQ(f.doc.Params.EffectVals[54], -3);
    EXPECT_EQ(f.doc.Params.Get("SBlurReps"), 4);
    TFastDIB want = BusyPicture(17, 13);
    RefStretchBlur(want, nullptr, 2, -3, 4);
    EXPECT_TRUE(SameImage(f.doc.WorkImage, want));
    EXPECT_EQ(f.Log(), "StretchBlur with Self, Left/Right -3, Up/Down 2, Repetitions 4\r\n");
}

// --- Command line -------------------------------------------------------------

TEST(BlurCommandLine, RunsTheBlursWithTheBlackStartingBuffer) {
    const std::string dir = TempFolder();
    const std::string in = dir + "/in.bmp", out = dir + "/out.bmp", log = dir + "/log.txt";
    ASSERT_TRUE(SaveImageFile(in, BusyPicture(17, 13), nullptr));
    std::ostringstream o, e;
    ASSERT_EQ(RunCommandLine({"apply", in, out, "Gaussian Blur", "Split Gauss", "Water with Buffer",
                              "StretchBlur with Buffer", "--set", "EffectVals13=1", "--set", "UDWatBuf=-1",
                              "--set", "EffectVals55=3", "--set", "SBlurReps=3", "--log", log},
                             o, e),
              0)
        << e.str();
    EXPECT_EQ(LoggedLines(log),
              "Gaussian Blur, Blurriness 1\r\n"
              "Split Gauss, Amount 3\r\n"
              "Water with Buffer, Left/Right 3, Up/Down -1\r\n"
              "StretchBlur with Buffer, Left/Right 1, Up/Down 1, Repetitions 3\r\n");
    TFastDIB want = BusyPicture(17, 13), scratch;
    GaussianBlur(want, scratch, 1);
    for (int s : {3, 2, 1, 0}) RefSplitBlur(want, s);
    want = Shifted(want, 3, -1);  // a black map: every pixel from (x + 3, y - 1)
    // A black map takes the shifted state whole: 3 single steps, back by 1.
    want = Shifted(want, 3 - 1, 3 - 1);
    TFastDIB got;
    ASSERT_TRUE(LoadImageFile(out, got, nullptr));
    EXPECT_TRUE(SameImage(got, want));
}
