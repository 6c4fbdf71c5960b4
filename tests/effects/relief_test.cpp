#include <cmath>
#include <cstring>
#include <functional>
#include <numbers>
#include <sstream>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "cli/command_line.h"
#include "core/pixel_math.h"
#include "commands/session_commands.h"
#include "commands/dispatch.h"
#include "commands/panel_model.h"
#include "effects/relief.h"
#include "effects/relief_commands.h"
#include "io/image_files.h"
#include "support/logged_document.h"
#include "support/cli_run.h"
#include "support/test_support.h"
#include "support/one_thread.h"
#include "support/refused_value.h"

namespace {

// Channel 0 is blue, 1 green and 2 red, the order the star's colour triples use below, so an index
// means the same channel in both.
std::uint8_t Ch(TPixel24 p, int j) { return j == 0 ? p.b : (j == 1 ? p.g : p.r); }

constexpr TColor kPen = RGBColour(200, 40, 7);     // shadow
constexpr TColor kBrush = RGBColour(250, 230, 90);  // highlight

// A busy picture: pixel values that are not a simple ramp in any channel.
TFastDIB Busy(int w, int h) {
    TFastDIB d(w, h);
    // PutPixel takes the row first while At takes the column first; the pixel at x = 1, y = 0
    // becomes red 37, green 1, blue 5.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            d.PutPixel(y, x, MakePixel((x * 37 + y * 11) % 256, (x * x + 3 * y) % 256, (x * y * 7 + 5) % 256));
    return d;
}

}  // namespace

// --- Buttonize ----------------------------------------------------------------

TEST(Buttonize, EdgeTwoPaintsTheOuterLinesAndKeepsTheNextOnes) {
    const TFastDIB src = Gradient(17, 13);
    TFastDIB pic = src;
    // Edge 2 leaves two steps, so each band is one line of full colour and one line of weight zero
    // that must come out unchanged.
    Buttonize(pic, kPen, kBrush, 2);
    const int w = 17, h = 13;
    for (int y = 1; y < h - 1; ++y) {
        EXPECT_EQ(At(pic, w - 1, y), PixelOf(kPen)) << y;
        EXPECT_EQ(At(pic, 0, y), PixelOf(kBrush)) << y;
    }
    // The column before the rightmost is unchanged between the top and bottom bands.
    for (int y = 1; y < h - 1; ++y) EXPECT_EQ(At(pic, w - 2, y), At(src, w - 2, y)) << y;
    for (int y = 1; y < h - 1; ++y) EXPECT_EQ(At(pic, 1, y), At(src, 1, y)) << y;
    for (int x = 1; x <= w - 2; ++x) EXPECT_EQ(At(pic, x, h - 1), PixelOf(kPen)) << x;
    for (int x = 0; x < w; ++x) EXPECT_EQ(At(pic, x, 0), PixelOf(kBrush)) << x;
    // Bottom corners belong to the side bands.
    EXPECT_EQ(At(pic, 0, h - 1), PixelOf(kBrush));
    EXPECT_EQ(At(pic, w - 1, h - 1), PixelOf(kPen));
    // The interior is untouched.
    for (int y = 2; y < h - 2; ++y)
        for (int x = 2; x < w - 2; ++x) EXPECT_EQ(At(pic, x, y), At(src, x, y)) << x << "," << y;
}

TEST(Buttonize, BandsBlendByMulDivRoundAndMitreTheCorners) {
    const int w = 17, h = 13, e = 5, d = e - 1;
    const TFastDIB src = Busy(w, h);
    TFastDIB pic = src;
    Buttonize(pic, kPen, kBrush, e);
    const int p[3] = {BlueOf(kPen), GreenOf(kPen), RedOf(kPen)};
    const int b[3] = {BlueOf(kBrush), GreenOf(kBrush), RedOf(kBrush)};
    // The four bands in order, pixel by pixel, as the reference.
    TFastDIB ref = src;
    // Moves the pixel n/d of the way to the pen: n = 0 keeps it, n = d paints the pen. It reads
    // ref rather than src, so where bands overlap the later one blends what the earlier one left.
    auto shadow = [&](int x, int y, int n) {
        TPixel24 px = At(ref, x, y);
        std::uint8_t* c[3] = {&px.b, &px.g, &px.r};
        for (int j = 0; j < 3; ++j) *c[j] = static_cast<std::uint8_t>(*c[j] + MulDivRound(n, p[j] - *c[j], d));
        ref.PutPixel(y, x, px);
    };
    // Runs the other way: n = 0 paints the brush and n = d keeps the pixel, because the outer line
    // of a light band is its n = 0.
    auto light = [&](int x, int y, int n) {
        TPixel24 px = At(ref, x, y);
        std::uint8_t* c[3] = {&px.b, &px.g, &px.r};
        for (int j = 0; j < 3; ++j) *c[j] = static_cast<std::uint8_t>(b[j] + MulDivRound(n, *c[j] - b[j], d));
        ref.PutPixel(y, x, px);
    };
    // Right, left, bottom, top is the order that has to hold, since the last band to write a
    // corner decides its colour.
    for (int y = 0; y < h; ++y)
        for (int n = 0; n < e; ++n) shadow(w - e + n, y, n);
    for (int y = 0; y < h; ++y)
        for (int n = 0; n < e; ++n) light(n, y, n);
    // Each lower row reaches one pixel further out on both sides, from x = 5 - 11 at r = 0 to x =
    // 1 - 15 at r = 4, which slants the corner.
    for (int r = 0; r < e; ++r)
        for (int x = e - r; x <= w - 1 - (e - r); ++x) shadow(x, h - e + r, r);
    for (int r = 0; r < e; ++r)
        for (int x = r; x <= w - 1 - r; ++x) light(x, r, r);
    EXPECT_TRUE(SameImage(pic, ref));

    // One value worked by hand: right band column n = 1 (x = 13), row 6,
    // red: v + MulDivRound(1, 200 - v, 4).
    const int v = At(src, 13, 6).r;
    // Here v is 35, and a quarter of the 165 left to 200 is 41.25, so the expected red is 35 + 41
    // = 76.
    EXPECT_EQ(At(pic, 13, 6).r, v + MulDivRound(1, 200 - v, 4));
    // The mitre: on the top-right diagonal the top band wins, just below it the right band.
    EXPECT_EQ(At(pic, w - 1, 0), PixelOf(kBrush));
    EXPECT_EQ(At(pic, w - 1, 1), PixelOf(kPen));
}

