// The seamless commands on made textures with structure (bricks with mortar,
// stone blocks, planks with grain, floor tiles) and a photo-like noise, each
// cut at a window off its grid so that it has real seams.  First a table per
// texture and method (none, Make Seamless, Edge Merge 1/8, Seamless Edge,
// Quilt Seamless) and the medians:
//   seam    the seam score (0.8 - 1.05 wanted: neither a step nor a flat line);
//   band    the mean gradient within 1/16 of the side either side of each seam
//           of the picture shifted by half, the seam pairs left out, over the
//           mean elsewhere (0.95 - 1.05: no ghosting, no smear);
//   detail  the mean gradient of the result over the cut's (>= 0.97);
//   centre  the mean absolute change over the central half, 0 - 1 (<= 0.01);
// then the sheet of 2 x 2 tilings (one texture a row, one method a column,
// written to quilt_sheet.png, or the path in QUILT_SHEET) and the seams'
// crossings at 1:1 (quilt_sheet_seams.png beside it; QUILT_SEAM_PARTS=1 adds
// each seam score's left-right and top-bottom parts).  For the floor tiles
// the share of broken tiles is printed too: glazed pixels in a tile that
// is merged with another, cut into, or touching the other glaze without
// grout (0 for the texture itself).  QUILT_OFFSET=X,Y cuts the textures at
// another window, QUILT_SEED=N gives Quilt Seamless a seed, and
// QUILT_TILE_SCAN=1 adds the floor tiles' broken share at six windows.  The last column of
// the sheet is Synthesize's 1024 x 1024 tile from the 512 x 512 cut, laid
// 2 x 2; its seam score is printed too (<= 1.05 wanted).  Then the timings
// (QUILT_QUALITY_ONLY=1 leaves them out): Quilt
// Seamless at 1024 x 1024 and 2048 x 2048 on all threads (goal: 1 s at
// 1024), Synthesize 512 -> 2048 (goal: 10 s).
#include <benchmark/benchmark.h>

#include <tbb/parallel_for.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "bench_support.h"
#include "effects/make_seamless.h"
#include "effects/quilt_seamless.h"
#include "effects/seam_meter.h"
#include "effects/seamless.h"
#include "effects/texture_synthesis.h"

namespace {

// --- Made textures ---------------------------------------------------------

std::uint32_t Hash(int x, int y, int salt) {
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u +
                      static_cast<std::uint32_t>(salt) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}
double Unit(int x, int y, int salt) { return (Hash(x, y, salt) & 0xFFFFFF) / 16777216.0; }

// Smooth value noise in 0..1 with a lattice of `cell` pixels.
double ValueNoise(double x, double y, double cell, int salt) {
    const double fx = x / cell, fy = y / cell;
    const int ix = static_cast<int>(std::floor(fx)), iy = static_cast<int>(std::floor(fy));
    const double tx = fx - ix, ty = fy - iy;
    const double sx = tx * tx * (3 - 2 * tx), sy = ty * ty * (3 - 2 * ty);
    const double a = Unit(ix, iy, salt), b = Unit(ix + 1, iy, salt), c = Unit(ix, iy + 1, salt),
                 d = Unit(ix + 1, iy + 1, salt);
    return (a + (b - a) * sx) * (1 - sy) + (c + (d - c) * sx) * sy;
}
double Fbm(double x, double y, double cell, int octaves, int salt) {
    double sum = 0, amp = 0.5, norm = 0;
    for (int o = 0; o < octaves; ++o) {
        sum += amp * ValueNoise(x, y, cell, salt + 17 * o);
        norm += amp;
        amp *= 0.5;
        cell /= 2;
    }
    return sum / norm;
}
std::uint8_t Byte(double v) { return static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L)); }

struct Rgb {
    double r, g, b;
};

TFastDIB Render(int w, int h, const std::function<Rgb(int, int)>& colour) {
    TFastDIB out(w, h);
    tbb::parallel_for(0, h, [&](int y) {
        for (int x = 0; x < w; ++x) {
            const Rgb c = colour(x, y);
            out.PutPixel(y, x, MakePixel(Byte(c.r), Byte(c.g), Byte(c.b)));
        }
    });
    return out;
}

