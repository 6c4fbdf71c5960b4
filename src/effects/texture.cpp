/*
 * Generates plasma clouds by random midpoint displacement and uses them, or another picture, to
 * alter the working picture. BuildPlasma seeds a byte field and fills it quarter by quarter;
 * PlasmaCloud paints one field as grey, while Marble uses two to choose which source pixel each
 * output pixel copies. In a field under construction 0 means "not set yet", which lets
 * neighbouring boxes share their edge points. MapTextureWith stands apart: it scales each byte by
 * a factor looked up from the texture byte at the same place.
 */
#include "effects/texture.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "core/row_progress.h"
#include "core/pixel_math.h"

namespace {

// The state of one field while it is built: the roughness and the depth of
// the current quarter's recursion.
class PlasmaBuilder {
public:
    // Keeps references, so the field and the generator must outlive the builder. A negative
    // roughness counts as 0.
    PlasmaBuilder(PlasmaField& field, int roughness, TRandom& random)
        : f_(field), roughness_(std::max(roughness, 0)), random_(random) {}

    void ResetDepth() { depth_ = 0; }

    // Sets the midpoints of the four sides, then the centre, then splits into four boxes until
    // both sides are shorter than 2. The order of the calls fixes the order of the random draws,
    // so changing it changes the pattern.
    void Subdivide(int x1, int y1, int x2, int y2) {
        if (x2 - x1 < 2 && y2 - y1 < 2) return;
        ++depth_;
        const int xm = (x1 + x2) >> 1, ym = (y1 + y2) >> 1;
        std::int32_t sum = EdgePoint(x1, y1, xm, y1, x2, y1);
        sum += EdgePoint(x2, y1, x2, ym, x2, y2);
        sum += EdgePoint(x1, y2, xm, y2, x2, y2);
        sum += EdgePoint(x1, y1, x1, ym, x1, y2);
        // The rounded mean of the four side points, with no random part: 10, 20, 30 and 42 give
        // (102 + 2) >> 2 = 26. Each side point is at least 1, so the centre cannot come out as 0.
        if (f_.At(xm, ym) == 0) f_.At(xm, ym) = static_cast<std::uint8_t>((sum + 2) >> 2);
        Subdivide(x1, y1, xm, ym);
        Subdivide(xm, y1, x2, ym);
        Subdivide(xm, ym, x2, y2);
        Subdivide(x1, ym, xm, y2);
        --depth_;
    }

private:
    // A point already set by a neighbouring box or copied from the opposite edge is reused, so
    // adjoining boxes meet without a break.
    std::int32_t EdgePoint(int xa, int ya, int xm, int ym, int xb, int yb) {
        const std::int32_t v = f_.At(xm, ym);
        return v != 0 ? v : DisplacedMidpoint(xa, ya, xm, ym, xb, yb);
    }

    std::int32_t DisplacedMidpoint(int xa, int ya, int xm, int ym, int xb, int yb) {
        // The magnitude first, then the sign: two draws in this order.
        const auto magnitude = static_cast<std::uint32_t>(random_.Below(roughness_));
        // Each level halves the displacement: 40 becomes 20 at depth 1 and 10 at depth 2. Shifting
        // a 32-bit value by 32 or more is undefined, hence the limit.
        std::int64_t r = depth_ < 32 ? (magnitude >> depth_) : 0;
        if (random_.Below(2) == 0) r = -r;
        // Ends of 100 and 103 average to 102 with rounding up; a displacement of -10 then gives
        // 92.
        const std::int64_t v = r + ((static_cast<std::int64_t>(f_.At(xa, ya)) + f_.At(xb, yb) + 1) >> 1);
        // The lower limit is 1 because a stored 0 would read as unset and be drawn again.
        const auto clamped = static_cast<std::int32_t>(std::clamp<std::int64_t>(v, 1, 255));
        f_.At(xm, ym) = static_cast<std::uint8_t>(clamped);
        return clamped;
    }

