/*
 * Checks the gradient renderer pixel by pixel, mostly against slow reference painters that lay
 * down each band, rectangle, ellipse or wedge in turn and let later shapes cover earlier ones. The
 * references take their colours from GradientStepColour, as the expected values of many other
 * tests do, so that function is pinned first with worked numbers. Where a rounding rule matters,
 * single pixels or whole rows are also compared with fixed values. The last test covers
 * TVornGradient, which keeps a rendered picture and must redraw it only after a change.
 */
#include "gradients/gradient_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "core/pixel_math.h"

namespace {

constexpr TColor kBlack = 0x000000;
constexpr TColor kWhite = 0xFFFFFF;
constexpr TColor kNavy = 0x800000;
constexpr TColor kAqua = 0xFFFF00;

GradientSettings Style(TGradientStyle s, TColor begin = kBlack, TColor end = kWhite, int angle = 0) {
    GradientSettings g;
    g.GradientStyle = s;
    g.BeginColor = begin;
    g.EndColor = end;
    g.StartAngle = angle;
    return g;
}

TFastDIB Render(int w, int h, const GradientSettings& g) {
    TFastDIB s;
    EXPECT_TRUE(RenderGradient(s, w, h, g));
    return s;
}

TPixel24 Grey(int v) { return MakePixel(v, v, v); }

// Straight from the shape lists, painted one after the other: the references
// the fast renderer must match pixel for pixel.
void FillRect(TFastDIB& s, std::int64_t l, std::int64_t t, std::int64_t r, std::int64_t b, TPixel24 p) {
    for (std::int64_t y = std::max<std::int64_t>(t, 0); y < std::min<std::int64_t>(b, s.Height()); ++y)
        for (std::int64_t x = std::max<std::int64_t>(l, 0); x < std::min<std::int64_t>(r, s.Width()); ++x)
            s.PutPixel(static_cast<int>(y), static_cast<int>(x), p);
}

TFastDIB Background(int w, int h, const GradientSettings& g) {
    TFastDIB s(w, h);
    s.Fill(PixelOf(g.BeginColor));
    return s;
}

// Steps + 1 bands share the length, and integer division makes one band end where the next begins.
// With 100 columns and 256 bands, bands 0 and 1 run from 0 to 0 and paint nothing; band 2 runs
// from 200 / 256 = 0 to 300 / 256 = 1 and gives column 0 its colour.
TFastDIB ReferenceBands(int w, int h, const GradientSettings& g) {
    TFastDIB s = Background(w, h, g);
    const bool across = g.GradientStyle == TGradientStyle::gsHorizontal;
    const std::int64_t size = across ? w : h, n = std::int64_t{g.Steps} + 1;
    for (std::int64_t i = 0; i <= g.Steps; ++i) {
        const std::int64_t a = i * size / n, b = (i + 1) * size / n;
        const TPixel24 p = GradientStepColour(g.BeginColor, g.EndColor, i, g.Steps);
        if (across) FillRect(s, a, 0, b, h, p);
        else FillRect(s, 0, a, w, b, p);
    }
    return s;
}

TFastDIB ReferenceRectangles(int w, int h, const GradientSettings& g) {
    TFastDIB s = Background(w, h, g);
    double left = 0, top = 0, right = w + 2, bottom = h + 2;
    const double dx = (w / 2.0) / g.Steps, dy = (h / 2.0) / g.Steps;
    for (int i = 0; i <= g.Steps; ++i) {
        left += dx;
        right -= dx;
        top += dy;
        bottom -= dy;
        FillRect(s, Trunc(static_cast<long double>(left)), Trunc(static_cast<long double>(top)),
                 Trunc(static_cast<long double>(right)), Trunc(static_cast<long double>(bottom)),
                 GradientStepColour(g.BeginColor, g.EndColor, i, g.Steps));
    }
    return s;
}

// Scales the point so that the ellipse in the box l, t, r, b becomes the unit circle; its rim
// counts as inside. The first check also keeps an empty box from dividing by zero.
bool InEllipse(double x, double y, double l, double t, double r, double b) {
    if (r <= l || b <= t) return false;
    const double u = (x - (l + r) / 2) / ((r - l) / 2), v = (y - (t + b) / 2) / ((b - t) / 2);
    return u * u + v * v <= 1.0;
}

// The count is fixed at 155 steps and g.Steps plays no part. The boxes start a quarter of the size
// outside the picture, with 4 more pixels on the right and bottom. For 256 pixels each side moves
// 192 / 155 = 1.24 per step, so after 156 moves the edges are 129.24 and 130.76, cut to 129 and
// 130.
TFastDIB ReferenceEllipses(int w, int h, const GradientSettings& g) {
    TFastDIB s = Background(w, h, g);
    double x1 = -w / 4.0, y1 = -h / 4.0, x2 = w + w / 4.0 + 4, y2 = h + h / 4.0 + 4;
    const double dx = (w / 4.0 + w / 2.0) / 155, dy = (h / 4.0 + h / 2.0) / 155;
    for (int i = 0; i <= 155; ++i) {
        x1 += dx;
        x2 -= dx;
        y1 += dy;
        y2 -= dy;
        const double l = static_cast<double>(Trunc(static_cast<long double>(x1)));
        const double t = static_cast<double>(Trunc(static_cast<long double>(y1)));
        const double r = static_cast<double>(Trunc(static_cast<long double>(x2)));
        const double b = static_cast<double>(Trunc(static_cast<long double>(y2)));
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (InEllipse(x + 0.5, y + 0.5, l, t, r, b))
                    s.PutPixel(y, x, GradientStepColour(g.BeginColor, g.EndColor, i, 155));
    }
    return s;
}

// The angle from straight up, growing clockwise, in the range from 0 up to but not including a
// full turn. Rows grow downward, hence -dy: (0, -1) gives 0, (1, 0) a quarter turn and (-1, 0)
// three quarters.
double Clockwise(double dx, double dy) {
    const double twoPi = 2 * 3.14159265358979323846;
    double a = std::fmod(std::atan2(dx, -dy), twoPi);
    if (a < 0) a += twoPi;
    // Adding a full turn to a tiny negative angle can round to the full turn itself, which has to
    // become 0.
    if (a >= twoPi) a -= twoPi;
    return a;
}

// Paints 360 wedges, one per degree but each two degrees wide, so the next one covers half of the
// last. The rays end at rim points rounded to whole pixels around the integer centre, while angles
// are measured from the exact centre; on odd sizes the two lie half a pixel apart. A 1 x 1 picture
// has radius 0, so the rays coincide and nothing is painted.
TFastDIB ReferenceRadial(int w, int h, const GradientSettings& g) {
    const double twoPi = 2 * 3.14159265358979323846;
    TFastDIB s = Background(w, h, g);
    const int cx = w / 2, cy = h / 2, r = std::max(w, h) / 2;
    const double ex = w / 2.0, ey = h / 2.0;
    auto ray = [&](std::int64_t a) {
        const long double rad = a * 3.141592653589793238462643383279502884L / 180.0L;
        return Clockwise(static_cast<double>(cx + RoundHalfEven(std::sin(rad) * r)) - ex,
                         static_cast<double>(cy - RoundHalfEven(std::cos(rad) * r)) - ey);
    };
    const bool twice = g.GradientStyle == TGradientStyle::gsRadial2;
    for (int k = 0; k < 360; ++k) {
        // Widened before adding, because a start angle near the end of the int range would
        // overflow with k or the 2 added below.
        const std::int64_t a = std::int64_t{g.StartAngle} + k;
        int step, out;
        // Radial 1 climbs from 0 to 179 and comes back: k = 180 gives 359 - 180 = 179. Radial 2
        // does so per half turn: k = 90 gives 89, k = 179 gives 0 and k = 180 starts again at 0.
        // The step stays below out, so the pure end colour is not reached.
        if (!twice) {
            out = 180;
            step = k < 180 ? k : 359 - k;
        } else {
            out = 90;
            step = (k / 90) % 2 == 0 ? k % 90 : 89 - k % 90;
        }
        const double start = ray(a);
        double sweep = std::fmod(ray(a + 2) - start + twoPi, twoPi);
        // Rounded rim points can put the second ray slightly before the first, and fmod then
        // reports almost a full turn. Such a wedge counts as empty; otherwise it would flood the
        // picture.
        if (sweep > twoPi / 2) sweep = 0;
        if (sweep <= 0) continue;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                if (!InEllipse(x + 0.5, y + 0.5, -(w / 4), -(h / 4), w + w / 4, h + h / 4)) continue;
                double d = std::fmod(Clockwise(x + 0.5 - ex, y + 0.5 - ey) - start, twoPi);
                if (d < 0) d += twoPi;
                if (d >= twoPi) d -= twoPi;
                if (d <= sweep) s.PutPixel(y, x, GradientStepColour(g.BeginColor, g.EndColor, step, out));
            }
    }
    return s;
}