// Running-bond bricks with mortar, a tone per brick and a darker rim.
Rgb Bricks(int x, int y) {
    const int bw = 76, bh = 30, mortar = 5;
    const int row = y / bh;
    const int shift = (row % 2) * (bw / 2);
    const int col = (x + shift) / bw;
    const int lx = (x + shift) % bw, ly = y % bh;
    const double grain = Fbm(x, y, 6, 3, 5) - 0.5;
    if (lx < mortar || ly < mortar) {
        const double m = 172 + 40 * grain;
        return {m, m - 5, m - 14};
    }
    const double tone = 0.8 + 0.4 * Unit(col, row, 1);
    const int edge = std::min({lx - mortar, ly - mortar, bw - 1 - lx, bh - 1 - ly});
    const double rim = edge < 3 ? 0.8 + 0.065 * edge : 1.0;
    const double spot = 60 * grain + 25 * (Fbm(x, y, 20, 2, 9) - 0.5);
    return {(150 + spot) * tone * rim, (68 + spot * 0.6) * tone * rim, (48 + spot * 0.5) * tone * rim};
}

// Stone blocks: courses of varying height, blocks of varying width, dark
// joints, a strong mottle per block.
Rgb Stone(int x, int y) {
    const int joint = 6;
    // Courses 60 to 90 high.
    int top = 0, course = 0;
    while (true) {
        const int hgt = 60 + static_cast<int>(30 * Unit(course, 0, 21));
        if (y < top + hgt) break;
        top += hgt;
        ++course;
    }
    const int hgt = 60 + static_cast<int>(30 * Unit(course, 0, 21));
    int left = -static_cast<int>(120 * Unit(course, 1, 22)), block = 0;
    while (true) {
        const int wid = 80 + static_cast<int>(60 * Unit(course, block, 23));
        if (x < left + wid) break;
        left += wid;
        ++block;
    }
    const int wid = 80 + static_cast<int>(60 * Unit(course, block, 23));
    const int lx = x - left, ly = y - top;
    const double mottle = Fbm(x, y, 24, 4, 31) - 0.5;
    if (lx < joint || ly < joint) {
        const double j = 62 + 30 * mottle;
        return {j, j - 3, j - 6};
    }
    const int edge = std::min({lx - joint, ly - joint, wid - 1 - lx, hgt - 1 - ly});
    const double bevel = edge < 5 ? 0.75 + 0.05 * edge : 1.0;
    const double tone = 120 + 40 * Unit(course, block, 24);
    const double v = (tone + 90 * mottle + 20 * (Unit(x, y, 40) - 0.5)) * bevel;
    return {v, v * 0.97, v * 0.9};
}

// Horizontal planks with grain, dark gaps and staggered ends.
Rgb Planks(int x, int y) {
    const int ph = 44, gap = 3;
    const int row = y / ph, ly = y % ph;
    int left = -static_cast<int>(300 * Unit(row, 0, 51)), piece = 0;
    while (true) {
        const int len = 220 + static_cast<int>(180 * Unit(row, piece, 52));
        if (x < left + len) break;
        left += len;
        ++piece;
    }
    const int lx = x - left;
    if (ly < gap || lx < gap) return {40, 26, 16};
    const double tint = 0.85 + 0.3 * Unit(row, piece, 53);
    const double warp = 9 * Fbm(x * 0.25, y, 16, 3, 54 + piece);
    const double grain = 0.5 + 0.5 * std::sin((ly + warp) * 1.3 + 7 * Unit(row, piece, 55));
    const double knot = Fbm(x, y, 40, 2, 56) > 0.72 ? 0.7 : 1.0;
    const double v = (0.75 + 0.25 * grain) * tint * knot;
    return {168 * v, 112 * v, 62 * v};
}

