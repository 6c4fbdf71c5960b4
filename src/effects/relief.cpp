#include "effects/relief.h"

#include "core/number_format.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include "core/row_progress.h"
#include "core/pixel_math.h"

namespace {

constexpr double kPi = std::numbers::pi;

// Rows per task: enough work per task that the split pays.
constexpr int kGrain = 16;

// --- Buttonize -----------------------------------------------------------

// The channel order of a pixel: blue, green, red.
std::array<int, 3> Channels(TColor c) { return {BlueOf(c), GreenOf(c), RedOf(c)}; }

// Towards the shadow: v + n (P - v) / d.  With d = 0 the band is one line
// and takes the colour itself (the shared MulDivRound would give -1 there).
inline std::uint8_t ToShadow(int v, int p, int n, int d) {
    return static_cast<std::uint8_t>(d == 0 ? p : v + MulDivRound(n, p - v, d));
}
// Away from the highlight: B + n (v - B) / d; one line is the colour itself.
inline std::uint8_t FromHighlight(int v, int b, int n, int d) {
    return static_cast<std::uint8_t>(d == 0 ? b : b + MulDivRound(n, v - b, d));
}

// --- HSL -----------------------------------------------------------------

struct TSpoke {
    double weight = 0;
    std::array<int, 3> colour{};  // channels 0, 1, 2 of the image
};

// A draw in [0, 1] as the spokes use it.
double SpokeDraw(TRandom& random) { return static_cast<double>(random.Below(2147483647)) / 2147483647.0; }

// --- Trace ---------------------------------------------------------------

constexpr int kGreySteps = 45;  // the grey ramp: levels Round(255 k / 45)

constexpr int GreyLevel(int k) { return (17 * k + 1) / 3; }  // 255 k / 45 = 17 k / 3, never a half

// Palette index of grey step k (a cube entry when k is a multiple of 9).
constexpr int GreyIndex(int k) {
    if (k % 9 == 0) {
        const int l = k / 9;
        return 36 * l + 6 * l + l;
    }
    return 216 + k - 1 - k / 9;  // the 40 steps between the cube's greys
}

inline int Sq(int v) { return v * v; }

}  // namespace

// --- Buttonize -------------------------------------------------------------

std::optional<std::string> ButtonizeError(int edge, int width, int height) {
    const int most = std::min(width, height);
    if (edge >= 1 && edge <= most) return std::nullopt;
    return RangeRefusalText("Buttonize", "Edge Size", std::to_string(edge),
                            "1 - " + std::to_string(std::max(most, 1)) + " for this picture", "1 - 45");
}

void Buttonize(TFastDIB& work, TColor pen, TColor brush, int edge) {
    const int w = work.Width(), h = work.Height();
    if (ButtonizeError(edge, w, h)) return;
    const int e = edge, d = e - 1;
    const std::array<int, 3> p = Channels(pen), b = Channels(brush);

    // 1. Right band: column n of the band is image column W - e + n.
    for (int y = 0; y < h; ++y) {
        std::uint8_t* row = work.Row(y);
        for (int n = 0; n < e; ++n) {
            std::uint8_t* px = row + 3 * (w - e + n);
            for (int j = 0; j < 3; ++j) px[j] = ToShadow(px[j], p[j], n, d);
        }
    }
    // 2. Left band: column n is image column n.
    for (int y = 0; y < h; ++y) {
        std::uint8_t* row = work.Row(y);
        for (int n = 0; n < e; ++n) {
            std::uint8_t* px = row + 3 * n;
            for (int j = 0; j < 3; ++j) px[j] = FromHighlight(px[j], b[j], n, d);
        }
    }
    // 3. Bottom band, mitred: band row r changes columns e - r .. W - 1 - (e - r).
    for (int r = 0; r < e; ++r) {
        std::uint8_t* row = work.Row(h - e + r);
        for (int x = e - r; x <= w - 1 - (e - r); ++x) {
            std::uint8_t* px = row + 3 * x;
            for (int j = 0; j < 3; ++j) px[j] = ToShadow(px[j], p[j], r, d);
        }
    }
    // 4. Top band, mitred: band row r changes columns r .. W - 1 - r.
    for (int r = 0; r < e; ++r) {
        std::uint8_t* row = work.Row(r);
        for (int x = r; x <= w - 1 - r; ++x) {
            std::uint8_t* px = row + 3 * x;
            for (int j = 0; j < 3; ++j) px[j] = FromHighlight(px[j], b[j], r, d);
        }
    }
}