TEST(Buttonize, EdgeOnePaintsOneLineInTheBandsColours) {
    const TFastDIB src = Gradient(5, 5);
    TFastDIB pic = src;
    Buttonize(pic, kPen, kBrush, 1);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x) {
            // Edge 1 would make the divisor e - 1 zero, so plain colours are expected. The checks
            // follow the band order, and a later match overwrites an earlier one.
            TPixel24 want = At(src, x, y);
            if (x == 4) want = PixelOf(kPen);
            if (x == 0) want = PixelOf(kBrush);
            if (y == 4 && x >= 1 && x <= 3) want = PixelOf(kPen);
            if (y == 0) want = PixelOf(kBrush);
            EXPECT_EQ(At(pic, x, y), want) << x << "," << y;
        }
}

// With the edge equal to the shorter side the bands run right across the picture. The top left
// corner is written last by the top band; the bottom right one keeps the pen, as neither the
// bottom nor the top band reaches it.
TEST(Buttonize, EdgeAsWideAsThePictureStaysInside) {
    for (const auto& [w, h, e] : {std::tuple{5, 5, 5}, std::tuple{17, 13, 13}, std::tuple{3, 9, 3}}) {
        TFastDIB pic = Busy(w, h);
        Buttonize(pic, kPen, kBrush, e);
        EXPECT_EQ(At(pic, 0, 0), PixelOf(kBrush)) << w << "x" << h;
        EXPECT_EQ(At(pic, w - 1, h - 1), PixelOf(kPen)) << w << "x" << h;
    }
}

TEST(Buttonize, ErrorNamesTheEdgeAndItsRange) {
    // The shorter side sets the limit: 14 fails on a height of 13 and 6 on a width of 5. The
    // advised part keeps its 1 - 45 even where the picture accepts less.
    EXPECT_FALSE(ButtonizeError(1, 5, 5));
    EXPECT_FALSE(ButtonizeError(5, 5, 7));
    EXPECT_EQ(ButtonizeError(0, 17, 13), "Buttonize: Edge Size 0 cannot be used (Range: 1 - 13 for this picture; advised: 1 - 45).");
    EXPECT_TRUE(ButtonizeError(-3, 17, 13));
    EXPECT_TRUE(ButtonizeError(14, 17, 13));
    EXPECT_TRUE(ButtonizeError(6, 5, 300));
}

// --- HeightMap ----------------------------------------------------------------

namespace {

// The height map as described: a frame three pixels wide, then the rule per
// pixel (serial, no row window).
TFastDIB HeightMapReference(const TFastDIB& src, int depth, bool grey, int el, int az) {
    // Zero means a default for all three settings and must be replaced before any use: a depth of
    // 0 would otherwise be the divisor of nz.
    if (az == 0) az = 30;
    if (el == 0) el = 45;
    if (depth == 0) depth = 20;
    const int w = src.Width(), h = src.Height();
    // The frame repeats the opposite side of the picture, so the neighbour reads below need no
    // edge cases, even in a picture one pixel wide.
    TFastDIB frame(w + 6, h + 6);
    for (int y = 0; y < h + 6; ++y)
        for (int x = 0; x < w + 6; ++x) frame.PutPixel(y, x, At(src, WrapIndex(x - 3, w), WrapIndex(y - 3, h)));
    const double pi = std::numbers::pi;
    const double a = az * pi / 180, e = el * pi / 180;
    // The light is a unit direction scaled by 255.9, so a surface facing it squarely truncates to
    // 255 and no shade goes past a byte.
    const double lx = std::cos(a) * std::cos(e) * 255.9, ly = std::sin(a) * std::cos(e) * 255.9,
                 lz = std::sin(e) * 255.9;
    // Depth counts as an unsigned 16-bit number: 16 gives 95.625, while -1 becomes 65535 and makes
    // nz tiny, so that slopes dominate. A nonzero multiple of 65536 would be a zero divisor, which
    // is what HeightMapError refuses.
    const double nz = 1530.0 / static_cast<std::uint16_t>(depth);
    auto hh = [&](int u, int v) { return static_cast<int>(At(frame, u + 3, v + 3).b); };
    TFastDIB out(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int nx = hh(x - 1, y - 1) + hh(x - 1, y) + hh(x - 1, y + 1) - hh(x + 1, y - 1) - hh(x + 1, y) -
                           hh(x + 1, y + 1);
            const int ny = hh(x - 1, y + 1) + hh(x, y + 1) + hh(x + 1, y + 1) - hh(x - 1, y - 1) - hh(x, y - 1) -
                           hh(x + 1, y - 1);
            int shade;
            // Flat ground takes the light's height directly, because truncating n first loses too
            // much when nz is small: at depth -1 and elevation 20, n would be 2 and the shade 85
            // instead of 87.
            if (nx == 0 && ny == 0) {
                shade = static_cast<int>(std::trunc(lz));
            } else {
                // Both truncations, of n and of the quotient, are needed for an exact match. A
                // negative n is a slope turned away from the light and gives black.
                const int n = static_cast<int>(std::trunc(nx * lx + ny * ly + nz * lz));
                shade = n < 0 ? 0 : static_cast<int>(std::trunc(n / std::sqrt(nx * nx + ny * ny + nz * nz)));
            }
            if (grey) {
                out.PutPixel(y, x, MakePixel(shade, shade, shade));
            } else {
                // The colour comes from frame row y + 2, the source row above the one being lit,
                // with the last row serving row 0. The shift divides by 256, so even shade 255
                // darkens slightly: 200 becomes 199.
                const TPixel24 t = At(frame, x + 3, y + 2);
                out.PutPixel(y, x, MakePixel((shade * t.r) >> 8, (shade * t.g) >> 8, (shade * t.b) >> 8));
            }
        }
    return out;
}

}  // namespace

