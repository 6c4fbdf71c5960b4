/*
 * Supplies the benchmarks with a repeatable picture, pixels in libvips' form, an output target and
 * copies that have left the cache. A benchmark wraps a surface once with VipsFromSurface, builds
 * an operation on it, and hands the result to VipsOutput::Write, which computes the pixels and
 * drops the reference. The libvips helpers start the library themselves, so they need no set-up
 * call. The thread count set by SetVipsThreads belongs to the whole process, so whoever asks for
 * one thread has to put the default back.
 */
#include "bench_support.h"

#include <cstring>
#include <vector>

TFastDIB BenchPicture(int width, int height) {
    TFastDIB d(width, height);
    std::uint32_t s = 12345;
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = d.Row(y);
        for (int x = 0; x < 3 * width; ++x) {
            s = s * 1664525u + 1013904223u;
            // The three bytes of a pixel share a diagonal ramp, and the top four bits of s disturb
            // only its low four bits. At pixel 100 of row 200 the ramp is 300 & 0xFF = 44; with s
            // >> 28 equal to 5 the byte is 41.
            row[x] = static_cast<std::uint8_t>(((x / 3 + y) & 0xFF) ^ (s >> 28));
        }
    }
    return d;
}

namespace {
// libvips' own number of threads, read when it starts.  (Setting 0 later
// does not bring it back: libvips then runs one thread.)
int vipsDefaultThreads = 0;
}  // namespace

void EnsureVips() {
    static bool started = [] {
        const bool ok = VIPS_INIT("bench") == 0;
        // Read before any vips_concurrency_set, after which this call would return the set value
        // instead of the default.
        vipsDefaultThreads = vips_concurrency_get();
        vips_cache_set_max(0);  // no reuse of an earlier iteration's result
        return ok;
    }();
    (void)started;
}

void SetVipsThreads(bool oneThread) {
    // Has to precede the read of vipsDefaultThreads, which is 0 until the start has run.
    EnsureVips();
    vips_concurrency_set(oneThread ? 1 : vipsDefaultThreads);
}

VipsImage* VipsFromSurface(const TFastDIB& surface) {
    EnsureVips();
    // libvips takes rows with no padding between them, so only the pixel bytes of each row are
    // copied: a width of 5 gives 15.
    const std::size_t rowBytes = 3 * static_cast<std::size_t>(surface.Width());
    std::vector<std::uint8_t> packed(rowBytes * surface.Height());
    for (int y = 0; y < surface.Height(); ++y) std::memcpy(packed.data() + rowBytes * y, surface.Row(y), rowBytes);
    // libvips copies the buffer here, so packed may go at the return.
    VipsImage* img = vips_image_new_from_memory_copy(packed.data(), packed.size(), surface.Width(), surface.Height(), 3,
                                                     VIPS_FORMAT_UCHAR);
    return img;
}

VipsOutput::VipsOutput(int width, int height, int bands) : bytes_(static_cast<std::size_t>(width) * height * bands, 0) {
    EnsureVips();
    // No copy is made: image_ points into bytes_, which must not be resized and must outlive it.
    // The destructor's body drops image_ before the members go.
    image_ = vips_image_new_from_memory(bytes_.data(), bytes_.size(), width, height, bands, VIPS_FORMAT_UCHAR);
}

VipsOutput::~VipsOutput() {
    if (image_) g_object_unref(image_);
}

bool VipsOutput::Write(VipsImage* result) {
    if (!result || !image_) return false;
    // A float result (the float blur) comes back to bytes, as ours does.
    if (result->BandFmt != VIPS_FORMAT_UCHAR) {
        VipsImage* bytes = nullptr;
        const int failed = vips_cast_uchar(result, &bytes, nullptr);
        // The cast image holds its own reference to its input, so ours is dropped whether or not
        // the cast worked.
        g_object_unref(result);
        if (failed) return false;
        result = bytes;
    }
    const bool fits =
        result->Xsize == image_->Xsize && result->Ysize == image_->Ysize && result->Bands == image_->Bands;
    // libvips works on demand, so the operation's pixels are computed during this write. A result
    // of another size or band count never reaches it.
    const bool ok = fits && vips_image_write(result, image_) == 0;
    g_object_unref(result);
    return ok;
}

// Only a reference to picture is kept, so it must outlive this object. Count must be at least 1,
// since Renew divides by the number of copies.
ColdCopies::ColdCopies(const TFastDIB& picture, int count) : picture_(picture) {
    for (int i = 0; i < count; ++i) copies_.push_back(picture);
}

void ColdCopies::Renew() {
    // Refreshed before the index moves: the other order would rewrite the next copy and bring it
    // into the cache just before its use.
    CopySurface(picture_, copies_[index_]);
    index_ = (index_ + 1) % copies_.size();
}

void SetThreads(benchmark::State& state, std::unique_ptr<tbb::global_control>& threads) {
    // This is an upper limit and must be at least 1, so 0 cannot mean all threads here. It ends
    // when the caller's pointer lets go.
    threads = std::make_unique<tbb::global_control>(tbb::global_control::max_allowed_parallelism,
                                                    static_cast<std::size_t>(state.range(0)));
    state.SetLabel(state.range(0) == 1 ? "one thread" : "all threads");
}