// --- HeightMap -------------------------------------------------------------

std::optional<std::string> HeightMapError(std::int32_t depth) {
    if (depth == 0 || static_cast<std::uint16_t>(depth) != 0) return std::nullopt;
    return "HeightMap: Depth " + std::to_string(depth) +
           " cannot be used (Range: 1 - 65535; 0 means 20, and the depth counts modulo 65536).";
}

void HeightMap(TFastDIB& work, const TFastDIB& source, std::int32_t depth, bool greyOnly, std::int32_t elevation,
               std::int32_t azimuth) {
    const int w = source.Width(), h = source.Height();
    if (HeightMapError(depth) || w == 0 || h == 0) return;
    if (azimuth == 0) azimuth = 30;
    if (elevation == 0) elevation = 45;
    if (depth == 0) depth = 20;
    work.Allocate(w, h);

    const double az = azimuth * kPi / 180, el = elevation * kPi / 180;
    const double lx = std::cos(az) * std::cos(el) * 255.9;
    const double ly = std::sin(az) * std::cos(el) * 255.9;
    const double lz = std::sin(el) * 255.9;
    const double nz = 1530.0 / static_cast<std::uint16_t>(depth);
    const double nz2 = nz * nz;
    const double nzlz = nz * lz;
    // A light from below the horizon gives a negative background; like a
    // negative shade elsewhere it is black rather than a wrapped byte.
    const int background = static_cast<int>(std::max<std::int64_t>(Trunc(static_cast<long double>(lz)), 0));

    // The three-row window reads the wrapped neighbours straight from the
    // copy, which is what a wrapped frame around it would hold.
    ParallelRows(
        h,
        [&](int y) {
            const std::uint8_t* up = source.Row(WrapIndex(y - 1, h));
            const std::uint8_t* mid = source.Row(y);
            const std::uint8_t* down = source.Row(WrapIndex(y + 1, h));
            std::uint8_t* out = work.Row(y);
            for (int x = 0; x < w; ++x) {
                const int l = 3 * (x == 0 ? w - 1 : x - 1);
                const int c = 3 * x;
                const int r = 3 * (x == w - 1 ? 0 : x + 1);
                const int nx = up[l] + mid[l] + down[l] - up[r] - mid[r] - down[r];
                const int ny = down[l] + down[c] + down[r] - up[l] - up[c] - up[r];
                int shade;
                if (nx == 0 && ny == 0) {
                    shade = background;
                } else {
                    const int n = static_cast<int>(nx * lx + ny * ly + nzlz);
                    shade = n < 0 ? 0 : static_cast<int>(n / std::sqrt(static_cast<double>(nx * nx + ny * ny) + nz2));
                }
                std::uint8_t* px = out + c;
                if (greyOnly) {
                    px[0] = px[1] = px[2] = static_cast<std::uint8_t>(shade);
                } else {
                    for (int j = 0; j < 3; ++j) px[j] = static_cast<std::uint8_t>((shade * up[c + j]) >> 8);
                }
            }
        },
        kGrain);
}

// --- SuperNova -------------------------------------------------------------

THsl RgbToHsl(double r, double g, double b) {
    const double v = std::max({r, g, b});
    const double m = std::min({r, g, b});
    THsl out;
    out.l = (m + v) / 2;
    if (out.l <= 0) return out;
    const double vm = v - m;
    if (vm <= 0) return out;
    out.s = out.l <= 0.5 ? vm / (v + m) : vm / (2 - v - m);
    const double r2 = (v - r) / vm, g2 = (v - g) / vm, b2 = (v - b) / vm;
    double hue;
    if (r == v) hue = g == m ? 5 + b2 : 1 - g2;
    else if (g == v) hue = b == m ? 1 + r2 : 3 - b2;
    else hue = r == m ? 3 + g2 : 5 - r2;
    out.h = hue / 6;
    return out;
}