    PlasmaField& f_;
    std::int32_t roughness_;
    TRandom& random_;
    int depth_ = 0;
};

// |Round(product)| - 1 kept within 0 .. n - 1 (NaN gives 0).  The product
// of a coordinate difference (at most 2^29 in size) and a float is exact in
// double, so double gives the extended-precision result.
int FoldIndex(double product, int n) {
    // For n = 100 a product of -3.4 gives 3 - 1 = 2, and 500 gives 99. Both limits are tested
    // before the cast, so a huge or infinite value never reaches the conversion to int.
    const double a = std::fabs(std::nearbyint(product)) - 1;
    if (!(a > 0)) return 0;
    if (a >= n - 1) return n - 1;
    return static_cast<int>(a);
}

}  // namespace

// Fills the field with 0, the unset mark that Subdivide relies on. Negative sizes leave the field
// as it was; running out of memory leaves it empty.
bool PlasmaField::Resize(int width, int height) {
    if (width < 0 || height < 0) return false;
    try {
        values_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    } catch (const std::bad_alloc&) {
        values_ = {};
        width_ = height_ = 0;
        return false;
    }
    width_ = width;
    height_ = height;
    return true;
}

bool BuildPlasma(PlasmaField& field, int roughness, int width, int height, TRandom& random) {
    random.Randomize();
    if (!field.Resize(width, height)) return false;
    if (width == 0 || height == 0) return true;
    const int hw = width / 2, hh = height / 2;
    // The far edges: 2 hw - 1 and 2 hh - 1 for even sizes, and for odd
    // sizes the last column and row, which would otherwise stay 0.
    const int right = width - 1, bottom = height - 1;
    // The four seeds are the corners of the first quarter; the other quarters get theirs from
    // finished edges and the copies below.
    field.At(0, 0) = static_cast<std::uint8_t>(random.Below(255));
    field.At(hw, 0) = static_cast<std::uint8_t>(random.Below(255));
    field.At(0, hh) = static_cast<std::uint8_t>(random.Below(255));
    field.At(hw, hh) = static_cast<std::uint8_t>(random.Below(255));

    PlasmaBuilder builder(field, roughness, random);
    builder.ResetDepth();
    builder.Subdivide(0, 0, hw, hh);
    // Copies the finished left edge to the right, so the second quarter grows toward values that
    // match when the field wraps round.
    for (int y = 0; y <= hh; ++y) field.At(right, y) = field.At(0, y);
    builder.ResetDepth();
    builder.Subdivide(hw, 0, right, hh);
    // The top row is complete only after two quarters. Its whole width is copied because both
    // lower quarters end on the bottom row.
    for (int x = 0; x <= right; ++x) field.At(x, bottom) = field.At(x, 0);
    builder.ResetDepth();
    builder.Subdivide(hw, hh, right, bottom);
    // The lower right edge is known only after the third quarter. With this copy all four sides of
    // the last quarter are given before it is filled.
    for (int y = hh; y <= bottom; ++y) field.At(0, y) = field.At(right, y);
    builder.ResetDepth();
    builder.Subdivide(0, hh, hw, bottom);
    return true;
}

void PaintPlasma(TFastDIB& work, const PlasmaField& field) {
    // Only the area that both cover is painted.
    const int W = std::min(work.Width(), field.Width()), H = std::min(work.Height(), field.Height());
    ParallelRows(H, [&](int y) {
        TPixel24* out = work.PixelRow(y);
        for (int x = 0; x < W; ++x) {
            const std::uint8_t v = field.At(x, y);
            out[x] = TPixel24{v, v, v};
        }
    });
}

bool PlasmaCloud(TFastDIB& work, int roughness, TRandom& random) {
    PlasmaField field;
    if (!BuildPlasma(field, roughness, work.Width(), work.Height(), random)) return false;
    PaintPlasma(work, field);
    return true;
}

// Turns a field value into a wave: with turbulence 25 and scale 2, entry 50 is the angle 2
// radians, giving S = 1.82 and C = -0.83. A larger turbulence means fewer waves. It must not be 0,
// which Marble refuses beforehand.
MarbleTables BuildMarbleTables(int turbulence, float scale) {
    MarbleTables t;
    const long double divisor = turbulence;
    for (int i = 0; i < 256; ++i) {
        const long double a = i / divisor;
        t.S[static_cast<std::size_t>(i)] = static_cast<float>(std::sin(a) * scale);
        t.C[static_cast<std::size_t>(i)] = static_cast<float>(std::cos(a) * scale);
    }
    return t;
}