// The first differing pixel, or "" when the pictures match.
std::string FirstDifference(const TFastDIB& a, const TFastDIB& b) {
    if (a.Width() != b.Width() || a.Height() != b.Height()) return "sizes differ";
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            if (!(a.PixelAt(y, x) == b.PixelAt(y, x)))
                return "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
    return "";
}

struct Size {
    int w, h;
};
// Single pixels, odd and even sides, thin strips both ways, and a width of 600 that gives the
// default 256 bands more than one pixel each.
const Size kSizes[] = {{1, 1}, {2, 2}, {5, 5}, {17, 13}, {13, 17}, {64, 64}, {100, 3}, {3, 100}, {600, 4}};

}  // namespace

TEST(GradientStepColour, TruncatesEachChannelTowardZero) {
    EXPECT_EQ(GradientStepColour(kBlack, kWhite, 1, 255), Grey(1));
    EXPECT_EQ(GradientStepColour(kWhite, kBlack, 1, 255), Grey(254));  // 255 + (1 * -255) / 255
    EXPECT_EQ(GradientStepColour(kWhite, kBlack, 1, 2), Grey(128));    // 255 + (-255) / 2 = 255 - 127
    EXPECT_EQ(GradientStepColour(kNavy, kAqua, 0, 180), MakePixel(0, 0, 128));
    EXPECT_EQ(GradientStepColour(kNavy, kAqua, 180, 180), MakePixel(0, 255, 255));
    // Blue goes from 128 to 255: 128 + 127 / 3 = 128 + 42 = 170. Green goes from 0 to 255: 255 / 3
    // = 85.
    EXPECT_EQ(GradientStepColour(kNavy, kAqua, 1, 3), MakePixel(0, 85, 170));
    // The product is taken in 64 bits.
    EXPECT_EQ(GradientStepColour(kBlack, kWhite, 2000000000, 2147483647), Grey(237));
    // No steps at all: the begin colour rather than a division by zero.
    EXPECT_EQ(GradientStepColour(kNavy, kAqua, 0, 0), PixelOf(kNavy));
}