void HslToRgb(const THsl& hsl, double& r, double& g, double& b) {
    const double l = hsl.l, s = hsl.s;
    const double v = l <= 0.5 ? l * (1 + s) : l + s - l * s;
    if (v <= 0) {
        r = g = b = 0;
        return;
    }
    const double m = l + l - v;
    const double sv = (v - m) / v;
    const double h = (hsl.h == 1 ? 0.0 : hsl.h) * 6;
    const int sextant = static_cast<int>(h);
    const double f = h - sextant;
    const double vsf = v * sv * f;
    const double mid1 = m + vsf, mid2 = v - vsf;
    switch (sextant) {
        case 0: r = v, g = mid1, b = m; break;
        case 1: r = mid2, g = v, b = m; break;
        case 2: r = m, g = v, b = mid1; break;
        case 3: r = m, g = mid2, b = v; break;
        case 4: r = mid1, g = m, b = v; break;
        default: r = v, g = m, b = mid2; break;
    }
}

std::optional<std::string> SuperNovaError(std::int32_t radius, std::int32_t spokes) {
    if (radius == 0) return RangeRefusalText("SuperNova", "Radius", "0", "any whole number but 0");
    if (spokes < 1 || spokes > kMaxSpokes)
        return RangeRefusalText("SuperNova", "Spokes", std::to_string(spokes), "1 - " + std::to_string(kMaxSpokes));
    return std::nullopt;
}

void SuperNova(const TFastDIB& source, TFastDIB& target, int red, int green, int blue, std::int32_t spokes,
               std::int32_t randomHue, std::int32_t radius, std::int32_t x0, std::int32_t y0, TRandom& random) {
    const int w = source.Width(), h = source.Height();
    if (SuperNovaError(radius, spokes) || w == 0 || h == 0) return;
    if (&target != &source) CopySurface(source, target);
    x0 = std::clamp(x0, 0, w - 1);
    y0 = std::clamp(y0, 0, h - 1);
    random.Randomize();

    // The colour's channels in pixel order stand for (r, g, b) here, so the
    // spoke colours come back in pixel order too.
    THsl hsl = RgbToHsl(blue / 255.0, green / 255.0, red / 255.0);
    const int n = spokes;
    std::vector<TSpoke> spoke(static_cast<std::size_t>(n));
    for (TSpoke& s : spoke) {
        double sum = 0;
        for (int k = 0; k < 6; ++k) sum += SpokeDraw(random);
        s.weight = sum / 6;
        hsl.h = hsl.h + (SpokeDraw(random) - 0.5) * randomHue / 360;
        if (hsl.h < 0) hsl.h += 1;
        else if (hsl.h > 1) hsl.h -= 1;
        // A drift wider than a whole turn (|hue| above 720) still lands on
        // the colour circle instead of leaving it.
        if (hsl.h < 0 || hsl.h > 1) hsl.h -= std::floor(hsl.h);
        double r, g, b;
        HslToRgb(hsl, r, g, b);
        s.colour = {static_cast<int>(255 * r), static_cast<int>(255 * g), static_cast<int>(255 * b)};
    }

    const double rad = radius;
    const double cx = x0, cy = y0;
    ParallelRows(
        h,
        [&](int y) {
            const std::uint8_t* in = source.Row(y);
            std::uint8_t* out = target.Row(y);
            const double v = (y - cy) / rad;
            for (int x = 0; x < w; ++x) {
                const double u = (x - cx) / rad;
                const double l = std::sqrt(u * u + v * v);
                double t = (std::atan2(u, v) / (2 * kPi) + 0.51) * n;
                const double fi = std::floor(t);
                t = t - fi;
                const int i = WrapIndex(static_cast<int>(fi), n);
                const int i1 = (i + 1) % n;
                const TSpoke& a = spoke[static_cast<std::size_t>(i)];
                const TSpoke& b = spoke[static_cast<std::size_t>(i1)];
                const double mix = a.weight * (1 - t) + b.weight * t;
                const double w1 = mix * mix;
                const double wt = 0.9 / (l + 0.001);
                const double ratio = std::clamp(wt, 0.0, 1.0);
                const double glow = 255 * std::clamp(w1 * wt, 0.0, 1.0);
                for (int j = 0; j < 3; ++j) {
                    const double col =
                        a.colour[static_cast<std::size_t>(j)] * (1 - t) + b.colour[static_cast<std::size_t>(j)] * t;
                    int k;
                    if (wt > 1) k = ClampByte(static_cast<int>(col * wt));
                    else k = static_cast<int>(in[3 * x + j] * (1 - ratio) + col * ratio);
                    k = static_cast<int>(glow + k);
                    out[3 * x + j] = static_cast<std::uint8_t>(ClampByte(k));
                }
            }
        },
        kGrain);
}

