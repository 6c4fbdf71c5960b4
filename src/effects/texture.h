#pragma once
// Grey-level maps: Map Texture multiplies the picture by a grey texture,
// Plasma Cloud draws a seamless plasma field, Marble folds the picture by
// two such fields.

#include <array>
#include <cstdint>
#include <vector>

#include "core/fast_dib.h"
#include "core/random.h"

// A plasma field: grey levels 1 .. 255 indexed [x][y]; 0 means "not yet
// computed" while the field is built.  Every value the builder stores is
// within 0 .. 255, so a byte holds it (a quarter of the memory traffic).
class PlasmaField {
public:
    // Gives the field the size and sets every entry to 0; false (the field
    // empty) when the memory cannot be had or the size is negative.
    bool Resize(int width, int height);
    int Width() const { return width_; }
    int Height() const { return height_; }
    std::uint8_t& At(int x, int y) { return values_[Index(x, y)]; }
    std::uint8_t At(int x, int y) const { return values_[Index(x, y)]; }

private:
    std::size_t Index(int x, int y) const {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x);
    }
    std::vector<std::uint8_t> values_;
    int width_ = 0;
    int height_ = 0;
};

// Fills the field by midpoint subdivision of its four quarters, after
// reseeding `random` from its clock.  The draws (two per new edge point,
// a magnitude below `roughness` halved per level and a sign) follow the
// fixed order of the quarters: top left, top right, bottom right, bottom
// left, each sharing its edges with those done before, so the field tiles.
// The far edges are column W - 1 and row H - 1 (for odd sizes too, so no
// column or row stays uncomputed).  A roughness below 0 acts as 0: no
// displacement, the draws still made.  False (field empty) when the memory
// cannot be had.
bool BuildPlasma(PlasmaField& field, int roughness, int width, int height, TRandom& random);

// Every pixel becomes the grey of its field entry (sizes must agree).
void PaintPlasma(TFastDIB& work, const PlasmaField& field);
// BuildPlasma at the picture's size, then PaintPlasma.
bool PlasmaCloud(TFastDIB& work, int roughness, TRandom& random);

// S[i] = sin(i / t) * s and C[i] = cos(i / t) * s, i / t and the sine in
// extended precision, stored as float.  t must not be 0.
struct MarbleTables {
    std::array<float, 256> S{};
    std::array<float, 256> C{};
};
MarbleTables BuildMarbleTables(int turbulence, float scale);
// work (x, y) := source (kx, ky) with kx = |Round((x - W div 2 - 1) *
// S[P[x][y]])| - 1 and ky likewise with C[Q[x][y]], each kept within the
// picture; the products in extended precision, halves to even.  `source` is
// an unchanged copy of the picture, fields and surfaces of one size.
void MarbleFold(TFastDIB& work, const TFastDIB& source, const PlasmaField& p, const PlasmaField& q,
                const MarbleTables& tables);
// The whole Marble: source := copy of work, two plasma fields P then Q
// (each reseeded from the clock), then the fold.  False (work unchanged)
// when the memory cannot be had or the turbulence is 0.
bool Marble(TFastDIB& work, TFastDIB& source, int graininess, int turbulence, float scale, TRandom& random);

// T[i] = sin(i / 255) * f, in extended precision, stored as float.
std::array<float, 256> MapTextureTable(float factor);
// Each channel v := Round(v * T[t]) (t the same channel of the texture
// pixel at the same place), then 255 above 254 and 0 at 0 or below.  The
// texture has the picture's size.
void MapTextureWith(TFastDIB& work, const TFastDIB& texture, const std::array<float, 256>& table);