void MarbleFold(TFastDIB& work, const TFastDIB& source, const PlasmaField& p, const PlasmaField& q,
                const MarbleTables& tables) {
    const int W = work.Width(), H = work.Height();
    if (source.Width() != W || source.Height() != H || p.Width() != W || p.Height() != H || q.Width() != W ||
        q.Height() != H || &work == &source)
        return;
    // Every output pixel reads only the unchanged copy, so rows may run in
    // any order.
    const double cx = W / 2 + 1, cy = H / 2 + 1;
    ParallelRows(H, [&](int y) {
        TPixel24* out = work.PixelRow(y);
        const double dy = y - cy;
        for (int x = 0; x < W; ++x) {
            const std::uint8_t pv = p.At(x, y), qv = q.At(x, y);
            // Distances on either side of the centre fold onto the same column: for W = 100, cx is
            // 51, and with a factor of 1.5 both x = 61 and x = 41 give 15 - 1 = 14.
            const int kx = FoldIndex((x - cx) * static_cast<double>(tables.S[pv]), W);
            const int ky = FoldIndex(dy * static_cast<double>(tables.C[qv]), H);
            out[x] = source.PixelAt(ky, kx);
        }
    });
}

bool Marble(TFastDIB& work, TFastDIB& source, int graininess, int turbulence, float scale, TRandom& random) {
    if (turbulence == 0 || &work == &source) return false;
    const int W = work.Width(), H = work.Height();
    PlasmaField p, q;
    // Sizing both fields first means a shortage shows before source is overwritten. The later
    // builds refill storage of the same size.
    if (!p.Resize(W, H) || !q.Resize(W, H)) return false;
    CopySurface(work, source);
    // A copy that did not reach full size is caught here, while work is still unchanged.
    if (source.Width() != W || source.Height() != H) return false;
    const MarbleTables tables = BuildMarbleTables(turbulence, scale);
    BuildPlasma(p, graininess, W, H, random);
    BuildPlasma(q, graininess, W, H, random);
    MarbleFold(work, source, p, q, tables);
    return true;
}

// The angle runs from 0 to 1 radian, so the factors rise from 0 to about 0.84 x factor.
std::array<float, 256> MapTextureTable(float factor) {
    std::array<float, 256> t{};
    for (int i = 0; i < 256; ++i) t[static_cast<std::size_t>(i)] = static_cast<float>(std::sin(i / 255.0L) * factor);
    return t;
}

void MapTextureWith(TFastDIB& work, const TFastDIB& texture, const std::array<float, 256>& table) {
    const int W = work.Width(), H = work.Height();
    if (texture.Width() != W || texture.Height() != H) return;
    // Every result is one of 256 x 256: worked out once per run.  A byte
    // times a float is exact in double, so double rounds as extended would.
    std::vector<std::uint8_t> result(256 * 256);
    for (int t = 0; t < 256; ++t)
        for (int v = 0; v < 256; ++v) {
            // With factor 1, a texture byte of 255 turns 200 into 168. Results above 254 become
            // 255, and those of 0 or below, as from a negative factor, become 0.
            const std::int64_t r = RoundHalfEven(static_cast<double>(v) * table[static_cast<std::size_t>(t)]);
            result[static_cast<std::size_t>(t * 256 + v)] = static_cast<std::uint8_t>(r > 254 ? 255 : (r <= 0 ? 0 : r));
        }
    // Each byte depends on itself and the texture only: rows are independent.
    ParallelRows(H, [&](int y) {
        std::uint8_t* out = work.Row(y);
        const std::uint8_t* tex = texture.Row(y);
        // Stops at 3 x W bytes, which leaves the row padding alone; each channel is scaled by the
        // texture's own channel.
        for (int i = 0; i < 3 * W; ++i) out[i] = result[static_cast<std::size_t>(tex[i]) * 256 + out[i]];
    });
}