// --- Trace -----------------------------------------------------------------

int HalftoneIndex(TPixel24 p) {
    const int r = p.r, g = p.g, b = p.b;
    // The cube is a grid, so its nearest entry is the nearest level per channel.
    const int lr = (r + 25) / 51, lg = (g + 25) / 51, lb = (b + 25) / 51;
    int best = 36 * lr + 6 * lg + lb;
    int bestDist = Sq(r - 51 * lr) + Sq(g - 51 * lg) + Sq(b - 51 * lb);
    // The nearest grey is a neighbour of the step nearest the mean.
    const int k0 = (r + g + b + 8) / 17;  // mean * 45 / 255, rounded
    for (int k = std::max(k0 - 1, 0); k <= std::min(k0 + 1, kGreySteps); ++k) {
        const int level = GreyLevel(k);
        const int dist = Sq(r - level) + Sq(g - level) + Sq(b - level);
        const int index = GreyIndex(k);
        if (dist < bestDist || (dist == bestDist && index < best)) {
            best = index;
            bestDist = dist;
        }
    }
    return best;
}

TPixel24 HalftoneColour(int index) {
    if (index < 216) return MakePixel(51 * (index / 36), 51 * (index / 6 % 6), 51 * (index % 6));
    int extra = index - 216;
    for (int k = 1; k < kGreySteps; ++k) {
        if (k % 9 == 0) continue;
        if (extra-- == 0) {
            const int l = GreyLevel(k);
            return MakePixel(l, l, l);
        }
    }
    return MakePixel(255, 255, 255);
}

void Trace(TFastDIB& bitmap, std::int32_t intensity, TColor colour) {
    const int w = bitmap.Width(), h = bitmap.Height();
    if (w == 0 || h == 0 || intensity < 1) return;
    const int fw = w + 2, fh = h + 2;

    // The indexed, wrapped copy: frame rows and columns come from the
    // opposite edges, so boundaries across the tile's seams count too.
    std::vector<std::uint8_t> index(static_cast<std::size_t>(fw) * fh);
    ParallelRows(
        fh,
        [&](int fy) {
            const TPixel24* src = bitmap.PixelRow(WrapIndex(fy - 1, h));
            std::uint8_t* dst = index.data() + static_cast<std::size_t>(fy) * fw;
            for (int fx = 0; fx < fw; ++fx)
                dst[fx] = static_cast<std::uint8_t>(HalftoneIndex(src[WrapIndex(fx - 1, w)]));
        },
        kGrain);
    auto at = [&](int x, int y) { return index[static_cast<std::size_t>(y) * fw + x]; };

    // The passes paint without ever looking at what they painted, and once
    // the first differing pair has set the remembered index every pair's
    // decision is fixed: a differing pair paints its own pixel unless that
    // one has the remembered index, else its partner.  So the scan comes
    // down to a rule per pixel, which rows can apply in any order:
    //   forward only: P is painted when it is not the remembered index and
    //     its right or lower neighbour differs, or its left or upper
    //     neighbour has the remembered index;
    //   forward and backward: P is painted when it is not the remembered
    //     index and any of its four neighbours differs.
    // The first differing pair in the forward order gives the index.
    int hx = -1;
    for (int y = 0; y <= h && hx < 0; ++y)
        for (int x = 0; x <= w; ++x) {
            const int a = at(x, y);
            if (a != at(x + 1, y)) {
                hx = at(x + 1, y);
                break;
            }
            if (a != at(x, y + 1)) {
                hx = at(x, y + 1);
                break;
            }
        }
    if (hx < 0) return;  // one colour area: no pair differs

    const TPixel24 ink = PixelOf(colour);
    const bool both = intensity >= 2;
    ParallelRows(
        h,
        [&](int iy) {
            const std::uint8_t* up = index.data() + static_cast<std::size_t>(iy) * fw;
            const std::uint8_t* mid = up + fw;
            const std::uint8_t* down = mid + fw;
            TPixel24* row = bitmap.PixelRow(iy);
            for (int x = 1; x <= w; ++x) {
                const int p = mid[x];
                if (p == hx) continue;
                const bool ahead = mid[x + 1] != p || down[x] != p;
                const bool behind = both ? (mid[x - 1] != p || up[x] != p) : (mid[x - 1] == hx || up[x] == hx);
                if (ahead || behind) row[x - 1] = ink;
            }
        },
        kGrain);
}
