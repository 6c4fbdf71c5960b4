#include "io/gif_codec.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <optional>

#include <gif_lib.h>

#include "core/picture_limits.h"
#include "io/file_errors.h"

namespace {

std::string GifError(int code) {
    // giflib gives null for a code it does not know.
    const char* text = GifErrorString(code);
    return text ? text : "unknown error";
}

// `pos` never passes `size`, which keeps the subtraction in ReadMemory from wrapping round.
struct MemoryReader {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t pos;
};

// At the end of the data it returns fewer bytes than wanted, which giflib takes as a read error;
// that is how a cut-short file is noticed.
int ReadMemory(GifFileType* gif, GifByteType* buffer, int wanted) {
    auto* r = static_cast<MemoryReader*>(gif->UserData);
    const std::size_t n = std::min<std::size_t>(std::size_t(wanted), r->size - r->pos);
    std::memcpy(buffer, r->data + r->pos, n);
    r->pos += n;
    return int(n);
}

// giflib compares the returned count with the length it asked for, so the full length reports
// success.
int WriteMemory(GifFileType* gif, const GifByteType* buffer, int length) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(gif->UserData);
    out->insert(out->end(), buffer, buffer + length);
    return length;
}

struct CloseReader {
    void operator()(GifFileType* gif) const {
        // A close error is dropped, since by then the decoding has already succeeded or failed on
        // its own terms.
        int ignored = 0;
        DGifCloseFile(gif, &ignored);
    }
};

// The transparent index of a graphic control extension, or -1.
int TransparentIndexOf(const GifByteType* ext) {
    // giflib puts the sub-block's length in byte 0, so the data start at byte 1: the flags, two
    // delay bytes, then the index. Bit 0 of the flags says whether the index counts.
    if (!ext || ext[0] < 4) return -1;
    return (ext[1] & 1) ? ext[4] : -1;
}

// Reads the rest of the extension's sub-blocks.
bool SkipExtension(GifFileType* gif, GifByteType* ext) {
    // giflib sets the pointer to null at the block terminator, which ends the loop.
    while (ext)
        if (DGifGetExtensionNext(gif, &ext) == GIF_ERROR) return false;
    return true;
}

// Steps over the compressed blocks without unpacking them. The data must be consumed before giflib
// can read the next record.
bool SkipImageData(GifFileType* gif) {
    int codeSize = 0;
    GifByteType* block = nullptr;
    if (DGifGetCode(gif, &codeSize, &block) == GIF_ERROR) return false;
    while (block)
        if (DGifGetCodeNext(gif, &block) == GIF_ERROR) return false;
    return true;
}

// A frame's own colour map takes precedence over the screen's; the result is null when the file
// has neither.
const ColorMapObject* MapOf(const GifFileType* gif) {
    return gif->Image.ColorMap ? gif->Image.ColorMap : gif->SColorMap;
}

TPixel24 MapColour(const ColorMapObject* map, int index) {
    // A missing map or an index past its end gives black instead of an error.
    if (!map || index < 0 || index >= map->ColorCount) return MakePixel(0, 0, 0);
    const GifColorType c = map->Colors[index];
    return MakePixel(c.Red, c.Green, c.Blue);
}

// The first frame: its place, its transparent index (-1 for none), its
// pixels as indices and its colours.
struct Frame {
    int width = 0, height = 0, left = 0, top = 0;
    int transparent = -1;
    std::vector<GifByteType> indices;
    std::vector<TPixel24> colours;
    TPixel24 ColourOf(int index) const {
        return index < int(colours.size()) ? colours[std::size_t(index)] : MakePixel(0, 0, 0);
    }
};

const char* const kDamaged = "The GIF picture is damaged or cut short (";

// The frame's rows, in the interlaced order when the frame is interlaced.
bool ReadFrameRows(GifFileType* gif, Frame& frame, std::string* error) {
    static constexpr std::array<int, 4> kStart{0, 4, 2, 1}, kStep{8, 8, 4, 2};
    const bool interlaced = gif->Image.Interlace;
    const int passes = interlaced ? 4 : 1;
    for (int pass = 0; pass < passes; ++pass) {
        const int start = interlaced ? kStart[std::size_t(pass)] : 0;
        const int step = interlaced ? kStep[std::size_t(pass)] : 1;
        for (int y = start; y < frame.height; y += step)
            if (DGifGetLine(gif, frame.indices.data() + std::size_t(y) * std::size_t(frame.width), frame.width) ==
                GIF_ERROR)
                return FailWith(error, kDamaged + GifError(gif->Error) + ").");
    }
    return true;
}

