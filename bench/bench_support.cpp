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
            row[x] = static_cast<std::uint8_t>(((x / 3 + y) & 0xFF) ^ (s >> 28));
        }
    }
    return d;
}

void EnsureVips() {
    static bool started = [] { return VIPS_INIT("bench") == 0; }();
    (void)started;
}

VipsImage* VipsFromSurface(const TFastDIB& surface) {
    EnsureVips();
    const std::size_t rowBytes = 3 * static_cast<std::size_t>(surface.Width());
    std::vector<std::uint8_t> packed(rowBytes * surface.Height());
    for (int y = 0; y < surface.Height(); ++y) std::memcpy(packed.data() + rowBytes * y, surface.Row(y), rowBytes);
    VipsImage* img = vips_image_new_from_memory_copy(packed.data(), packed.size(), surface.Width(),
                                                     surface.Height(), 3, VIPS_FORMAT_UCHAR);
    return img;
}
