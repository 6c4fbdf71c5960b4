/*
 * Owns a picture's pixel memory and copies, stretches and tiles rectangles between such surfaces
 * and QImage. TryAllocate obtains the block and sets the size fields to match; Allocate,
 * CopySurface and SurfaceFromImage all go through it. The painting methods clip first and then
 * copy raw rows, because Row checks no bounds. Width, height and stride are zeroed whenever the
 * block goes, so Empty() can guard code that touches the memory.
 */
#include "core/fast_dib.h"

#include "core/pixel_block.h"

#include <new>

#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

#include <QPainter>

#if defined(__linux__)
#include <sys/mman.h>
#endif

void TFastDIBFree::operator()(std::uint8_t* p) const {
#if defined(__linux__)
    // munmap needs the length of the mapping, so the deleter carries it; zero means the block came
    // from calloc.
    if (mapped) {
        munmap(p, mapped);
        return;
    }
#endif
    std::free(p);
}

std::int64_t TFastDIB::StrideFor(int width) {
    if (width < 0) return -1;
    // Rounds the row's bits up to a multiple of 32, then converts to bytes: width 5 gives 120
    // bits, rounded to 128, so 16 bytes.
    return ((24 * static_cast<std::int64_t>(width) + 31) & ~std::int64_t{31}) / 8;
}

TFastDIB::TFastDIB(const TFastDIB& other) { CopySurface(other, *this); }

TFastDIB& TFastDIB::operator=(const TFastDIB& other) {
    if (this != &other) CopySurface(other, *this);
    return *this;
}

TFastDIB::TFastDIB(TFastDIB&& other) noexcept
    : bits_(std::move(other.bits_)), width_(other.width_), height_(other.height_), stride_(other.stride_) {
    // The unique_ptr empties itself but the sizes do not; left alone, the moved-from surface would
    // claim pixels behind a null pointer.
    other.width_ = other.height_ = other.stride_ = 0;
}

TFastDIB& TFastDIB::operator=(TFastDIB&& other) noexcept {
    if (this != &other) {
        bits_ = std::move(other.bits_);
        width_ = other.width_;
        height_ = other.height_;
        stride_ = other.stride_;
        other.width_ = other.height_ = other.stride_ = 0;
    }
    return *this;
}

bool TFastDIB::Allocate(int width, int height) {
    if (TryAllocate(width, height)) return true;
    // The sizes the surface refuses outright are a plain false.
    if (width < 0 || height < 0) return false;
    // TryAllocate returns the same false for two causes, so the size test is repeated; a size that
    // passes it failed for want of memory.
    const std::int64_t stride = StrideFor(width);
    if (stride < 0 || stride * height > std::numeric_limits<std::int32_t>::max()) return false;
    throw std::bad_alloc();
}

bool TFastDIB::TryAllocate(int width, int height) noexcept {
    if (width == width_ && height == height_ && (bits_ || width == 0 || height == 0)) return true;
    // The old block is given back before the new one is requested, so the two never coexist and
    // any failure below leaves a 0 x 0 surface.
    bits_.reset();
    width_ = height_ = stride_ = 0;
    if (width < 0 || height < 0) return false;
    if (width == 0 || height == 0) return true;
    const std::int64_t stride = StrideFor(width);
    const std::int64_t bytes = stride * height;
    if (stride < 0 || bytes > std::numeric_limits<std::int32_t>::max()) return false;
    std::uint8_t* p = nullptr;
    std::size_t mapped = 0;
#if defined(__linux__)
    // Large blocks: a mapping of their own, zeroed by the system without a
    // pass over them, and in 2 MiB pages where the system allows, so the
    // first touch of a 48 MiB picture takes a few dozen page faults, not
    // twelve thousand.
    constexpr std::size_t kMapFrom = std::size_t{1} << 21;
    if (static_cast<std::size_t>(bytes) >= kMapFrom) {
        // Rounds up to whole 2 MiB units: 2097153 bytes become 4194304. The deleter must unmap
        // this rounded size, not the byte count.
        const std::size_t size = (static_cast<std::size_t>(bytes) + kMapFrom - 1) & ~(kMapFrom - 1);
        void* m = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (m == MAP_FAILED) return false;
        madvise(m, size, MADV_HUGEPAGE);
        p = static_cast<std::uint8_t*>(m);
        mapped = size;
    }
#endif
    // calloc: large blocks come zeroed from the system without a pass over them.
    if (!p) p = static_cast<std::uint8_t*>(std::calloc(static_cast<std::size_t>(bytes), 1));
    if (!p) return false;
    bits_ = std::unique_ptr<std::uint8_t, FreeDeleter>(p, FreeDeleter{mapped});
    width_ = width;
    height_ = height;
    stride_ = static_cast<int>(stride);
    return true;
}