TEST(HeightMap, FlatGreyIsTheSineOfTheElevation) {
    // Without slopes, depth and azimuth drop out and the grey is the truncated sine times 255.9:
    // 22.3 gives 22 at 5 degrees. Elevation 0 stands for the default 45.
    const struct {
        int el;
        int grey;
    } cases[] = {{20, 87}, {0, static_cast<int>(std::sin(std::numbers::pi / 4) * 255.9)}, {90, 255}, {5, 22}};
    for (const auto& c : cases) {
        const TFastDIB src = Flat(5, 5, MakePixel(90, 120, 200));
        TFastDIB pic = src;
        HeightMap(pic, src, 16, true, c.el, 32);
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 5; ++x) ASSERT_EQ(At(pic, x, y), MakePixel(c.grey, c.grey, c.grey)) << c.el;
    }
    EXPECT_EQ(static_cast<int>(std::sin(20 * std::numbers::pi / 180) * 255.9), 87);
}

TEST(HeightMap, BumpMapOnAFlatPictureScalesEveryChannelByTheShade) {
    const TFastDIB src = Flat(5, 5, MakePixel(90, 120, 200));
    TFastDIB pic = src;
    HeightMap(pic, src, 16, false, 20, 32);
    EXPECT_EQ(At(pic, 2, 2), MakePixel((87 * 90) >> 8, (87 * 120) >> 8, (87 * 200) >> 8));
    EXPECT_EQ(At(pic, 0, 0), At(pic, 4, 4));
}

TEST(HeightMap, MatchesTheFramedRuleExactly) {
    // The cases take in the three zero defaults, a depth that wraps to 65535 and a negative
    // azimuth. In the 1 by 3 picture the left and right neighbours are the same column, so the
    // horizontal slope is 0.
    const struct {
        int depth;
        bool grey;
        int el, az;
    } cases[] = {{16, true, 20, 32},  {16, false, 20, 32}, {0, true, 0, 0},     {-1, true, 35, 200},
                 {3, false, 60, -45}, {1, true, 89, 359},  {200, false, 10, 90}};
    for (const auto& sz : {std::pair{17, 13}, std::pair{5, 5}, std::pair{1, 3}, std::pair{4, 1}}) {
        const TFastDIB src = Busy(sz.first, sz.second);
        for (const auto& c : cases) {
            TFastDIB pic = src;
            HeightMap(pic, src, c.depth, c.grey, c.el, c.az);
            EXPECT_TRUE(SameImage(pic, HeightMapReference(src, c.depth, c.grey, c.el, c.az)))
                << sz.first << "x" << sz.second << " depth " << c.depth << " grey " << c.grey << " el " << c.el
                << " az " << c.az;
        }
    }
}

TEST(HeightMap, AzimuthZeroLightsFromThirtyDegrees) {
    const TFastDIB src = Busy(17, 13);
    TFastDIB zero = src, thirty = src, zeroDegrees = src;
    HeightMap(zero, src, 16, true, 20, 0);
    HeightMap(thirty, src, 16, true, 20, 30);
    HeightMap(zeroDegrees, src, 16, true, 20, 360);  // a real light from 0 degrees
    EXPECT_TRUE(SameImage(zero, thirty));
    EXPECT_FALSE(SameImage(zero, zeroDegrees));
}

TEST(HeightMap, OnlyTheBlueChannelIsHeight) {
    TFastDIB src = Busy(17, 13), other = src;
    for (int y = 0; y < 13; ++y)
        for (int x = 0; x < 17; ++x) other.PutPixel(y, x, MakePixel(0, 255, At(src, x, y).b));
    TFastDIB a = src, b = other;
    HeightMap(a, src, 16, true, 20, 32);
    HeightMap(b, other, 16, true, 20, 32);
    EXPECT_TRUE(SameImage(a, b));
}

TEST(HeightMap, ALightBelowTheHorizonGivesBlackNotAWrappedByte) {
    const TFastDIB src = Flat(5, 5, MakePixel(90, 120, 200));
    TFastDIB pic = src;
    // The flat shade comes to -87 here, which would read as 169 if it were stored in a byte
    // without a limit.
    HeightMap(pic, src, 16, true, -20, 32);
    EXPECT_EQ(At(pic, 2, 2), MakePixel(0, 0, 0));
}

TEST(HeightMap, DepthErrorOnlyForAZeroDivisor) {
    // Only the low 16 bits count, so 65537 and -65535 both act as 1 and pass, while multiples of
    // 65536 leave 0. Depth 0 itself passes because it stands for the default.
    for (int ok : {0, 1, -1, 16, 65535, 65537, -65535}) EXPECT_FALSE(HeightMapError(ok)) << ok;
    for (int bad : {65536, -65536, 131072}) {
        const auto e = HeightMapError(bad);
        ASSERT_TRUE(e) << bad;
        EXPECT_NE(e->find("Depth " + std::to_string(bad)), std::string::npos) << *e;
        EXPECT_NE(e->find("Range"), std::string::npos) << *e;
    }
}

// --- SuperNova ----------------------------------------------------------------

TEST(Hsl, ConversionsFollowTheSextants) {
    // Hue is a fraction of a turn. Red and pale come out as 1 rather than 0, while black and grey
    // have no hue and get 0 with saturation 0.
    const struct {
        const char* what;
        double r, g, b, h, s, l;
    } cases[] = {
        {"red", 1, 0, 0, 1, 1, 0.5},      {"yellow", 1, 1, 0, 1.0 / 6, 1, 0.5},
        {"green", 0, 1, 0, 2.0 / 6, 1, 0.5}, {"cyan", 0, 1, 1, 3.0 / 6, 1, 0.5},
        {"blue", 0, 0, 1, 4.0 / 6, 1, 0.5},  {"magenta", 1, 0, 1, 5.0 / 6, 1, 0.5},
        {"black", 0, 0, 0, 0, 0, 0},      {"grey", 0.5, 0.5, 0.5, 0, 0, 0.5},
        {"pale", 1, 0.75, 0.75, 1, 1, 0.875},
    };
    for (const auto& c : cases) {
        const THsl hsl = RgbToHsl(c.r, c.g, c.b);
        EXPECT_NEAR(hsl.h, c.h, 1e-12) << c.what;
        EXPECT_NEAR(hsl.s, c.s, 1e-12) << c.what;
        EXPECT_NEAR(hsl.l, c.l, 1e-12) << c.what;
        double r, g, b;
        HslToRgb(hsl, r, g, b);
        EXPECT_NEAR(r, c.r, 1e-12) << c.what;
        EXPECT_NEAR(g, c.g, 1e-12) << c.what;
        EXPECT_NEAR(b, c.b, 1e-12) << c.what;
    }
    // A hue of exactly 1 is the first sextant, not past the last.
    double r, g, b;
    HslToRgb(THsl{1, 1, 0.5}, r, g, b);
    EXPECT_EQ(r, 1);
    EXPECT_EQ(g, 0);
    EXPECT_EQ(b, 0);
}