// Floor tiles in a checker of two glazes, light grout between.
Rgb Tiles(int x, int y) {
    const int side = 96, grout = 6;
    const int tx = x / side, ty = y / side, lx = x % side, ly = y % side;
    const double n = Fbm(x, y, 10, 3, 61) - 0.5;
    if (lx < grout || ly < grout) {
        const double g = 200 + 30 * n;
        return {g, g, g - 8};
    }
    const double shade = 0.9 + 0.2 * Unit(tx, ty, 62) + 0.1 * (lx + ly) / (2.0 * side);
    if ((tx + ty) % 2 == 0) return {(225 + 30 * n) * shade, (210 + 30 * n) * shade, (175 + 30 * n) * shade};
    return {(176 + 40 * n) * shade, (84 + 30 * n) * shade, (52 + 25 * n) * shade};
}

// A photo-like ground: several octaves of colour noise with a slant.
Rgb Ground(int x, int y) {
    const double a = Fbm(x + 0.3 * y, y, 64, 6, 71), b = Fbm(x, y, 14, 4, 72), c = Unit(x, y, 73) - 0.5;
    const double v = 60 + 120 * a + 50 * (b - 0.5) + 18 * c;
    return {v * 0.95 + 20 * b, v * 0.88 + 10 * a, v * 0.62};
}

struct Texture {
    const char* name;
    Rgb (*colour)(int, int);
};
const Texture kTextures[] = {
    {"bricks", Bricks}, {"stone", Stone}, {"planks", Planks}, {"tiles", Tiles}, {"ground", Ground},
};

// The texture cut at a window off its grid: (37, 61), or QUILT_OFFSET=X,Y.
TFastDIB Cut(const Texture& t, int side, int ox, int oy) {
    TFastDIB big = Render(side + ox, side + oy, t.colour);
    TFastDIB cut(side, side);
    big.PaintRectTo(cut, 0, 0, side, side, ox, oy);
    return cut;
}
TFastDIB Cut(const Texture& t, int side) {
    int ox = 37, oy = 61;
    if (const char* o = std::getenv("QUILT_OFFSET"); o && *o && std::sscanf(o, "%d,%d", &ox, &oy) == 2) {
        ox = std::max(0, ox);
        oy = std::max(0, oy);
    }
    return Cut(t, side, ox, oy);
}

// --- The figures -----------------------------------------------------------

double Grey(const TFastDIB& p, int x, int y) {
    const TPixel24 q = p.PixelAt(y, x);
    return (q.r + q.g + q.b) / 3.0;
}

// The gradient magnitude (forward differences) at (x, y); wrap when asked.
double Gradient(const TFastDIB& p, int x, int y) {
    const int w = p.Width(), h = p.Height();
    const double c = Grey(p, x, y);
    const double dx = Grey(p, (x + 1) % w, y) - c, dy = Grey(p, x, (y + 1) % h) - c;
    return std::sqrt(dx * dx + dy * dy);
}

// The mean gradient inside the picture (no pair across an edge).
double MeanGradient(const TFastDIB& p) {
    double sum = 0;
    for (int y = 0; y + 1 < p.Height(); ++y)
        for (int x = 0; x + 1 < p.Width(); ++x) sum += Gradient(p, x, y);
    return sum / ((p.Width() - 1.0) * (p.Height() - 1.0));
}

double BandRatio(const TFastDIB& p) {
    const int w = p.Width(), h = p.Height();
    TFastDIB s = p;
    WrapShift(s, w / 2, h / 2);  // the seams now lie before columns and rows w - w / 2, h - h / 2
    const int cx = w - w / 2, cy = h - h / 2, bx = w / 16, by = h / 16;
    double band = 0, rest = 0;
    long long nb = 0, nr = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The pairs across a seam line, and across the shifted picture's
            // own edges (the old centre), are left out.
            if (x == cx - 1 || y == cy - 1 || x == w - 1 || y == h - 1) continue;
            const bool near = (x >= cx - bx && x < cx + bx) || (y >= cy - by && y < cy + by);
            const double g = Gradient(s, x, y);
            if (near) band += g, ++nb;
            else rest += g, ++nr;
        }
    return (band / nb) / (rest / nr);
}