// The records up to and including the first frame.
bool ReadFirstFrame(GifFileType* gif, Frame& frame, std::string* error) {
    int pendingTransparent = -1;
    for (;;) {
        GifRecordType type = UNDEFINED_RECORD_TYPE;
        if (DGifGetRecordType(gif, &type) == GIF_ERROR) return FailWith(error, kDamaged + GifError(gif->Error) + ").");
        if (type == TERMINATE_RECORD_TYPE) return FailWith(error, "The GIF file holds no picture.");
        if (type == EXTENSION_RECORD_TYPE) {
            int extCode = 0;
            GifByteType* ext = nullptr;
            if (DGifGetExtension(gif, &extCode, &ext) == GIF_ERROR)
                return FailWith(error, kDamaged + GifError(gif->Error) + ").");
            if (extCode == GRAPHICS_EXT_FUNC_CODE) pendingTransparent = TransparentIndexOf(ext);
            if (!SkipExtension(gif, ext)) return FailWith(error, kDamaged + GifError(gif->Error) + ").");
            continue;
        }
        if (type != IMAGE_DESC_RECORD_TYPE) return FailWith(error, std::string(kDamaged) + "unknown record).");
        if (DGifGetImageDesc(gif) == GIF_ERROR) return FailWith(error, kDamaged + GifError(gif->Error) + ").");
        const GifImageDesc& d = gif->Image;
        const std::string tooLarge = CheckPictureSize(d.Width, d.Height);
        if (!tooLarge.empty()) return FailWith(error, tooLarge);
        frame.width = d.Width, frame.height = d.Height, frame.left = d.Left, frame.top = d.Top;
        frame.transparent = pendingTransparent;
        const ColorMapObject* map = MapOf(gif);
        frame.indices.assign(std::size_t(frame.width) * std::size_t(frame.height), 0);
        if (!ReadFrameRows(gif, frame, error)) return false;
        // The frame's colour map may be freed by the next image descriptor,
        // so take the colours now.
        if (map)
            for (int i = 0; i < map->ColorCount; ++i) frame.colours.push_back(MapColour(map, i));
        return true;
    }
}

// The colour of a later frame's transparent index, where the first frame has
// none: it decides the fill too.  The picture shown is complete already, so
// damage past the first frame ends the search.
std::optional<TPixel24> LaterFrameFill(GifFileType* gif) {
    int pendingTransparent = -1;
    for (;;) {
        GifRecordType type = UNDEFINED_RECORD_TYPE;
        if (DGifGetRecordType(gif, &type) == GIF_ERROR || type == TERMINATE_RECORD_TYPE) return std::nullopt;
        if (type == EXTENSION_RECORD_TYPE) {
            int extCode = 0;
            GifByteType* ext = nullptr;
            if (DGifGetExtension(gif, &extCode, &ext) == GIF_ERROR) return std::nullopt;
            if (extCode == GRAPHICS_EXT_FUNC_CODE) pendingTransparent = TransparentIndexOf(ext);
            if (!SkipExtension(gif, ext)) return std::nullopt;
        } else if (type == IMAGE_DESC_RECORD_TYPE) {
            if (DGifGetImageDesc(gif) == GIF_ERROR) return std::nullopt;
            if (pendingTransparent >= 0) return MapColour(MapOf(gif), pendingTransparent);
            if (!SkipImageData(gif)) return std::nullopt;
        } else {
            return std::nullopt;
        }
    }
}

// The frame's opaque pixels where they fall on the screen.
void PaintFrame(const Frame& frame, TFastDIB& decoded) {
    const int width = decoded.Width(), height = decoded.Height();
    const int x0 = std::max(0, frame.left), x1 = std::min(width, frame.left + frame.width);
    const int y0 = std::max(0, frame.top), y1 = std::min(height, frame.top + frame.height);
    for (int y = y0; y < y1; ++y) {
        const GifByteType* src = frame.indices.data() + std::size_t(y - frame.top) * std::size_t(frame.width);
        TPixel24* out = decoded.PixelRow(y);
        for (int x = x0; x < x1; ++x) {
            const int index = src[x - frame.left];
            if (index != frame.transparent) out[x] = frame.ColourOf(index);
        }
    }
}

}  // namespace