namespace {

struct NovaArgs {
    int red, green, blue, spokes, hue, radius, x0, y0;
};

// The star as described, serial and spelt out, from a generator that is
// already seeded (the clock step is the caller's).
TFastDIB SuperNovaReference(const TFastDIB& src, const NovaArgs& a, TRandom& random) {
    const int w = src.Width(), h = src.Height(), n = a.spokes;
    const int x0 = std::clamp(a.x0, 0, w - 1), y0 = std::clamp(a.y0, 0, h - 1);
    // Blue goes in where red is expected and the other way round, so the colours that come back
    // are in blue, green, red order, matching Ch. This is also why pure blue has red's hue of 1.
    THsl hsl = RgbToHsl(a.blue / 255.0, a.green / 255.0, a.red / 255.0);
    std::vector<double> weight(n);
    std::vector<std::array<int, 3>> colour(n);
    auto draw = [&] { return random.Below(2147483647) / 2147483647.0; };
    // The order of draws is part of the result: six for the spoke's weight, then one for its hue.
    // An extra draw would shift every spoke after it.
    for (int i = 0; i < n; ++i) {
        double s = 0;
        for (int k = 0; k < 6; ++k) s += draw();
        weight[i] = s / 6;
        // The drift adds up from spoke to spoke, by at most half the hue setting either way, so 16
        // degrees for 32. One correction step is enough while the setting stays within 720, as in
        // the cases here.
        hsl.h += (draw() - 0.5) * a.hue / 360;
        if (hsl.h < 0) hsl.h += 1;
        else if (hsl.h > 1) hsl.h -= 1;
        double r, g, b;
        HslToRgb(hsl, r, g, b);
        colour[i] = {static_cast<int>(std::trunc(255 * r)), static_cast<int>(std::trunc(255 * g)),
                     static_cast<int>(std::trunc(255 * b))};
    }
    TFastDIB out(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const double u = static_cast<double>(x - x0) / a.radius, v = static_cast<double>(y - y0) / a.radius;
            const double l = std::sqrt(u * u + v * v);
            // The angle is -0.5 to 0.5 of a turn, and 0.51 lifts it to 0.01 - 1.01, so t is
            // positive but can pass n. Straight below the centre, with 64 spokes and a positive
            // radius, t is 32.64: spoke 32, mixed 0.64 with spoke 33.
            double t = (std::atan2(u, v) / (2 * std::numbers::pi) + 0.51) * n;
            int i = static_cast<int>(std::floor(t));
            t -= i;
            // Wrapping comes after t has lost its whole part; done earlier, t - i would no longer
            // be a fraction.
            i %= n;
            const int i1 = (i + 1) % n;
            const double mix = weight[i] * (1 - t) + weight[i1] * t;
            const double w1 = mix * mix;
            // The strength falls with distance: 900 at the centre, 1 at about 0.9 radii, one half
            // at about 1.8. The 0.001 keeps the centre from dividing by zero.
            const double ww = 0.9 / (l + 0.001);
            const double ratio = std::clamp(ww, 0.0, 1.0);
            const TPixel24 s = At(src, x, y);
            int k3[3];
            for (int j = 0; j < 3; ++j) {
                const double col = colour[i][j] * (1 - t) + colour[i1][j] * t;
                int k;
                if (ww > 1) k = std::clamp(static_cast<int>(std::trunc(col * ww)), 0, 255);
                else k = static_cast<int>(std::trunc(Ch(s, j) * (1 - ratio) + col * ratio));
                // The glow adds the same amount to all three channels, so it whitens rather than
                // tints. Here k is already truncated, which an exact match needs.
                k = static_cast<int>(std::trunc(255 * std::clamp(w1 * ww, 0.0, 1.0) + k));
                k3[j] = std::clamp(k, 0, 255);
            }
            out.PutPixel(y, x, MakePixel(k3[2], k3[1], k3[0]));
        }
    return out;
}

// SuperNova seeds the generator from its clock, so a fixed clock makes a star repeatable.
TRandom ClockAt(std::uint32_t ms) {
    TRandom r;
    r.SetClock([ms] { return ms; });
    return r;
}

}  // namespace

TEST(SuperNova, MatchesTheDescribedStarExactly) {
    const NovaArgs cases[] = {
        {0, 0, 255, 64, 32, 32, 24, 36},   {200, 40, 7, 5, 0, 4, 8, 6},      {10, 200, 90, 3, 360, -3, 2, 11},
        {255, 255, 255, 1, 32, 7, 100, -5}, {128, 64, 32, 17, 720, 1, 16, 0}, {0, 0, 0, 2, 90, 100, 0, 12},
    };
    const TFastDIB src = Busy(17, 13);
    for (const NovaArgs& a : cases) {
        // The reference does no clock step, so its generator is seeded by hand with the value the
        // other one's clock returns.
        TRandom random = ClockAt(45678901), reference = ClockAt(0);
        reference.SetSeed(45678901);
        TFastDIB out;
        SuperNova(src, out, a.red, a.green, a.blue, a.spokes, a.hue, a.radius, a.x0, a.y0, random);
        const TFastDIB want = SuperNovaReference(src, a, reference);
        EXPECT_TRUE(SameImage(out, want)) << a.spokes << " spokes, radius " << a.radius;
        // Seven draws per spoke, nothing else.
        EXPECT_EQ(random.Seed(), reference.Seed()) << a.spokes;
    }
}