TEST(GradientRenderer, HorizontalGivesColumnXStepXAt256) {
    const TFastDIB s = Render(256, 3, Style(TGradientStyle::gsHorizontal));
    for (int x = 0; x < 256; ++x)
        for (int y = 0; y < 3; ++y) ASSERT_EQ(s.PixelAt(y, x), Grey(x)) << x;
    const TFastDIB down = Render(256, 2, Style(TGradientStyle::gsHorizontal, kWhite, kBlack));
    EXPECT_EQ(down.PixelAt(0, 1), Grey(254));
    EXPECT_EQ(down.PixelAt(1, 255), Grey(0));
}

TEST(GradientRenderer, BandsNarrowerThanTheStepsSkipSteps) {
    const TFastDIB s = Render(100, 1, Style(TGradientStyle::gsHorizontal));
    EXPECT_EQ(s.PixelAt(0, 0), Grey(2));
    EXPECT_EQ(s.PixelAt(0, 1), Grey(5));  // ceil(2 * 256 / 100) - 1
    EXPECT_EQ(s.PixelAt(0, 99), Grey(255));
    const TFastDIB wide = Render(512, 1, Style(TGradientStyle::gsHorizontal));
    for (int x = 0; x < 512; ++x) ASSERT_EQ(wide.PixelAt(0, x), Grey(x / 2)) << x;
}

TEST(GradientRenderer, VerticalRowsOn17By13) {
    const TFastDIB s = Render(17, 13, Style(TGradientStyle::gsVertical));
    // Where several bands end up on one row the last one shows: ceil((y + 1) * 256 / 13) - 1. Row
    // 0 gives 20 - 1 = 19 and row 12 gives 256 - 1 = 255.
    const int expected[13] = {19, 39, 59, 78, 98, 118, 137, 157, 177, 196, 216, 236, 255};
    for (int y = 0; y < 13; ++y)
        for (int x = 0; x < 17; ++x) ASSERT_EQ(s.PixelAt(y, x), Grey(expected[y])) << x << ", " << y;
}

TEST(GradientRenderer, BandStylesMatchThePaintedBands) {
    for (TGradientStyle style : {TGradientStyle::gsHorizontal, TGradientStyle::gsVertical})
        for (const Size& z : kSizes)
            for (int steps : {1, 2, 7, 255, 1000}) {
                GradientSettings g = Style(style, kNavy, kAqua);
                g.Steps = steps;
                EXPECT_EQ(FirstDifference(Render(z.w, z.h, g), ReferenceBands(z.w, z.h, g)), "")
                    << static_cast<int>(style) << " " << z.w << "x" << z.h << " steps " << steps;
            }
}

