#include "core/pixel_block.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace {
// From this size on a block is mapped on its own (and may use huge pages).
constexpr std::size_t kMapFrom = std::size_t{1} << 21;
}  // namespace

PixelBlock::PixelBlock(PixelBlock&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)),
      capacity_(std::exchange(other.capacity_, 0)),
      mapped_(std::exchange(other.mapped_, false)) {}

PixelBlock& PixelBlock::operator=(PixelBlock&& other) noexcept {
    if (this != &other) {
        Release();
        data_ = std::exchange(other.data_, nullptr);
        capacity_ = std::exchange(other.capacity_, 0);
        mapped_ = std::exchange(other.mapped_, false);
    }
    return *this;
}

void PixelBlock::Release() {
#if defined(__linux__)
    if (mapped_) munmap(data_, capacity_);
    else std::free(data_);
#else
    std::free(data_);
#endif
    data_ = nullptr;
    capacity_ = 0;
    mapped_ = false;
}

void PixelBlock::Reserve(std::size_t bytes) {
    if (bytes <= capacity_) return;
    // The old block goes first, so its contents are lost on growth, and a failed allocation leaves
    // the buffer empty.
    Release();
#if defined(__linux__)
    if (bytes >= kMapFrom) {
        const std::size_t size = (bytes + kMapFrom - 1) & ~(kMapFrom - 1);
        void* p = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (p == MAP_FAILED) throw std::bad_alloc();
        madvise(p, size, MADV_HUGEPAGE);
        data_ = static_cast<std::uint8_t*>(p);
        // munmap is later given capacity_, so it must hold the rounded length rather than the
        // requested one.
        capacity_ = size;
        mapped_ = true;
        return;
    }
#endif
    void* p = std::malloc(bytes == 0 ? 1 : bytes);
    if (!p) throw std::bad_alloc();
    data_ = static_cast<std::uint8_t*>(p);
    capacity_ = bytes;
}

void CopyBlock(void* target, const void* source, std::size_t bytes) {
    constexpr std::size_t kPiece = std::size_t{1} << 20;
    if (bytes < 8 * kPiece) {
        if (bytes) std::memcpy(target, source, bytes);
        return;
    }
    auto* to = static_cast<std::uint8_t*>(target);
    const auto* from = static_cast<const std::uint8_t*>(source);
    const std::size_t pieces = (bytes + kPiece - 1) / kPiece;
    // Not ParallelRows: megabyte pieces of a block, not rows, and a copy (an
    // undo snapshot) must never stop halfway.
    tbb::parallel_for(tbb::blocked_range<std::size_t>(0, pieces), [&](const tbb::blocked_range<std::size_t>& r) {
        // The ranges are disjoint, so the copies need no locking. min cuts the last piece: 8.5 MiB
        // makes nine pieces, the ninth half a MiB long.
        const std::size_t begin = r.begin() * kPiece, end = std::min(bytes, r.end() * kPiece);
        std::memcpy(to + begin, from + begin, end - begin);
    });
}