TEST(SuperNova, TheSameClockGivesTheSameStar) {
    const TFastDIB src = Busy(17, 13);
    TFastDIB a, b, c;
    TRandom r1 = ClockAt(1000), r2 = ClockAt(1000), r3 = ClockAt(1001);
    r2.SetSeed(99);  // the clock, not the previous seed, decides
    SuperNova(src, a, 200, 40, 7, 64, 32, 32, 8, 6, r1);
    SuperNova(src, b, 200, 40, 7, 64, 32, 32, 8, 6, r2);
    SuperNova(src, c, 200, 40, 7, 64, 32, 32, 8, 6, r3);
    EXPECT_TRUE(SameImage(a, b));
    EXPECT_FALSE(SameImage(a, c));
}

TEST(SuperNova, TheCentreIsWhiteAndTheCentreIsLimitedToThePicture) {
    const TFastDIB src = Busy(17, 13);
    TFastDIB a, b;
    TRandom r1 = ClockAt(5), r2 = ClockAt(5);
    // Pure blue spokes bring no red or green, so white at the centre means the glow is at its
    // limit. A mixed weight of 1/30 is enough for that: squared and times 900 it is 1.
    SuperNova(src, a, 0, 0, 255, 8, 0, 10, 1000, -7, r1);
    SuperNova(src, b, 0, 0, 255, 8, 0, 10, 16, 0, r2);
    EXPECT_TRUE(SameImage(a, b));
    // w = 900 at the centre: the spoke colour scaled up, plus the full glow.
    EXPECT_EQ(At(a, 16, 0), MakePixel(255, 255, 255));
}

TEST(SuperNova, RandomHueZeroKeepsThePensHue) {
    // Pure blue has the hue 1, which counts as 0: every spoke is pure blue,
    // so with no glow reaching far the red and green channels only gain glow.
    const TFastDIB src = Flat(33, 33, MakePixel(0, 0, 0));
    TFastDIB out;
    TRandom r = ClockAt(12345);
    SuperNova(src, out, 0, 0, 255, 16, 0, 1, 16, 16, r);
    // The corner is 22.6 radii away, where the strength is about 0.04: blue gets 10 from the spoke
    // plus the glow, red and green the glow alone.
    const TPixel24 far = At(out, 0, 0);
    EXPECT_EQ(far.r, far.g);
    EXPECT_GT(far.b, far.r);
}

TEST(SuperNova, FarPixelsKeepNearlyTheirColour) {
    const TFastDIB src = Flat(65, 65, MakePixel(100, 150, 200));
    TFastDIB out;
    TRandom r = ClockAt(777);
    SuperNova(src, out, 255, 0, 0, 32, 32, 1, 32, 32, r);
    const TPixel24 corner = At(out, 0, 0);
    EXPECT_NEAR(corner.r, 100, 8);
    EXPECT_NEAR(corner.g, 150, 8);
    EXPECT_NEAR(corner.b, 200, 8);
}

TEST(SuperNova, ErrorsForRadiusZeroAndSpokesOutOfRange) {
    // The radius comes first here, while SuperNova takes the spokes first. The radius is a
    // divisor, so it may be negative but not 0; the spoke count is a modulus and needs at least 1.
    EXPECT_FALSE(SuperNovaError(1, 1));
    EXPECT_FALSE(SuperNovaError(-5, kMaxSpokes));
    EXPECT_EQ(SuperNovaError(0, 64), "SuperNova: Radius 0 cannot be used (Range: any whole number but 0).");
    EXPECT_EQ(SuperNovaError(32, 0), "SuperNova: Spokes 0 cannot be used (Range: 1 - 1000000).");
    EXPECT_TRUE(SuperNovaError(32, -4));
    EXPECT_TRUE(SuperNovaError(32, kMaxSpokes + 1));
}

TEST(SuperNova, AHueDriftWiderThanATurnStaysOnTheCircle) {
    const TFastDIB src = Busy(17, 13);
    TFastDIB out;
    TRandom r = ClockAt(31);
    // A setting of 100000 allows steps of up to 139 turns, which a single correction by one turn
    // cannot bring back into range.
    SuperNova(src, out, 200, 40, 7, 200, 100000, 5, 8, 6, r);  // must not leave the sextants
    EXPECT_EQ(out.Width(), 17);
}

// --- Trace --------------------------------------------------------------------

TEST(Halftone, NearestEntryOfAFixedPalette) {
    // Every entry is distinct and maps to itself.
    for (int i = 0; i < 256; ++i) EXPECT_EQ(HalftoneIndex(HalftoneColour(i)), i) << i;
    auto dist = [](TPixel24 a, TPixel24 b) {
        return (a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) + (a.b - b.b) * (a.b - b.b);
    };
    std::vector<TPixel24> palette;
    for (int i = 0; i < 256; ++i) palette.push_back(HalftoneColour(i));
    // Odd steps reach every residue of the levels; the greys are all tried.
    for (int r = 0; r < 256; r += 9)
        for (int g = 0; g < 256; g += 13)
            for (int b = 0; b < 256; b += 7) {
                for (const TPixel24 p : {MakePixel(r, g, b), MakePixel(r, r, r), MakePixel(r, r, b)}) {
                    // The strict comparison keeps the first of several equally near entries, so
                    // HalftoneIndex has to settle ties for the lowest index.
                    int best = 0;
                    for (int i = 1; i < 256; ++i)
                        if (dist(p, palette[i]) < dist(p, palette[best])) best = i;
                    ASSERT_EQ(HalftoneIndex(p), best) << int(p.r) << "," << int(p.g) << "," << int(p.b);
                }
            }
    for (int v = 0; v < 256; ++v) {
        const TPixel24 p = MakePixel(v, v, v);
        int best = 0;
        for (int i = 1; i < 256; ++i)
            if (dist(p, palette[i]) < dist(p, palette[best])) best = i;
        ASSERT_EQ(HalftoneIndex(p), best) << v;
    }
}

