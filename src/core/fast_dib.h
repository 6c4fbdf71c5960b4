#pragma once
// The 24-bit image surface every algorithm works on.
//
// Layout: rows top-down, row 0 the top line; each row takes `Stride()` bytes
// (3 x width rounded up to a multiple of 4); pixel x of a row sits at byte
// 3 x x in the order blue, green, red.  This is exactly the memory layout of
// QImage::Format_BGR888 with that bytes-per-line, so `View()` shows a surface
// without copying it.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include <QImage>

struct TPixel24 {
    std::uint8_t b = 0;
    std::uint8_t g = 0;
    std::uint8_t r = 0;
    friend constexpr bool operator==(const TPixel24&, const TPixel24&) = default;
};
static_assert(sizeof(TPixel24) == 3, "a pixel is exactly three bytes");

// Red first, stored last.
constexpr TPixel24 MakePixel(int r, int g, int b) {
    return TPixel24{static_cast<std::uint8_t>(b), static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(r)};
}

// Gives a surface's pixel memory back.  Small surfaces come from calloc;
// large ones are mapped on their own (zeroed by the system, with a huge-page
// hint), `mapped` bytes long.
struct TFastDIBFree {
    std::size_t mapped = 0;
    void operator()(std::uint8_t* p) const;
};

class TFastDIB {
public:
    TFastDIB() = default;
    TFastDIB(int width, int height) { Allocate(width, height); }
    TFastDIB(const TFastDIB& other);
    TFastDIB& operator=(const TFastDIB& other);
    TFastDIB(TFastDIB&& other) noexcept;
    TFastDIB& operator=(TFastDIB&& other) noexcept;
    ~TFastDIB() = default;

    // Gives the surface the size width x height.  The same size keeps the
    // pixels; any other size gives all-black pixels.  A size that is negative
    // or whose byte count does not fit 32 bits leaves an empty 0 x 0 surface
    // and returns false.  When the memory cannot be had the surface is left
    // empty and std::bad_alloc is thrown, so that a command running out of
    // memory stops where it is instead of working on an empty picture; the
    // command's caller reports it (see RunCommandSafely).
    bool Allocate(int width, int height);
    // The same, but returns false when the memory cannot be had (for the
    // decoders, which report it themselves).
    bool TryAllocate(int width, int height) noexcept;

    int Width() const { return width_; }
    int Height() const { return height_; }
    int Stride() const { return stride_; }
    int RowPadding() const { return stride_ - 3 * width_; }
    int ImageBytes() const { return stride_ * height_; }
    bool Empty() const { return width_ == 0 || height_ == 0; }

    std::uint8_t* Bits() { return bits_.get(); }
    const std::uint8_t* Bits() const { return bits_.get(); }

    // No bounds checks: callers keep 0 <= y < Height().
    std::uint8_t* Row(int y) { return bits_.get() + static_cast<std::ptrdiff_t>(y) * stride_; }
    const std::uint8_t* Row(int y) const { return bits_.get() + static_cast<std::ptrdiff_t>(y) * stride_; }
    TPixel24* PixelRow(int y) { return reinterpret_cast<TPixel24*>(Row(y)); }
    const TPixel24* PixelRow(int y) const { return reinterpret_cast<const TPixel24*>(Row(y)); }

    // Row first, then column.
    void PutPixel(int y, int x, TPixel24 p) { PixelRow(y)[x] = p; }
    TPixel24 PixelAt(int y, int x) const { return PixelRow(y)[x]; }

    void Fill(TPixel24 p);
    void ReverseRows();

    // Copies the whole surface into `target` with its top-left corner at
    // (x, y); what falls outside the target is dropped.
    void PaintTo(TFastDIB& target, int x, int y) const;
    // Copies the w x h rectangle at (sx, sy) of this surface to (x, y) of the
    // target, clipped to both surfaces.
    void PaintRectTo(TFastDIB& target, int x, int y, int w, int h, int sx, int sy) const;
    // Nearest-neighbour stretch of the whole surface into the w x h rectangle
    // at (x, y): target (x + i, y + j) takes source (i * W / w, j * H / h).
    void StretchTo(TFastDIB& target, int x, int y, int w, int h) const;
    // Fills the w x h rectangle at (x, y) with copies laid edge to edge.
    void TileTo(TFastDIB& target, int x, int y, int w, int h) const;

    // A QImage over this surface's own memory (no copy).  It is valid until
    // the next Allocate that changes the size.
    QImage View();
    QImage ConstView() const;

    // Stride of a 24-bit row of the given width, or -1 when it overflows.
    static std::int64_t StrideFor(int width);

private:
    using FreeDeleter = TFastDIBFree;
    std::unique_ptr<std::uint8_t, FreeDeleter> bits_;
    int width_ = 0;
    int height_ = 0;
    int stride_ = 0;
};

// Makes `target` an exact copy of `source` (size and every byte, padding too).
void CopySurface(const TFastDIB& source, TFastDIB& target);

// Converts any picture Qt can hold into a 24-bit surface of its size.
// Transparent pixels are composed over `background`.  Returns false (and
// leaves the target empty) when the memory cannot be had.
bool SurfaceFromImage(TFastDIB& target, const QImage& image, TPixel24 background = {});
// A deep copy of the surface as a QImage in Format_BGR888.
QImage SurfaceToImage(const TFastDIB& surface);
