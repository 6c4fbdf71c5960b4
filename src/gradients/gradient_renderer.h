#pragma once
// The two-colour gradient in eight styles, and TVornGradient, the preview
// control that keeps its rendered bitmap until a setting or its size changes.
//
// Every style is a sequence of solid shapes (bands, rectangles, ellipses, pie
// wedges), later ones over earlier ones; the colour of shape i out of n is
// begin + (i * delta) / n per channel, truncated.  The shapes are rasterised
// here directly (no antialiasing): a pixel belongs to an ellipse or wedge when
// its centre lies inside it.

#include <cstdint>

#include "core/colour.h"
#include "core/fast_dib.h"

// In this order (ordinals 0 to 7).
enum class TGradientStyle {
    gsHorizontal,
    gsVertical,
    gsElliptic,
    gsRectangle,
    gsVertCenter,
    gsHorizCenter,
    gsRadial1,
    gsRadial2,
};

struct GradientSettings {
    TColor BeginColor = 0x800000;  // navy
    TColor EndColor = 0xFFFF00;    // aqua
    TGradientStyle GradientStyle = TGradientStyle::gsVertical;
    // Bands minus one for the horizontal, vertical and rectangle styles.
    std::int32_t Steps = 255;
    // Degrees, clockwise from straight up, for the radial styles.
    std::int32_t StartAngle = 0;
    // A bevelled frame over the gradient.
    bool Ctl3D = false;
    friend bool operator==(const GradientSettings&, const GradientSettings&) = default;
};

// Step i out of n: each channel begin + (i * delta) / n, the product in 64
// bits, the division truncating.  Step 0 of 0 gives the begin colour (a
// centre style on a picture one pixel high or wide).
TPixel24 GradientStepColour(TColor begin, TColor end, std::int64_t i, std::int64_t n);

// Gives `surface` the size width x height and draws the gradient over all of
// it.  Pixels no shape covers get the begin colour.  Steps below 1 draw only
// that background in the band and rectangle styles.  False, with an empty
// surface, when the size cannot be had.
bool RenderGradient(TFastDIB& surface, int width, int height, const GradientSettings& settings);

// The gradient control: its settings, its size and the bitmap of its last
// paint.  A setter that changes a value marks the bitmap dirty; a size change
// is noticed by Paint itself.
class TVornGradient {
public:
    // A new control is 75 x 75 with the default settings.
    TVornGradient() = default;

    TColor BeginColor() const { return settings_.BeginColor; }
    TColor EndColor() const { return settings_.EndColor; }
    TGradientStyle GradientStyle() const { return settings_.GradientStyle; }
    std::int32_t Steps() const { return settings_.Steps; }
    std::int32_t StartAngle() const { return settings_.StartAngle; }
    bool Ctl3D() const { return settings_.Ctl3D; }
    const GradientSettings& Settings() const { return settings_; }

    void SetBeginColor(TColor c) { Set(settings_.BeginColor, c); }
    void SetEndColor(TColor c) { Set(settings_.EndColor, c); }
    void SetGradientStyle(TGradientStyle s) { Set(settings_.GradientStyle, s); }
    void SetSteps(std::int32_t n) { Set(settings_.Steps, n); }
    void SetStartAngle(std::int32_t a) { Set(settings_.StartAngle, a); }
    void SetCtl3D(bool on) { Set(settings_.Ctl3D, on); }

    int Width() const { return width_; }
    int Height() const { return height_; }
    // The control's size; the bitmap follows at the next paint.
    void SetSize(int width, int height) {
        width_ = width;
        height_ = height;
    }
    void SetWidth(int width) { width_ = width; }
    void SetHeight(int height) { height_ = height; }

    // Renders the bitmap when it is dirty or not the control's size, and
    // returns it.
    const TFastDIB& Paint();
    // The bitmap as last painted.
    const TFastDIB& Bitmap() const { return bitmap_; }
    bool Dirty() const { return dirty_; }
    // How many times the bitmap was rendered (a paint that only shows the
    // kept bitmap does not count).
    int RenderCount() const { return renders_; }

private:
    template <class T>
    void Set(T& field, T value) {
        if (field == value) return;
        field = value;
        dirty_ = true;
    }

    GradientSettings settings_;
    int width_ = 75;
    int height_ = 75;
    TFastDIB bitmap_;
    bool dirty_ = true;
    int renders_ = 0;
};
