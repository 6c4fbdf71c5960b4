#pragma once
// How the main display shows the picture: the zoom (a fixed ladder of steps
// from 1/16 to 16 times) and the tiled view (the picture repeated 3 x 3 with
// the centre copy being the picture itself).  It maps the display widget's
// pixels to picture pixels and back, so every tool works at every zoom; the
// widget only paints and forwards.
//
// The view is a strip of `Copies()` x `Copies()` pictures; strip pixel s shows
// picture pixel s - Offset() (the tiled view's centre copy starts at W, H).
// At a zoom of n/d a widget pixel w shows strip pixel floor(w * d / n), and
// strip pixel s starts at widget pixel floor(s * n / d).

#include <array>
#include <string>

struct ZoomStep {
    int num;
    int den;
};

inline constexpr std::array<ZoomStep, 15> kZoomSteps = {{
    {1, 16},
    {1, 12},
    {1, 8},
    {1, 6},
    {1, 4},
    {1, 3},
    {1, 2},
    {1, 1},
    {2, 1},
    {3, 1},
    {4, 1},
    {6, 1},
    {8, 1},
    {12, 1},
    {16, 1},
}};
inline constexpr int kActualSizeStep = 7;

struct ViewPoint {
    int x;
    int y;
    bool operator==(const ViewPoint&) const = default;
};

class DisplayViewport {
public:
    // The picture's size (the widget follows it).
    void SetPictureSize(int width, int height);
    int PictureWidth() const { return width_; }
    int PictureHeight() const { return height_; }

    // --- Zoom -------------------------------------------------------------
    // The ladder's step shown, or -1 for the zoom Fit chose between steps.
    int StepIndex() const { return step_; }
    ZoomStep Zoom() const { return step_ < 0 ? fitted_ : kZoomSteps[static_cast<std::size_t>(step_)]; }
    // False (and nothing changes) at the end of the ladder or for an index
    // outside it.
    bool SetStepIndex(int index);
    // The next step of the ladder above or below the zoom shown (from a
    // fitted zoom, the nearest step on that side).
    bool ZoomIn();
    bool ZoomOut();
    void ActualSize() { SetStepIndex(kActualSizeStep); }
    // The zoom at which the whole view just fits into avail x avail pixels,
    // any fraction between 1/16 and 16 (a step of the ladder when it is one).
    void Fit(int availWidth, int availHeight);
    bool IsActualSize() const { return Zoom().num == Zoom().den; }
    // "Zoom 1:4", "Zoom 1:1", "Zoom 3:1"; a fitted zoom with two decimals:
    // "Zoom 1:1.86", "Zoom 2.37:1".
    std::string ZoomText() const;

    // --- Tiled view -------------------------------------------------------
    void SetTiled(bool tiled) { tiled_ = tiled; }
    bool Tiled() const { return tiled_; }
    int Copies() const { return tiled_ ? 3 : 1; }
    // Where picture pixel (0, 0) lies in the strip.
    int OffsetX() const { return tiled_ ? width_ : 0; }
    int OffsetY() const { return tiled_ ? height_ : 0; }

    // --- Mapping ----------------------------------------------------------
    // The widget's size: the strip scaled, rounded up so every picture pixel
    // has at least part of a widget pixel.
    int ViewWidth() const { return ScaleUp(Copies() * width_); }
    int ViewHeight() const { return ScaleUp(Copies() * height_); }
    // The picture pixel under widget pixel (wx, wy), also outside the widget
    // (a drag that left it); outside the picture in the tiled view's side
    // copies and beyond its edges.
    ViewPoint ToPicture(int wx, int wy) const;
    // In the tiled view, the whole-picture shift that brings a picture point
    // of a side copy onto the picture (the pixel that copy repeats); (0, 0)
    // on the picture itself and outside the tiled view.
    ViewPoint ShiftOntoPicture(ViewPoint picture) const;
    // The widget pixel where picture pixel (px, py) starts (its top-left).
    ViewPoint ToWidget(int px, int py) const;
    // A length of `pixels` picture pixels in widget pixels (at least 1 for a
    // length above 0), for the floating pictures.
    int ScaleLength(int pixels) const;
    // Strip <-> widget, one axis.
    int StripToWidget(long long s) const;
    int WidgetToStrip(long long w) const;

private:
    int ScaleUp(long long pixels) const;
    int width_ = 0, height_ = 0;
    int step_ = kActualSizeStep;
    ZoomStep fitted_ = {1, 1};
    bool tiled_ = false;
};