namespace {

// The passes exactly as described: a framed 24-bit copy that is painted,
// a framed indexed copy that is compared, k forward passes with a backward
// pass from the second on, and the inner part copied back.
void TraceReference(TFastDIB& pic, int k, TColor colour) {
    const int w = pic.Width(), h = pic.Height();
    // The one-pixel frame holds the opposite edges, so the right edge is compared with the left
    // and the bottom with the top.
    TFastDIB frame(w + 2, h + 2);
    for (int y = 0; y < h + 2; ++y)
        for (int x = 0; x < w + 2; ++x) frame.PutPixel(y, x, At(pic, WrapIndex(x - 1, w), WrapIndex(y - 1, h)));
    std::vector<int> idx(static_cast<std::size_t>((w + 2) * (h + 2)));
    // The palette entries are taken once, before anything is painted, and paint never touches
    // them. Each pass therefore compares the original picture, not the marks of an earlier pass.
    for (int y = 0; y < h + 2; ++y)
        for (int x = 0; x < w + 2; ++x) idx[y * (w + 2) + x] = HalftoneIndex(At(frame, x, y));
    auto id = [&](int x, int y) { return idx[y * (w + 2) + x]; };
    auto paint = [&](int x, int y) { frame.PutPixel(y, x, PixelOf(colour)); };
    // These two outlive the passes: the entry remembered at the first differing pair decides the
    // marked side for the rest of the trace.
    bool found = false;
    int hx = 0;
    for (int i = 1; i <= k; ++i) {
        for (int y = 0; y <= h; ++y)
            for (int x = 0; x <= w; ++x) {
                // The first differing pair paints the current pixel and remembers the neighbour's
                // entry. From then on the pixel that lacks the remembered entry is painted; when
                // both lack it, the current one is, which here is the left or upper.
                if (id(x, y) != id(x + 1, y)) {
                    if (!found) paint(x, y), hx = id(x + 1, y), found = true;
                    else if (id(x, y) == hx) paint(x + 1, y);
                    else paint(x, y);
                }
                if (id(x, y) != id(x, y + 1)) {
                    if (!found) paint(x, y), hx = id(x, y + 1), found = true;
                    else if (id(x, y) == hx) paint(x, y + 1);
                    else paint(x, y);
                }
            }
        if (i < 2) continue;
        // Walking back, the current pixel is the right or lower one, so pairs that both lack the
        // remembered entry now get their other side marked. Pairs that hold it are marked as
        // before.
        for (int y = h + 1; y >= 1; --y)
            for (int x = w + 1; x >= 1; --x) {
                if (id(x - 1, y) != id(x, y)) {
                    if (!found) paint(x, y), hx = id(x - 1, y), found = true;
                    else if (id(x, y) == hx) paint(x - 1, y);
                    else paint(x, y);
                }
                if (id(x, y - 1) != id(x, y)) {
                    if (!found) paint(x, y), hx = id(x, y - 1), found = true;
                    else if (id(x, y) == hx) paint(x, y - 1);
                    else paint(x, y);
                }
            }
    }
    // Marks that fell on the frame are dropped with it; they are not carried over to the opposite
    // edge.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) pic.PutPixel(y, x, At(frame, x + 1, y + 1));
}

// Blocks of a few colours, so areas, seams and single pixels all occur.
TFastDIB Patches(int w, int h, unsigned seed, int colours) {
    const TPixel24 pal[] = {MakePixel(255, 0, 0), MakePixel(0, 0, 255), MakePixel(0, 200, 0),
                            MakePixel(255, 255, 255), MakePixel(10, 10, 10)};
    TFastDIB d(w, h);
    TRandom r;
    r.SetSeed(seed);
    // The colour count may be 1 to 5, the number of entries in pal. The given seed makes the
    // picture the same on each run.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            d.PutPixel(y, x, (x / 3 + y / 2 + r.Below(4)) % 5 < 3 ? pal[0] : pal[r.Below(colours)]);
    return d;
}

}  // namespace

TEST(Trace, MatchesTheDescribedPassesExactly) {
    // A picture one pixel wide or high is its own wrapped neighbour in that direction, so no
    // difference is found there. Below, 2 + seed % 4 keeps the colour count from 2 to 5.
    std::vector<TFastDIB> pictures = {Busy(17, 13), Gradient(17, 13), Busy(1, 1), Busy(1, 5), Busy(6, 1)};
    for (unsigned seed = 1; seed <= 6; ++seed) pictures.push_back(Patches(17, 13, seed, 2 + seed % 4));
    pictures.push_back(Patches(5, 5, 9, 2));
    for (std::size_t n = 0; n < pictures.size(); ++n)
        for (int k : {0, 1, 2, 3}) {
            TFastDIB got = pictures[n], want = pictures[n];
            Trace(got, k, RGBColour(0, 255, 0));
            TraceReference(want, k, RGBColour(0, 255, 0));
            EXPECT_TRUE(SameImage(got, want)) << "picture " << n << ", intensity " << k;
        }
}

TEST(Trace, AFlatPictureAndNearColoursChangeNothing) {
    TFastDIB flat = Flat(17, 13, MakePixel(40, 90, 200));
    const TFastDIB before = flat;
    Trace(flat, 2, RGBColour(255, 0, 0));
    EXPECT_TRUE(SameImage(flat, before));
    // Colours with the same palette entry are one area.
    TFastDIB near = Flat(6, 4, MakePixel(0, 0, 0));
    near.PutPixel(1, 2, MakePixel(3, 3, 3));
    const TFastDIB nearBefore = near;
    Trace(near, 2, RGBColour(255, 0, 0));
    EXPECT_TRUE(SameImage(near, nearBefore));
}

TEST(Trace, MarksTheSideWithoutTheFirstRememberedColour) {
    // Red columns 0..2, blue columns 3..5.  The first differing pair is at
    // the seam (frame column 0 is the blue column 5): red is remembered, so
    // both boundaries are marked on the blue side.
    TFastDIB pic(6, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x) pic.PutPixel(y, x, x < 3 ? MakePixel(255, 0, 0) : MakePixel(0, 0, 255));
    const TFastDIB src = pic;
    // With two colours each differing pair holds the remembered one, so the backward pass of
    // intensity 2 finds no new pixels to mark.
    for (int k : {1, 2}) {
        TFastDIB t = src;
        Trace(t, k, RGBColour(0, 255, 0));
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 6; ++x)
                EXPECT_EQ(At(t, x, y), (x == 3 || x == 5) ? MakePixel(0, 255, 0) : At(src, x, y))
                    << k << ": " << x << "," << y;
    }
    // Swapped: blue is remembered, the red side is marked.
    TFastDIB swapped(6, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x) swapped.PutPixel(y, x, x < 3 ? MakePixel(0, 0, 255) : MakePixel(255, 0, 0));
    Trace(swapped, 1, 0);
    for (int x = 0; x < 6; ++x) EXPECT_EQ(At(swapped, x, 0) == MakePixel(0, 0, 0), x == 3 || x == 5) << x;
}

