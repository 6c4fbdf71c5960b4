#pragma once
// TfGradMulti's behaviour: the size fields eWide and eHigh, the bar pSides
// with the two 12-pixel handles pL and pR whose centres (left edge + 6) are
// the left and right positions, the three colours, the preview's size, and
// the checks of OK.  The designer lives as long as the program, so its
// colours and positions are kept between showings.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/colour.h"
#include "gradients/generators.h"

enum class MultiHandle { Side, Left, Right };

class MultiGradientModel {
public:
    static constexpr int kHandleWidth = 12;
    static constexpr int kHandleHalf = 6;
    // The last position a handle's centre can take on a bar `width` wide.
    static constexpr int LastHandlePosition(int width) {
        return (width - kHandleWidth > 0 ? width - kHandleWidth : 0) + kHandleHalf;
    }
    // The preview (and the bar) only follow widths above this.
    static constexpr int kNarrowestPreview = 74;

    MultiGradientModel();

    // MultiGradient1Click's first step: the fields get the work image's
    // size (with their change rules) and the preview is given that size;
    // handles beyond it come back onto the bar.
    void OnShow(int width, int height);

    // eWideChange: empty text does nothing; a number above 74 (and within
    // the program's picture limits) becomes the preview's and the bar's
    // width and pulls the handles back onto a narrower bar, wholly: a right
    // handle past the end goes to the bar's last 12 pixels, a left handle
    // that no longer fits to the bar's left end.  Text that is
    // not a whole number gives the conversion message to show.
    std::optional<std::string> EditWide(std::string_view text);
    // eHighChange: a number from 1 to the side limit becomes the preview's
    // height; other numbers leave it (OK refuses them).
    std::optional<std::string> EditHigh(std::string_view text);

    // A press on a handle's colour panel.  A press that came with a
    // double-click is skipped; otherwise a drag starts.  True when it did.
    bool Press(MultiHandle h);
    // The drag moves the handle's left edge; its centre stays on the bar.
    void DragTo(MultiHandle h, int leftEdge);
    // The mouse move after the drag: keeps the handles in order, takes the
    // handle's centre as the position and ends the drag.
    void EndDrag(MultiHandle h);
    // A double-click on a handle (or the bar): ends any drag, skips the
    // press that comes with it, and gives the colour the dialog starts from.
    TColor BeginColourChoice(MultiHandle h);
    void SetColour(MultiHandle h, TColor c);

    // Places the handles at the given positions (centres), as dragging
    // would; used by the command line.
    void PlaceHandles(int leftPos, int rightPos);

    // OK: both fields must hold numbers, and the picture made (the typed
    // width when it is above 74, else the preview's, by the typed height)
    // must be one the program can make.  The message to show, or nothing
    // when OK may close the dialog.
    std::optional<std::string> CheckFields();

    TColor Colour(MultiHandle h) const;
    int HandleLeft(MultiHandle h) const { return h == MultiHandle::Right ? rightEdge_ : leftEdge_; }
    int LeftPosition() const { return leftPos_; }
    int RightPosition() const { return rightPos_; }
    bool Dragging(MultiHandle h) const { return h == MultiHandle::Right ? dragRight_ : dragLeft_; }
    bool SkippingPress(MultiHandle h) const { return h == MultiHandle::Right ? skipRight_ : skipLeft_; }
    const std::string& WideText() const { return wideText_; }
    const std::string& HighText() const { return highText_; }
    int PreviewWidth() const { return previewWidth_; }
    int PreviewHeight() const { return previewHeight_; }
    // What the preview and the generated picture are painted with.
    MultiGradientStops Stops() const;
    // The texts its log line records, in order: the width and height fields
    // as typed, the three colours, the left and right positions (the
    // multi-gradient row's template writes and reads them).
    std::vector<std::string> LogTexts() const;

private:
    void KeepHandlesOnBar();

    std::string wideText_ = "256", highText_ = "256";
    int previewWidth_ = 256, previewHeight_ = 256;
    TColor side_ = RGBColour(0, 0, 0);
    TColor left_ = RGBColour(255, 0, 255);
    TColor right_ = RGBColour(0, 255, 255);
    int leftEdge_ = 0, rightEdge_ = 0;  // handles' left edges on the bar
    int leftPos_ = 0, rightPos_ = 0;    // L and R
    bool dragLeft_ = false, dragRight_ = false;
    bool skipLeft_ = false, skipRight_ = false;
};
