#pragma once
// GIF through giflib: reading the first frame, and writing GIF89a from an
// 8-bit picture with an optional graphic control extension.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/fast_dib.h"
#include "io/jpeg_codec.h"

// Saving reduces the picture to this many colours.
inline constexpr int kGifColours = 236;

// Decodes the first frame into a 24-bit surface of the GIF's screen size.
// When any frame has a transparent colour, the surface is first filled with
// it, so transparent pixels come out in that colour.  Sizes are checked
// before pixel memory is taken.  False with `error` set; `picture` is then
// unchanged.
bool DecodeGif(const std::uint8_t* data, std::size_t size, TFastDIB& picture, std::string* error);

// Drops entries no pixel uses, merges duplicate colours and orders the rest
// by how many pixels use them, most used first (ties keep table order); the
// pixels are renumbered to match.
void OptimiseColourTable(PalettePicture& picture);

// The colour reduction of GIF saving: the picture encoded as JPEG at quality
// 100 in memory, decoded again through libjpeg's quantiser to kGifColours
// colours, then the colour table optimised.
bool ReduceForGif(const TFastDIB& picture, PalettePicture& reduced, std::string* error);

enum class GifTransparency {
    NoExtension,  // no graphic control extension at all
    Opaque,       // an extension with the transparent flag cleared
    Transparent,  // an extension naming the transparent index
};

// Writes a one-frame GIF89a; the colour table is padded to a power of two.
bool EncodeGif(const PalettePicture& picture, GifTransparency transparency, int transparentIndex,
               std::vector<std::uint8_t>& out, std::string* error);
