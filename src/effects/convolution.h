#pragma once
// The 3 x 3 convolution engine, the twelve fixed kernels, Classic Emboss and
// the custom filter's model.  Pixels beyond an edge come from the opposite
// edge, so a seamless tile stays seamless; the four corner neighbours of the
// picture's corners repeat the picture's own nearest corner instead.

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "document/settings.h"
#include "core/fast_dib.h"

struct Kernel3x3 {
    std::array<std::int32_t, 9> weights;  // row-major: above, own row, below
    std::uint16_t divisor;
};

// Applies the kernel in place.  Returns false and leaves the picture as it
// was when the divisor is 0.  Bands of rows run in parallel; every result
// reads only the unfiltered picture (band edges are saved before any band is
// written), so the output is the same as a serial pass.
bool Convolve3x3(TFastDIB& image, const Kernel3x3& kernel);

// Every output pixel is clamp(C(x + 2, y + 2) + amount / 2 - C(x, y)), with
// the coordinates wrapped; `scratch` receives the unchanged copy C.
void ClassicEmboss(TFastDIB& image, TFastDIB& scratch, std::int32_t amount);

// The custom filter dialog's ten field texts and their rules.
class FilterModel {
public:
    static constexpr std::array<const char*, 10> kDefaults = kFilterDefaults;
    static constexpr std::array<const char*, 10> kKeys = kFilterKeys;
    FilterModel();

    // Texts of e1..e9 (0..8) and eDiv (9), as typed.
    std::array<std::string, 10> texts;

    // Converts the texts.  On failure returns nullopt with `error` set: a
    // field that is not an integer, or a divisor whose low 16 bits are 0.
    std::optional<Kernel3x3> ToKernel(std::string* error) const;
};
