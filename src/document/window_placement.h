#pragma once
// Window positions and sizes read from the settings file are only wishes:
// a damaged or foreign file may hold any 32-bit values.  Before a window is
// placed, its rectangle is brought onto a screen that is there now, with all
// arithmetic in 64 bits so that no value can overflow.

#include <cstdint>
#include <vector>

// A rectangle in screen pixels: the left and top edges and the size.
struct WindowBox {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    friend bool operator==(const WindowBox&, const WindowBox&) = default;
};

// The frame the window system draws around a window's client area; the title
// bar is part of `top`.
struct FrameExtents {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
};

// `client` is the client area as stored (its left, top, width, height).
// Returns it moved, and shrunk where needed, so that the client area grown
// by `frame` (title bar included) lies wholly on one of `screens` (their
// available areas): the screen it overlaps most, or the nearest screen when
// it overlaps none.  The size is at least 1 x 1 and at most what fits on
// that screen.  A box that already fits is returned unchanged.  Without
// screens only the size is kept between 1 and kMaxWindowSide and the
// position within +-kMaxWindowSide.
inline constexpr std::int32_t kMaxWindowSide = 16384;
WindowBox ClampWindowToScreens(const WindowBox& client, const FrameExtents& frame,
                               const std::vector<WindowBox>& screens);