void TFastDIB::Fill(TPixel24 p) {
    if (Empty()) return;
    TPixel24* row0 = PixelRow(0);
    std::fill(row0, row0 + width_, p);
    for (int y = 1; y < height_; ++y) std::memcpy(Row(y), row0, 3 * static_cast<std::size_t>(width_));
}

void TFastDIB::ReverseRows() {
    if (height_ < 2) return;
    std::vector<std::uint8_t> tmp(static_cast<std::size_t>(stride_));
    for (int top = 0, bottom = height_ - 1; top < bottom; ++top, --bottom) {
        std::memcpy(tmp.data(), Row(top), stride_);
        std::memcpy(Row(top), Row(bottom), stride_);
        std::memcpy(Row(bottom), tmp.data(), stride_);
    }
}

void TFastDIB::PaintTo(TFastDIB& target, int x, int y) const { PaintRectTo(target, x, y, width_, height_, 0, 0); }

void TFastDIB::PaintRectTo(TFastDIB& target, int x, int y, int w, int h, int sx, int sy) const {
    // Clip against the source rectangle, then against the target.
    std::int64_t dx = x, dy = y, sx0 = sx, sy0 = sy, cw = w, ch = h;
    // A negative source start skips columns that do not exist, so the destination moves right by
    // as many: x = 4, sx = -3, w = 10 becomes 7, 0 and 7.
    if (sx0 < 0) {
        dx -= sx0;
        cw += sx0;
        sx0 = 0;
    }
    if (sy0 < 0) {
        dy -= sy0;
        ch += sy0;
        sy0 = 0;
    }
    cw = std::min<std::int64_t>(cw, width_ - sx0);
    ch = std::min<std::int64_t>(ch, height_ - sy0);
    if (dx < 0) {
        sx0 -= dx;
        cw += dx;
        dx = 0;
    }
    if (dy < 0) {
        sy0 -= dy;
        ch += dy;
        dy = 0;
    }
    cw = std::min<std::int64_t>(cw, target.width_ - dx);
    ch = std::min<std::int64_t>(ch, target.height_ - dy);
    // A rectangle wholly outside either surface is zero or negative by now and must stop before
    // the width becomes unsigned.
    if (cw <= 0 || ch <= 0) return;
    const std::size_t bytes = 3 * static_cast<std::size_t>(cw);
    if (&target == this) {
        // Overlapping copy within one surface: keep the rows' order safe.
        if (dy > sy0) {
            // Moving down, the bottom row goes first; from the top, a row could be overwritten
            // before it was read. memmove covers overlap within a row.
            for (std::int64_t j = ch - 1; j >= 0; --j)
                std::memmove(target.Row(int(dy + j)) + 3 * dx, Row(int(sy0 + j)) + 3 * sx0, bytes);
        } else {
            for (std::int64_t j = 0; j < ch; ++j)
                std::memmove(target.Row(int(dy + j)) + 3 * dx, Row(int(sy0 + j)) + 3 * sx0, bytes);
        }
        return;
    }
    // Whole unpadded rows of two surfaces of one width: one block, split over
    // the cores.
    if (dx == 0 && sx0 == 0 && cw == width_ && stride_ == target.stride_ && RowPadding() == 0) {
        // With no padding and equal strides the rows lie end to end in both surfaces, so one
        // length spans them all.
        CopyBlock(target.Row(int(dy)), Row(int(sy0)), bytes * static_cast<std::size_t>(ch));
        return;
    }
    for (std::int64_t j = 0; j < ch; ++j)
        std::memcpy(target.Row(int(dy + j)) + 3 * dx, Row(int(sy0 + j)) + 3 * sx0, bytes);
}