bool DecodeGif(const std::uint8_t* data, std::size_t size, TFastDIB& picture, std::string* error) {
    MemoryReader reader{data, size, 0};
    int code = 0;
    std::unique_ptr<GifFileType, CloseReader> gif(DGifOpen(&reader, ReadMemory, &code));
    if (!gif) return FailWith(error, "This is not a readable GIF picture (" + GifError(code) + ").");
    Frame frame;
    if (!ReadFirstFrame(gif.get(), frame, error)) return false;
    std::optional<TPixel24> fill;
    if (frame.transparent >= 0) fill = frame.ColourOf(frame.transparent);
    else fill = LaterFrameFill(gif.get());

    // A screen of no size takes the frame's.
    int width = gif->SWidth, height = gif->SHeight;
    if (width < 1 || height < 1) width = frame.width, height = frame.height, frame.left = 0, frame.top = 0;
    const std::string tooLarge = CheckPictureSize(width, height);
    if (!tooLarge.empty()) return FailWith(error, tooLarge);
    TFastDIB decoded;
    if (!decoded.TryAllocate(width, height)) return FailWith(error, "Not enough memory to decode the GIF picture.");
    if (fill) decoded.Fill(*fill);
    PaintFrame(frame, decoded);
    picture = std::move(decoded);
    return true;
}

// Merges equal colours, drops unused ones and sorts the rest by use, most used first, then
// rewrites the indices to match. Red, blue, red used 5, 6 and 4 times becomes red (9), blue (6),
// and the old indices 0, 1, 2 become 0, 1, 0. The table may hold at most 256 colours, the size of
// the arrays here.
void OptimiseColourTable(PalettePicture& picture) {
    const std::size_t n = picture.colours.size();
    if (n == 0) return;
    std::array<std::int64_t, 256> uses{};
    for (std::uint8_t& i : picture.indices) {
        if (i >= n) i = 0;  // an index past the table shows entry 0
        ++uses[i];
    }
    // One entry per distinct used colour, in table order of first appearance.
    struct Entry {
        TPixel24 colour;
        std::int64_t uses;
    };
    std::vector<Entry> entries;
    std::array<int, 256> entryOf{};
    for (std::size_t i = 0; i < n; ++i) {
        // Marks a colour that no pixel uses; the remap step below passes over it.
        entryOf[i] = -1;
        if (uses[i] == 0) continue;
        const TPixel24 c = picture.colours[i];
        auto same = std::find_if(entries.begin(), entries.end(), [&](const Entry& e) { return e.colour == c; });
        if (same == entries.end()) {
            entryOf[i] = int(entries.size());
            entries.push_back({c, uses[i]});
        } else {
            entryOf[i] = int(same - entries.begin());
            same->uses += uses[i];
        }
    }
    std::vector<int> order(entries.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = int(i);
    // Stable, so colours used equally often keep their table order and the same picture gives the
    // same table each time.
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return entries[std::size_t(a)].uses > entries[std::size_t(b)].uses; });
    std::vector<int> rank(entries.size());
    std::vector<TPixel24> colours(entries.size());
    for (std::size_t r = 0; r < order.size(); ++r) {
        // The inverse of `order`: if `order` is 2, 0, 1, then old entry 2 gets rank 0, entry 0
        // rank 1 and entry 1 rank 2.
        rank[std::size_t(order[r])] = int(r);
        colours[r] = entries[std::size_t(order[r])].colour;
    }
    std::array<std::uint8_t, 256> remap{};
    for (std::size_t i = 0; i < n; ++i)
        if (entryOf[i] >= 0) remap[i] = std::uint8_t(rank[std::size_t(entryOf[i])]);
    for (std::uint8_t& i : picture.indices) i = remap[i];
    picture.colours = std::move(colours);
}