TEST(GradientRenderer, StepsBelowOneDrawOnlyTheBackground) {
    for (int steps : {0, -1, -255}) {
        for (TGradientStyle style :
             {TGradientStyle::gsHorizontal, TGradientStyle::gsVertical, TGradientStyle::gsRectangle}) {
            GradientSettings g = Style(style, kNavy, kAqua);
            g.Steps = steps;
            // Render still expects success and a full-sized picture; only the bands or rectangles
            // are left out.
            const TFastDIB s = Render(5, 5, g);
            for (int y = 0; y < 5; ++y)
                for (int x = 0; x < 5; ++x) ASSERT_EQ(s.PixelAt(y, x), PixelOf(kNavy)) << steps;
        }
    }
}

TEST(GradientRenderer, VerticalCentreMirrorsTheUpperHalf) {
    const TFastDIB s = Render(4, 256, Style(TGradientStyle::gsVertCenter, kNavy, kAqua));
    EXPECT_EQ(s.PixelAt(0, 0), PixelOf(kNavy));
    EXPECT_EQ(s.PixelAt(128, 0), PixelOf(kAqua));
    EXPECT_EQ(s.PixelAt(127, 0), PixelOf(kAqua));  // the mirror band of row 128
    EXPECT_EQ(s.PixelAt(255, 0), PixelOf(kNavy));
    // Stops before row 127, which would have step 127 of 128 but is overwritten by the mirror of
    // row 128.
    for (int r = 0; r < 127; ++r) {
        ASSERT_EQ(s.PixelAt(r, 2), GradientStepColour(kNavy, kAqua, r, 128)) << r;
    }
    for (int r = 0; r < 128; ++r) ASSERT_EQ(s.PixelAt(255 - r, 3), s.PixelAt(r, 0)) << r;
}

TEST(GradientRenderer, CentreStylesOnOddAndTinySizes) {
    struct Case {
        TGradientStyle style;
        int w, h;
        std::vector<int> greys;  // along the varying axis
    };
    // The step count is half the length, rounded down. Length 5 has 2 steps: 0, 255 / 2 = 127,
    // 255, then the mirror. Length 17 has 8, so the first step is 255 / 8 = 31. At length 2, row 1
    // reaches 255 and its mirror overwrites row 0; at length 1 there are no steps and the begin
    // colour remains.
    const Case cases[] = {
        {TGradientStyle::gsVertCenter, 5, 5, {0, 127, 255, 127, 0}},
        {TGradientStyle::gsHorizCenter, 5, 3, {0, 127, 255, 127, 0}},
        {TGradientStyle::gsHorizCenter, 17, 13, {0, 31, 63, 95, 127, 159, 191, 223, 255, 223, 191, 159, 127, 95, 63, 31, 0}},
        {TGradientStyle::gsVertCenter, 3, 2, {255, 255}},
        {TGradientStyle::gsVertCenter, 3, 1, {0}},
        {TGradientStyle::gsHorizCenter, 1, 1, {0}},
    };
    for (const Case& c : cases) {
        const TFastDIB s = Render(c.w, c.h, Style(c.style));
        const bool across = c.style == TGradientStyle::gsHorizCenter;
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x)
                ASSERT_EQ(s.PixelAt(y, x), Grey(c.greys[static_cast<std::size_t>(across ? x : y)]))
                    << static_cast<int>(c.style) << " " << c.w << "x" << c.h << " at " << x << ", " << y;
    }
}

TEST(GradientRenderer, RectangleAt256EndsInOneCentrePixel) {
    const TFastDIB s = Render(256, 256, Style(TGradientStyle::gsRectangle, kNavy, kAqua));
    EXPECT_EQ(s.PixelAt(0, 0), PixelOf(kNavy));
    // The left edges pass 1 at the fourth rectangle; the right edges reach
    // 2 pixels further, so the first three cover the last column and row.
    EXPECT_EQ(s.PixelAt(0, 1), GradientStepColour(kNavy, kAqua, 0, 255));
    EXPECT_EQ(s.PixelAt(1, 1), GradientStepColour(kNavy, kAqua, 2, 255));
    EXPECT_EQ(s.PixelAt(255, 255), GradientStepColour(kNavy, kAqua, 2, 255));
    EXPECT_EQ(s.PixelAt(128, 128), PixelOf(kAqua));
    EXPECT_NE(s.PixelAt(128, 127), PixelOf(kAqua));
    EXPECT_NE(s.PixelAt(129, 128), PixelOf(kAqua));
}

