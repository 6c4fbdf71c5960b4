#pragma once
// Shared pieces of the benchmarks: test pictures, the plain-copy floor and
// libvips images over the same pixels.

#include <vips/vips.h>

#include "core/fast_dib.h"

// A deterministic, busy 24-bit picture (not flat, so no kernel shortcut helps).
TFastDIB BenchPicture(int width, int height);
// Starts libvips once (single-threaded unless `threads` > 0).
void EnsureVips();
// A libvips image over a packed copy of the surface's pixels (caller unrefs).
VipsImage* VipsFromSurface(const TFastDIB& surface);