// Leaves the colour reduction to the JPEG decoder: the picture is encoded at quality 100 and
// decoded straight into a palette of at most kGifColours entries. The pixels can therefore differ
// slightly from the source even when it has few colours.
bool ReduceForGif(const TFastDIB& picture, PalettePicture& reduced, std::string* error) {
    std::vector<std::uint8_t> jpeg;
    if (!EncodeJpeg(picture, 100, jpeg, error)) return false;
    PalettePicture quantised;
    if (!DecodeJpegToPalette(jpeg.data(), jpeg.size(), kGifColours, quantised, error)) return false;
    OptimiseColourTable(quantised);
    reduced = std::move(quantised);
    return true;
}

bool EncodeGif(const PalettePicture& picture, GifTransparency transparency, int transparentIndex,
               std::vector<std::uint8_t>& out, std::string* error) {
    const std::size_t count = picture.colours.size();
    if (picture.width < 1 || picture.height < 1 || picture.width > 65535 || picture.height > 65535 ||
        picture.indices.size() != std::size_t(picture.width) * std::size_t(picture.height) || count == 0 || count > 256)
        return FailWith(error, "There is no picture to save as GIF.");
    // The smallest power of two that holds the table, and at least two entries: 1 colour gives 1
    // bit, 5 colours give 3 bits and 8 entries.
    int bits = 1;
    while ((std::size_t(1) << bits) < count) ++bits;
    // Checked before the writer is opened, so this return has nothing to close.
    for (std::uint8_t i : picture.indices)
        if (i >= count) return FailWith(error, "The GIF picture refers to a colour it does not have.");

    std::vector<std::uint8_t> bytes;
    int code = 0;
    GifFileType* gif = EGifOpen(&bytes, WriteMemory, &code);
    if (!gif) return FailWith(error, "The GIF writer could not start (" + GifError(code) + ").");
    // Selects GIF89a, the version that defines the graphic control extension.
    EGifSetGifVersion(gif, true);
    // giflib accepts only a power of two as the map's size; the entries past `count` are filled
    // with black below.
    ColorMapObject* map = GifMakeMapObject(1 << bits, nullptr);
    bool ok = map != nullptr;
    if (ok) {
        for (int i = 0; i < map->ColorCount; ++i) {
            const TPixel24 c = std::size_t(i) < count ? picture.colours[std::size_t(i)] : MakePixel(0, 0, 0);
            map->Colors[i] = GifColorType{c.r, c.g, c.b};
        }
        ok = EGifPutScreenDesc(gif, picture.width, picture.height, bits, 0, map) != GIF_ERROR;
    }
    if (ok && transparency != GifTransparency::NoExtension) {
        // Flags, a delay of zero in two bytes, then the index. For an opaque picture the extension
        // is still written, with the flag off. It has to stand before the image descriptor it
        // applies to.
        const GifByteType ext[4] = {GifByteType(transparency == GifTransparency::Transparent ? 1 : 0), 0, 0,
                                    GifByteType(transparentIndex & 0xFF)};
        ok = EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, ext) != GIF_ERROR;
    }
    if (ok) ok = EGifPutImageDesc(gif, 0, 0, picture.width, picture.height, false, nullptr) != GIF_ERROR;
    std::vector<GifPixelType> line(std::size_t(picture.width));
    // After a failure `ok` skips the remaining steps, but control still reaches the close and the
    // freeing of the map.
    for (int y = 0; ok && y < picture.height; ++y) {
        std::copy_n(picture.indices.begin() + std::ptrdiff_t(y) * picture.width, picture.width, line.begin());
        ok = EGifPutLine(gif, line.data(), picture.width) != GIF_ERROR;
    }
    // Read now, because EGifCloseFile frees `gif`.
    const int writeError = ok ? 0 : gif->Error;
    int closeError = 0;
    // Closing also writes the file's trailer, so a failure here means the bytes are incomplete.
    const bool closed = EGifCloseFile(gif, &closeError) != GIF_ERROR;
    // giflib made its own copy for the screen descriptor, so this map remains ours to free.
    if (map) GifFreeMapObject(map);
    if (!ok) return FailWith(error, "The picture could not be encoded as GIF (" + GifError(writeError) + ").");
    if (!closed) return FailWith(error, "The picture could not be encoded as GIF (" + GifError(closeError) + ").");
    out = std::move(bytes);
    return true;
}