TEST(GradientRenderer, RectanglesMatchThePaintedRectangles) {
    for (const Size& z : kSizes)
        for (int steps : {1, 3, 255}) {
            GradientSettings g = Style(TGradientStyle::gsRectangle, kNavy, kAqua);
            g.Steps = steps;
            EXPECT_EQ(FirstDifference(Render(z.w, z.h, g), ReferenceRectangles(z.w, z.h, g)), "")
                << z.w << "x" << z.h << " steps " << steps;
        }
}

TEST(GradientRenderer, Elliptic5By5) {
    // Grey level of step i out of 155 is i * 255 / 155.
    const TFastDIB s = Render(5, 5, Style(TGradientStyle::gsElliptic));
    EXPECT_EQ(FirstDifference(s, ReferenceEllipses(5, 5, Style(TGradientStyle::gsElliptic))), "");
    // The centre lies 2 pixels right of and below the picture's centre, so
    // the last ellipse sits at (3, 3) and the bottom right gets the most.
    EXPECT_EQ(s.PixelAt(3, 3), Grey(255));
    EXPECT_LT(s.PixelAt(0, 0).r, s.PixelAt(4, 4).r);
}

TEST(GradientRenderer, EllipsesMatchThePaintedEllipses) {
    for (const Size& z : kSizes)
        EXPECT_EQ(FirstDifference(Render(z.w, z.h, Style(TGradientStyle::gsElliptic, kNavy, kAqua)),
                                  ReferenceEllipses(z.w, z.h, Style(TGradientStyle::gsElliptic, kNavy, kAqua))),
                  "")
            << z.w << "x" << z.h;
    const TFastDIB big = Render(256, 256, Style(TGradientStyle::gsElliptic, kNavy, kAqua));
    // The last ellipse is inscribed in (129, 129, 130, 130): one pixel.
    EXPECT_EQ(big.PixelAt(129, 129), PixelOf(kAqua));
    EXPECT_NE(big.PixelAt(129, 130), PixelOf(kAqua));
    // The first ellipses reach past all four corners; the centre lies 2
    // pixels right of and below the picture's, so the far corner gets more.
    EXPECT_EQ(big.PixelAt(0, 0), GradientStepColour(kNavy, kAqua, 7, 155));
    EXPECT_EQ(big.PixelAt(255, 255), GradientStepColour(kNavy, kAqua, 11, 155));
}

TEST(GradientRenderer, RadialStylesMatchThePaintedWedges) {
    for (TGradientStyle style : {TGradientStyle::gsRadial1, TGradientStyle::gsRadial2})
        for (const Size& z : kSizes)
            for (int angle : {0, 45, 90, -30, 725}) {
                const GradientSettings g = Style(style, kNavy, kAqua, angle);
                EXPECT_EQ(FirstDifference(Render(z.w, z.h, g), ReferenceRadial(z.w, z.h, g)), "")
                    << static_cast<int>(style) << " " << z.w << "x" << z.h << " angle " << angle;
            }
}

TEST(GradientRenderer, RadialStartAngleTurnsTheBeginColour) {
    // Angle 0 points straight up, angles grow clockwise.
    const TFastDIB up = Render(64, 64, Style(TGradientStyle::gsRadial1, kNavy, kAqua, 0));
    EXPECT_EQ(up.PixelAt(0, 32), PixelOf(kNavy));
    // Just past straight down, where the climb has turned round at step 179.
    EXPECT_EQ(up.PixelAt(63, 31), GradientStepColour(kNavy, kAqua, 179, 180));
    const TFastDIB right = Render(64, 64, Style(TGradientStyle::gsRadial1, kNavy, kAqua, 90));
    EXPECT_EQ(right.PixelAt(32, 63), PixelOf(kNavy));
    EXPECT_EQ(right.PixelAt(31, 0), GradientStepColour(kNavy, kAqua, 179, 180));
    // Twice round: begin colour up and down, nearly the end colour left and right.
    const TFastDIB two = Render(64, 64, Style(TGradientStyle::gsRadial2, kNavy, kAqua, 0));
    EXPECT_EQ(two.PixelAt(0, 32), PixelOf(kNavy));
    EXPECT_EQ(two.PixelAt(63, 31), PixelOf(kNavy));
    EXPECT_EQ(two.PixelAt(31, 63), GradientStepColour(kNavy, kAqua, 89, 90));
    EXPECT_EQ(two.PixelAt(32, 0), GradientStepColour(kNavy, kAqua, 89, 90));
    // One pixel: every wedge is empty, the background stays.
    EXPECT_EQ(Render(1, 1, Style(TGradientStyle::gsRadial1, kNavy, kAqua)).PixelAt(0, 0), PixelOf(kNavy));
}