TEST(Trace, IntensityAboveTwoIsTwoAndBelowOneIsNothing) {
    // Further passes repeat marks already made, since the compared entries never change. A picture
    // with more than two entries is needed here, or one pass and two would look alike.
    const TFastDIB src = Busy(17, 13);
    TFastDIB one = src, two = src, five = src, zero = src, negative = src;
    Trace(one, 1, 0);
    Trace(two, 2, 0);
    Trace(five, 5, 0);
    Trace(zero, 0, 0);
    Trace(negative, -3, 0);
    EXPECT_TRUE(SameImage(two, five));
    EXPECT_FALSE(SameImage(one, two));  // the backward pass marks more
    EXPECT_TRUE(SameImage(zero, src));
    EXPECT_TRUE(SameImage(negative, src));
}

// --- Threads ------------------------------------------------------------------

TEST(ReliefThreads, RowSplitsGiveTheSerialBytes) {
    const TFastDIB src = Busy(301, 203);
    // The pictures must be the same whenever this is called, so it makes its own generator with a
    // fixed clock and starts from fresh copies of src.
    auto run = [&] {
        std::vector<TFastDIB> out(3, src);
        HeightMap(out[0], src, 16, false, 20, 32);
        TRandom r = ClockAt(4242);
        SuperNova(src, out[1], 10, 200, 90, 64, 32, 40, 150, 100, r);
        Trace(out[2], 2, RGBColour(1, 2, 3));
        return out;
    };
    ExpectSameOnOneThread(run);
}

// --- Routines -----------------------------------------------------------------

namespace {

// Adds the test pen and brush, which the routines take from the document rather than from
// arguments. Several expected log lines contain these colours.
struct Fixture : LoggedDocument {
    explicit Fixture(TFastDIB picture) : LoggedDocument(std::move(picture)) {
        doc.PenColor = kPen;
        doc.BrushColor = kBrush;
    }
};

}  // namespace

TEST(ReliefRoutines, RefusedValuesChangeNothingAndTakeNoSnapshot) {
const RefusedValue cases[] = {
        {"edge 0", [](Session& d) { d.Params.EffectVals[51] = 0; }, EffectRowRoutine(kEffectButtonize), "Edge Size 0"},
        {"edge 14", [](Session& d) { d.Params.EffectVals[51] = 14; }, EffectRowRoutine(kEffectButtonize), "Edge Size 14"},
        {"radius 0", [](Session& d) { d.Params.EffectVals[57] = 0; }, EffectRowRoutine(kEffectSuperNova), "Radius 0"},
        {"spokes 0", [](Session& d) { d.Params.Set("NovaSpok", 0); }, EffectRowRoutine(kEffectSuperNova), "Spokes 0"},
        {"spokes -2", [](Session& d) { d.Params.Set("NovaSpok", -2); }, EffectRowRoutine(kEffectSuperNova), "Spokes -2"},
        {"depth 65536", [](Session& d) { d.Params.Set("HytDp", 65536); }, EffectRowRoutine(kEffectHeightMap), "Depth 65536"},
    };
    for (const RefusedValue& c : cases) {
        Fixture f(Gradient(17, 13));
        ExpectRefusedValueChangesNothing(f, c, true);
    }
}

TEST(ReliefRoutines, EachRunsOneApplyCycleWithTheStoredValues) {
    Fixture f(Busy(17, 13));
    f.doc.Random.SetClock([] { return 86399999u; });
    EffectStore& p = f.doc.Params;
    p.EffectVals[51] = 3;
    p.EffectVals[57] = 6;
    p.Set("NovaSpok", 9);
    p.Set("NovaHue", 45);
    p.Set("NovaX", 5);
    p.Set("NovaY", 4);
    p.EffectVals[58] = 120;
    p.Set("HytEl", 30);
    p.Set("HytDp", 8);
    p.Set("HytBm", false);
    p.EffectVals[61] = 2;
    p.Set("TrUseVal", true);

    const TFastDIB src = f.doc.WorkImage;
    TFastDIB want = src;
    Buttonize(want, kPen, kBrush, 3);
    TFastDIB nova;
    TRandom r = ClockAt(86399999);
    SuperNova(want, nova, RedOf(kPen), GreenOf(kPen), BlueOf(kPen), 9, 45, 6, 5, 4, r);
    want = nova;
    const TFastDIB copy = want;
    HeightMap(want, copy, 8, true, 30, 120);
    Trace(want, 2, kPen);

    const std::pair<const char*, std::function<bool(Session&)>> routines[] = {
        {"buttonize", EffectRowRoutine(kEffectButtonize)},
        {"supernova", EffectRowRoutine(kEffectSuperNova)},
        {"heightmap", EffectRowRoutine(kEffectHeightMap)},
        {"trace", EffectRowRoutine(kEffectTrace)}};
    int snapshots = 0;
    for (const auto& [what, routine] : routines) {
        f.host.busyCalls.clear();
        const TFastDIB before = f.doc.WorkImage;
        EXPECT_TRUE(routine(f.doc)) << what;
        EXPECT_FALSE(SameImage(f.doc.WorkImage, before)) << what;
        EXPECT_EQ(f.doc.Undo.UndoCount(), ++snapshots) << what;
        EXPECT_EQ(f.host.busyCalls, (std::vector<bool>{true, false})) << what;
        EXPECT_TRUE(SameImage(f.doc.Display, f.doc.WorkImage)) << what;
    }
    EXPECT_TRUE(f.host.errors.empty());
    EXPECT_TRUE(SameImage(f.doc.WorkImage, want));
    // Undoing the trace brings back the height map.
    f.doc.UndoCommand();
    TFastDIB heightOnly = nova;
    HeightMap(heightOnly, nova, 8, true, 30, 120);
    EXPECT_TRUE(SameImage(f.doc.WorkImage, heightOnly));
}