double CentreChange(const TFastDIB& before, const TFastDIB& after) {
    const int w = before.Width(), h = before.Height();
    double sum = 0;
    long long n = 0;
    for (int y = h / 4; y < h - h / 4; ++y)
        for (int x = w / 4; x < w - w / 4; ++x) {
            const TPixel24 a = before.PixelAt(y, x), b = after.PixelAt(y, x);
            sum += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
            n += 3;
        }
    return sum / n / 255.0;
}

// The seed Quilt Seamless takes: QUILT_SEED, 0 unless given.
std::uint32_t Seed() {
    const char* s = std::getenv("QUILT_SEED");
    return s && *s ? static_cast<std::uint32_t>(std::strtoul(s, nullptr, 10)) : 0;
}

// On the floor tiles: the share of the glazed pixels (not grout) that lie
// in a tile that is not whole: a patch of one glaze, joined across its
// sides (round the wrap when `wrapping`), that does not fill its bounding
// box (an L, a notch, two tiles merged), is wider or higher than a tile
// with its grout, or touches the other glaze with no grout between.  0 for
// the texture itself; every merged or cut-into tile adds its pixels.
double BrokenTiles(const TFastDIB& p, bool wrapping = true) {
    const int w = p.Width(), h = p.Height(), side = 96;
    // 0 grout, 1 cream, 2 red, by the glazes' hues.
    std::vector<int> kind(static_cast<std::size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const TPixel24 q = p.PixelAt(y, x);
            kind[static_cast<std::size_t>(y) * w + x] = q.r - q.g > 50 ? 2 : q.g - q.b > 20 ? 1 : 0;
        }
    std::vector<char> seen(kind.size(), 0);
    long long glazed = 0, broken = 0;
    std::vector<std::array<int, 4>> stack;  // x, y, and the place unwrapped
    for (int y0 = 0; y0 < h; ++y0)
        for (int x0 = 0; x0 < w; ++x0) {
            const std::size_t i0 = static_cast<std::size_t>(y0) * w + x0;
            if (kind[i0] == 0 || seen[i0]) continue;
            const int k = kind[i0];
            long long area = 0;
            int minX = x0, maxX = x0, minY = y0, maxY = y0;
            bool wrapsRound = false, touches = false;
            stack.push_back({x0, y0, x0, y0});
            seen[i0] = 1;
            while (!stack.empty()) {
                const auto [x, y, ux, uy] = stack.back();
                stack.pop_back();
                ++area;
                minX = std::min(minX, ux), maxX = std::max(maxX, ux), minY = std::min(minY, uy), maxY = std::max(maxY, uy);
                const int dx[] = {1, -1, 0, 0}, dy[] = {0, 0, 1, -1};
                for (int d = 0; d < 4; ++d) {
                    int nx = x + dx[d], ny = y + dy[d];
                    if (!wrapping && (nx < 0 || ny < 0 || nx >= w || ny >= h)) continue;
                    nx = (nx + w) % w, ny = (ny + h) % h;
                    const std::size_t j = static_cast<std::size_t>(ny) * w + nx;
                    if (kind[j] == 3 - k) touches = true;
                    if (kind[j] != k || seen[j]) continue;
                    seen[j] = 1;
                    stack.push_back({nx, ny, ux + dx[d], uy + dy[d]});
                }
            }
            const long long boxW = maxX - minX + 1, boxH = maxY - minY + 1;
            wrapsRound = boxW >= w || boxH >= h;
            glazed += area;
            if (touches || wrapsRound || boxW > side || boxH > side || area < 0.9 * boxW * boxH) broken += area;
        }
    return glazed ? static_cast<double>(broken) / glazed : 0;
}

struct Method {
    const char* name;
    std::function<void(TFastDIB&)> run;
};
const std::vector<Method>& Methods() {
    static const std::vector<Method> methods = {
        {"none", [](TFastDIB&) {}},
        {"make-seamless", [](TFastDIB& p) { MakeSeamless(p); }},
        {"edge-merge-8", [](TFastDIB& p) { EdgeMerge(p, 8); }},
        {"seamless-edge", [](TFastDIB& p) { SeamlessEdge(p, p.Width() / 8); }},
        {"quilt-seamless", [](TFastDIB& p) { QuiltSeamless(p, DefaultQuiltBand(p.Width(), p.Height()), Seed()); }},
    };
    return methods;
}