TEST(GradientRenderer, RadialAnglesAroundTheIntegerRange) {
    // The smallest int is written as a subtraction because 2147483648 does not fit an int literal.
    for (int angle : {2147483647, -2147483647 - 1}) {
        const GradientSettings g = Style(TGradientStyle::gsRadial1, kNavy, kAqua, angle);
        EXPECT_EQ(FirstDifference(Render(17, 13, g), ReferenceRadial(17, 13, g)), "") << angle;
    }
}

TEST(GradientRenderer, BevelFrame) {
    // Equal begin and end colours make the gradient flat, so differences in the picture come from
    // the frame alone.
    GradientSettings g = Style(TGradientStyle::gsVertical, kNavy, kNavy);
    g.Ctl3D = true;
    const TFastDIB s = Render(5, 5, g);
    const TPixel24 grey = MakePixel(128, 128, 128), white = Grey(255), black = Grey(0), silver = Grey(192);
    const TPixel24 navy = PixelOf(kNavy);
    // Two nested one-pixel frames: grey and white outside, black and silver inside, the darker
    // colour at the top and left. The lighter sides also take the top right and bottom left
    // corners. On 5 x 5 only the middle pixel still shows the gradient.
    const TPixel24 expected[5][5] = {
        {grey, grey, grey, grey, white},   {grey, black, black, silver, white}, {grey, black, navy, silver, white},
        {grey, silver, silver, silver, white}, {white, white, white, white, white},
    };
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x) EXPECT_EQ(s.PixelAt(y, x), expected[y][x]) << x << ", " << y;
    // Frames on pictures too small for them are clipped.
    for (const Size& z : {Size{1, 1}, Size{2, 2}, Size{3, 1}}) {
        TFastDIB tiny;
        EXPECT_TRUE(RenderGradient(tiny, z.w, z.h, g));
        EXPECT_EQ(tiny.Width(), z.w);
    }
}

TEST(GradientRenderer, RefusedSizesLeaveAnEmptySurface) {
    // Starts with pixels in it, so the emptiness below must come from the call. A negative side is
    // an error, whereas a zero side succeeds with an empty picture.
    TFastDIB s(3, 3);
    EXPECT_FALSE(RenderGradient(s, -1, 5, GradientSettings{}));
    EXPECT_TRUE(s.Empty());
    EXPECT_TRUE(RenderGradient(s, 0, 7, GradientSettings{}));
    EXPECT_TRUE(s.Empty());
}

TEST(VornGradient, RendersOnlyWhenASettingOrTheSizeChanged) {
    TVornGradient c;
    EXPECT_EQ(c.Width(), 75);
    EXPECT_EQ(c.Height(), 75);
    EXPECT_TRUE(c.Dirty());
    EXPECT_EQ(c.Paint().Width(), 75);
    EXPECT_EQ(c.RenderCount(), 1);
    c.Paint();
    EXPECT_EQ(c.RenderCount(), 1);
    // The same values again: nothing to redraw.
    c.SetBeginColor(c.BeginColor());
    c.SetGradientStyle(TGradientStyle::gsVertical);
    c.SetSteps(255);
    c.SetStartAngle(0);
    c.SetCtl3D(false);
    EXPECT_FALSE(c.Dirty());
    c.Paint();
    EXPECT_EQ(c.RenderCount(), 1);
    c.SetEndColor(kWhite);
    EXPECT_TRUE(c.Dirty());
    c.Paint();
    EXPECT_EQ(c.RenderCount(), 2);
    // A size change is no setting, but the paint notices it.
    c.SetSize(17, 13);
    // The flag stays down after SetSize, so it alone does not tell whether a redraw is due. Paint
    // also compares the size of the kept picture with the wanted one.
    EXPECT_FALSE(c.Dirty());
    const TFastDIB& b = c.Paint();
    EXPECT_EQ(c.RenderCount(), 3);
    EXPECT_EQ(b.Width(), 17);
    EXPECT_EQ(b.Height(), 13);
    EXPECT_EQ(FirstDifference(b, Render(17, 13, c.Settings())), "");
}