void TFastDIB::StretchTo(TFastDIB& target, int x, int y, int w, int h) const {
    if (Empty() || w <= 0 || h <= 0) return;
    const int i0 = std::max(0, -x), i1 = std::min(w, target.width_ - x);
    const int j0 = std::max(0, -y), j1 = std::min(h, target.height_ - y);
    if (i0 >= i1 || j0 >= j1) return;
    std::vector<int> srcX(static_cast<std::size_t>(i1 - i0));
    // Each source column is worked out once and reused for every row. Since i < w, the quotient
    // stays below width_: width 4 stretched to 10 gives 36 / 10 = 3 for i = 9.
    for (int i = i0; i < i1; ++i) srcX[i - i0] = static_cast<int>(static_cast<std::int64_t>(i) * width_ / w);
    for (int j = j0; j < j1; ++j) {
        const TPixel24* src = PixelRow(static_cast<int>(static_cast<std::int64_t>(j) * height_ / h));
        TPixel24* dst = target.PixelRow(y + j) + x;
        for (int i = i0; i < i1; ++i) dst[i] = src[srcX[i - i0]];
    }
}

void TFastDIB::TileTo(TFastDIB& target, int x, int y, int w, int h) const {
    if (Empty() || w <= 0 || h <= 0) return;
    // Build the tiled rectangle off-screen by doubling, then copy it once.
    TFastDIB tiles;
    if (!tiles.Allocate(w, h)) return;
    PaintTo(tiles, 0, 0);
    // Each pass copies the finished part beside itself and clipping trims the last copy: width 3
    // into 10 grows to 6, then 10 columns. The next loop doubles this strip downward.
    for (int filled = std::min(width_, w); filled < w; filled *= 2)
        tiles.PaintRectTo(tiles, filled, 0, filled, std::min(height_, h), 0, 0);
    for (int filled = std::min(height_, h); filled < h; filled *= 2)
        tiles.PaintRectTo(tiles, 0, filled, w, filled, 0, 0);
    tiles.PaintTo(target, x, y);
}

QImage TFastDIB::View() {
    if (Empty()) return QImage();
    return QImage(Bits(), width_, height_, stride_, QImage::Format_BGR888);
}

QImage TFastDIB::ConstView() const {
    if (Empty()) return QImage();
    // Bits() is const here, which picks QImage's constructor for read-only data: writing to the
    // image detaches it instead of altering the surface.
    return QImage(Bits(), width_, height_, stride_, QImage::Format_BGR888);
}

void CopySurface(const TFastDIB& source, TFastDIB& target) {
    if (&source == &target) return;
    if (!target.Allocate(source.Width(), source.Height())) return;
    // Stride follows from width alone, so equal sizes mean equal layouts and the block can be
    // copied whole.
    if (!source.Empty()) CopyBlock(target.Bits(), source.Bits(), static_cast<std::size_t>(source.ImageBytes()));
}

bool SurfaceFromImage(TFastDIB& target, const QImage& image, TPixel24 background) {
    if (image.isNull()) {
        target.Allocate(0, 0);
        return false;
    }
    if (!target.TryAllocate(image.width(), image.height())) return false;
    if (image.hasAlphaChannel()) {
        // drawImage blends over what is already there, so the background has to be laid first.
        target.Fill(background);
        QImage view = target.View();
        QPainter painter(&view);
        painter.drawImage(0, 0, image);
        return true;
    }
    const QImage bgr = image.format() == QImage::Format_BGR888 ? image : image.convertToFormat(QImage::Format_BGR888);
    if (bgr.isNull()) {
        target.Allocate(0, 0);
        return false;
    }
    const std::size_t bytes = 3 * static_cast<std::size_t>(target.Width());
    // Goes row by row because the image may use a different bytes-per-line than the surface.
    for (int y = 0; y < target.Height(); ++y) std::memcpy(target.Row(y), bgr.constScanLine(y), bytes);
    return true;
}

QImage SurfaceToImage(const TFastDIB& surface) { return surface.ConstView().copy(); }