QImage TwoByTwo(const TFastDIB& tile) {
    TFastDIB twice(2 * tile.Width(), 2 * tile.Height());
    tile.TileTo(twice, 0, 0, twice.Width(), twice.Height());
    return SurfaceToImage(twice);
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

void QualityReport() {
    constexpr int kSide = 512, kCell = 400, kGap = 8, kLabel = 24, kCrop = 192;
    const int methods = static_cast<int>(Methods().size());
    const int textures = static_cast<int>(std::size(kTextures));
    // The last column: Synthesize's 1024 x 1024 tile from the cut, 2 x 2.
    QImage sheet(kGap + (methods + 1) * (kCell + kGap), kLabel + textures * (kCell + kGap), QImage::Format_RGB888);
    QImage seams(kGap + methods * (kCrop + kGap), kLabel + textures * (kCrop + kGap), QImage::Format_RGB888);
    sheet.fill(Qt::white);
    seams.fill(Qt::white);
    QPainter paint(&sheet), paintSeams(&seams);
    paint.drawText(kGap + methods * (kCell + kGap), 16, "synthesize 1024 from the 512 cut");
    std::vector<double> synthSeam;
    for (int m = 0; m < methods; ++m) {
        paint.drawText(kGap + m * (kCell + kGap), 16, Methods()[m].name);
        paintSeams.drawText(kGap + m * (kCrop + kGap), 16, Methods()[m].name);
    }
    std::vector<std::vector<double>> seam(methods), band(methods), detail(methods), centre(methods);
    std::printf("%-8s %-15s %7s %7s %7s %7s\n", "texture", "method", "seam", "band", "detail", "centre");
    for (int t = 0; t < textures; ++t) {
        const TFastDIB cut = Cut(kTextures[t], kSide);
        const double cutGradient = MeanGradient(cut);
        for (int m = 0; m < methods; ++m) {
            TFastDIB result = cut;
            Methods()[m].run(result);
            const double s = MeasureSeam(result).total, b = BandRatio(result), d = MeanGradient(result) / cutGradient,
                         c = CentreChange(cut, result);
            seam[m].push_back(s);
            band[m].push_back(b);
            detail[m].push_back(d);
            centre[m].push_back(c);
            std::printf("%-8s %-15s %7.3f %7.3f %7.3f %7.4f", kTextures[t].name, Methods()[m].name, s, b, d, c);
            if (kTextures[t].colour == Tiles)
                std::printf("  broken tiles %.3f (inside the cut %.3f)", BrokenTiles(result), BrokenTiles(cut, false));
            std::printf("\n");
            if (std::getenv("QUILT_SEAM_PARTS"))
                std::printf("         left-right %.3f top-bottom %.3f\n", MeasureSeam(result).leftRight,
                            MeasureSeam(result).topBottom);
            const QImage tiled = TwoByTwo(result);
            paint.drawImage(QRect(kGap + m * (kCell + kGap), kLabel + t * (kCell + kGap), kCell, kCell),
                            tiled.scaled(kCell, kCell, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
            // Where the four copies meet, at 1:1.
            paintSeams.drawImage(kGap + m * (kCrop + kGap), kLabel + t * (kCrop + kGap),
                                 tiled.copy(kSide - kCrop / 2, kSide - kCrop / 2, kCrop, kCrop));
        }
        const TFastDIB synth = SynthesizeTexture(cut, 2 * kSide, 2 * kSide, 0);
        synthSeam.push_back(MeasureSeam(synth).total);
        std::printf("%-8s %-15s %7.3f %7.3f %7.3f", kTextures[t].name, "synthesize", synthSeam.back(),
                    BandRatio(synth), MeanGradient(synth) / cutGradient);
        if (kTextures[t].colour == Tiles) std::printf("          broken tiles %.3f", BrokenTiles(synth));
        std::printf("\n");
        if (std::getenv("QUILT_SEAM_PARTS"))
            std::printf("         left-right %.3f top-bottom %.3f\n", MeasureSeam(synth).leftRight,
                        MeasureSeam(synth).topBottom);
        paint.drawImage(QRect(kGap + methods * (kCell + kGap), kLabel + t * (kCell + kGap), kCell, kCell),
                        TwoByTwo(synth).scaled(kCell, kCell, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    }
    std::printf("%-8s %-15s %7s %7s %7s %7s\n", "median", "", "seam", "band", "detail", "centre");
    for (int m = 0; m < methods; ++m)
        std::printf("%-8s %-15s %7.3f %7.3f %7.3f %7.4f\n", "median", Methods()[m].name, Median(seam[m]),
                    Median(band[m]), Median(detail[m]), Median(centre[m]));
    std::printf("%-8s %-15s %7.3f   (wanted <= 1.05; the 1024 x 1024 tile from the 512 cut)\n", "median", "synthesize",
                Median(synthSeam));
    paint.end();
    paintSeams.end();
    const char* env = std::getenv("QUILT_SHEET");
    const std::string path = env && *env ? env : "quilt_sheet.png";
    std::string seamsPath = path;
    const auto dot = seamsPath.rfind(".png");
    seamsPath = (dot == std::string::npos ? seamsPath : seamsPath.substr(0, dot)) + "_seams.png";
    const bool ok = sheet.save(QString::fromStdString(path)) && seams.save(QString::fromStdString(seamsPath));
    std::printf("sheet: %s, crossings: %s%s\n", path.c_str(), seamsPath.c_str(), ok ? "" : " (NOT WRITTEN)");
    std::fflush(stdout);
}

// The floor tiles cut at six windows, each made seamless by Quilt Seamless:
// the share of broken tiles in each (QUILT_TILE_SCAN=1).
void TileScan() {
    const std::pair<int, int> windows[] = {{37, 61}, {10, 50}, {70, 20}, {5, 83}, {50, 50}, {0, 0}};
    const Texture& tiles = kTextures[3];
    std::printf("floor tiles, Quilt Seamless, broken tiles by window:");
    double sum = 0;
    for (const auto& [ox, oy] : windows) {
        TFastDIB result = Cut(tiles, 512, ox, oy);
        QuiltSeamless(result, DefaultQuiltBand(512, 512), Seed());
        const double broken = BrokenTiles(result);
        sum += broken;
        std::printf(" (%d,%d) %.3f", ox, oy, broken);
    }
    std::printf("; mean %.3f\n", sum / std::size(windows));
    std::fflush(stdout);
}

// --- The timings -----------------------------------------------------------

void QuiltSeamlessSize(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    const TFastDIB source = Cut(kTextures[0], side);
    TFastDIB work = source;
    for (auto _ : state) {
        state.PauseTiming();
        CopySurface(source, work);
        state.ResumeTiming();
        QuiltSeamless(work, DefaultQuiltBand(side, side), 0);
        benchmark::DoNotOptimize(work.Bits());
    }
    state.counters["Mpixel/s"] =
        benchmark::Counter(static_cast<double>(side) * side * state.iterations() / 1e6, benchmark::Counter::kIsRate);
}
BENCHMARK(QuiltSeamlessSize)->Arg(512)->Arg(1024)->Arg(2048)->Unit(benchmark::kMillisecond)->UseRealTime();

void SynthesizeFrom512(benchmark::State& state) {
    const int out = static_cast<int>(state.range(0));
    const TFastDIB sample = Cut(kTextures[0], 512);
    for (auto _ : state) {
        TFastDIB result = SynthesizeTexture(sample, out, out, 0);
        benchmark::DoNotOptimize(result.Bits());
    }
    state.counters["Mpixel/s"] =
        benchmark::Counter(static_cast<double>(out) * out * state.iterations() / 1e6, benchmark::Counter::kIsRate);
}
BENCHMARK(SynthesizeFrom512)->Arg(1024)->Arg(2048)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // The sheet's labels need fonts, which need an application.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QualityReport();
    if (std::getenv("QUILT_TILE_SCAN")) TileScan();
    if (std::getenv("QUILT_QUALITY_ONLY")) return 0;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