TEST(ReliefRoutines, TraceUsesBlackUnlessThePenIsChosen) {
    TFastDIB pic(6, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x) pic.PutPixel(y, x, x < 3 ? MakePixel(255, 0, 0) : MakePixel(0, 0, 255));
    for (bool usePen : {false, true}) {
        Fixture f(pic);
        f.doc.Params.Set("TrUseVal", usePen);
        f.doc.Params.Set("TrColVal", RGBColour(1, 2, 3));  // the stored colour is not what paints
        ASSERT_TRUE(CallEffectRoutine(f.doc, kEffectTrace));
        EXPECT_EQ(At(f.doc.WorkImage, 3, 0), usePen ? PixelOf(kPen) : MakePixel(0, 0, 0)) << usePen;
    }
}

TEST(ReliefRoutines, MenuCommandsWriteTheirLogLines) {
    const struct {
        int n;
        const char* line;
    } cases[] = {
        {51, "Buttonize, Edge Size 20, Pen R: 200 G: 40 B: 7, Brush R: 250 G: 230 B: 90\r\n"},
        {57, "SuperNova, Colors: R: 200 G: 40 B: 7, Radius 32, Spokes 64, Hue 32, X Pos: 24, Y Pos: 36\r\n"},
        {58, "HeightMap, Azimuth 32, Elevation 20, Depth 16, BumpMap True\r\n"},
        {61, "Trace, Intensity 1, Color: R: 0 G: 0 B: 0\r\n"},
    };
    for (const auto& c : cases) {
        // The default edge of 20 needs a picture at least 20 pixels on each side, which 64 by 48
        // gives.
        Fixture f(Busy(64, 48));
        EXPECT_EQ(RunMenuCommand(f.doc, f.panel, c.n), EffectOutcome::Done) << c.n;
        EXPECT_EQ(f.Log(), c.line) << c.n;
        EXPECT_EQ(f.doc.Undo.UndoCount(), 1) << c.n;
    }
    // A refused value logs nothing.
    Fixture f(Busy(17, 13));
    f.doc.Params.EffectVals[51] = 20;  // wider than the 13 rows
    EXPECT_EQ(RunMenuCommand(f.doc, f.panel, 51), EffectOutcome::Cancelled);
    EXPECT_EQ(f.Log(), "");
    EXPECT_EQ(f.host.errors.size(), 1u);
}

TEST(ReliefRoutines, ApplyReadsThePanelIntoTheStore) {
    Fixture f(Busy(64, 48));
    f.doc.Random.SetClock([] { return 3600000u; });
    ChooseEffectFromTree(f.doc, f.panel, "SuperNova");
    // The log line shows where each box ends up: radius 10, spokes 12, hue 0, X 30 and Y 20, in
    // the order they are filled here.
    f.panel.eAmtMain.text = "10";
    f.panel.eAmtSecond.text = "12";
    f.panel.ePeaks2.text = "0";
    f.panel.eHeight2.text = "30";
    f.panel.eYPos.text = "20";
    const TFastDIB src = f.doc.WorkImage;
    ASSERT_EQ(Apply(f.doc, f.panel), EffectOutcome::Done);
    EXPECT_EQ(f.Log(), "SuperNova, Colors: R: 200 G: 40 B: 7, Radius 10, Spokes 12, Hue 0, X Pos: 30, Y Pos: 20\r\n");
    TFastDIB want;
    TRandom r = ClockAt(3600000);
    SuperNova(src, want, 200, 40, 7, 12, 0, 10, 30, 20, r);
    EXPECT_TRUE(SameImage(f.doc.WorkImage, want));
}

// --- Command line -------------------------------------------------------------

TEST(ReliefCommandLine, RunsWithPenBrushSeedAndClock) {
    const std::string dir = TempFolder();
    const std::string in = dir + "/in.bmp", log = dir + "/log.txt";
    ASSERT_TRUE(SaveImageFile(in, Busy(17, 13), nullptr));
    std::string err;
    ASSERT_EQ(Cli({"apply", in, dir + "/a.bmp", "Buttonize", "SuperNova", "HeightMap", "Trace", "--set",
                   "EffectVals51=4", "--set", "TrUseVal=true", "--pen", "C82807", "--brush", "FAE65A", "--seed", "5",
                   "--clock", "43200000", "--log", log},
                  &err),
              0)
        << err;
    EXPECT_EQ(LoggedLines(log),
              "Buttonize, Edge Size 4, Pen R: 200 G: 40 B: 7, Brush R: 250 G: 230 B: 90\r\n"
              "SuperNova, Colors: R: 200 G: 40 B: 7, Radius 32, Spokes 64, Hue 32, X Pos: 24, Y Pos: 36\r\n"
              "HeightMap, Azimuth 32, Elevation 20, Depth 16, BumpMap True\r\n"
              "Trace, Intensity 1, Color: R: 200 G: 40 B: 7\r\n");
    TFastDIB want = Busy(17, 13);
    Buttonize(want, kPen, kBrush, 4);
    TFastDIB nova;
    TRandom r = ClockAt(43200000);
    SuperNova(want, nova, 200, 40, 7, 64, 32, 32, 24, 36, r);
    HeightMap(want, nova, 16, false, 20, 32);
    Trace(want, 1, kPen);
    TFastDIB got;
    ASSERT_TRUE(LoadImageFile(dir + "/a.bmp", got, nullptr));
    EXPECT_TRUE(SameImage(got, want));

    // The clock decides the star; the seed before it does not.
    ASSERT_EQ(Cli({"apply", in, dir + "/b.bmp", "SuperNova", "--seed", "1", "--clock", "43200000"}).status, 0);
    ASSERT_EQ(Cli({"apply", in, dir + "/c.bmp", "SuperNova", "--seed", "2", "--clock", "43200000"}).status, 0);
    ASSERT_EQ(Cli({"apply", in, dir + "/d.bmp", "SuperNova", "--clock", "43200001"}).status, 0);
    EXPECT_EQ(ReadFile(dir + "/b.bmp"), ReadFile(dir + "/c.bmp"));
    EXPECT_NE(ReadFile(dir + "/b.bmp"), ReadFile(dir + "/d.bmp"));

    // A refused value fails the run and names the value.
    EXPECT_EQ(Cli({"apply", in, dir + "/e.bmp", "SuperNova", "--set", "NovaSpok=0"}, &err), 2);  // before any work
    EXPECT_NE(err.find("Spokes 0"), std::string::npos) << err;
    EXPECT_TRUE(ReadFile(dir + "/e.bmp").empty());
}
