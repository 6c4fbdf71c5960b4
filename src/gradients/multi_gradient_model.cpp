#include "gradients/multi_gradient_model.h"

#include <algorithm>

#include "core/number_format.h"
#include "log/log_template.h"
#include "io/image_files.h"

// With the initial width of 256 the positions are 85 and 170, so the edges start at 79 and 164.
MultiGradientModel::MultiGradientModel() {
    leftPos_ = previewWidth_ / 3;
    rightPos_ = 2 * leftPos_;
    leftEdge_ = leftPos_ - kHandleHalf;
    rightEdge_ = rightPos_ - kHandleHalf;
}

void MultiGradientModel::OnShow(int width, int height) {
    // Setting the fields' texts runs their change rules, as typing would.
    EditWide(std::to_string(width));
    EditHigh(std::to_string(height));
    // Set directly because EditWide ignores widths of 74 or less, and the preview must still take
    // a narrow image's size.
    previewWidth_ = width;
    previewHeight_ = height;
    KeepHandlesOnBar();
}

void MultiGradientModel::KeepHandlesOnBar() {
    const int lastEdge = LastHandlePosition(previewWidth_) - kHandleHalf;
    if (rightEdge_ > lastEdge) {
        rightEdge_ = lastEdge;
        rightPos_ = rightEdge_ + kHandleHalf;
    }
    // A left handle that no longer fits goes to the bar's left end.
    if (leftEdge_ > lastEdge || leftEdge_ > rightEdge_) {
        leftEdge_ = 0;
        leftPos_ = leftEdge_ + kHandleHalf;
    }
}

std::optional<std::string> MultiGradientModel::EditWide(std::string_view text) {
    // Stored before any check, so CheckFields later judges exactly what was typed, even if the
    // preview ignored it.
    wideText_ = std::string(text);
    if (text.empty()) return std::nullopt;
    const auto value = ParseInt32(text);
    if (!value) return InvalidIntegerMessage(text);
    if (*value <= kNarrowestPreview || *value > kMaxPictureSide) return std::nullopt;
    previewWidth_ = *value;
    KeepHandlesOnBar();
    return std::nullopt;
}

std::optional<std::string> MultiGradientModel::EditHigh(std::string_view text) {
    highText_ = std::string(text);
    if (text.empty()) return std::nullopt;
    const auto value = ParseInt32(text);
    if (!value) return InvalidIntegerMessage(text);
    if (*value >= 1 && *value <= kMaxPictureSide) previewHeight_ = *value;
    return std::nullopt;
}

bool MultiGradientModel::Press(MultiHandle h) {
    if (h == MultiHandle::Side) return false;
    bool& skip = h == MultiHandle::Right ? skipRight_ : skipLeft_;
    // The flag set by BeginColourChoice is used up by one press; the next press drags again.
    if (skip) {
        skip = false;
        return false;
    }
    (h == MultiHandle::Right ? dragRight_ : dragLeft_) = true;
    return true;
}

void MultiGradientModel::DragTo(MultiHandle h, int leftEdge) {
    if (h == MultiHandle::Side || !Dragging(h)) return;
    // Centre within 0..bar width: the ramp keeps its ends on the picture.
    const int edge = std::clamp(leftEdge, -kHandleHalf, previewWidth_ - kHandleHalf);
    (h == MultiHandle::Right ? rightEdge_ : leftEdge_) = edge;
}

// A handle dropped past its partner is put back half a handle beyond it. With the right edge at
// 164, a left handle dropped at 200 gets edge 158 and position 164.
void MultiGradientModel::EndDrag(MultiHandle h) {
    if (h == MultiHandle::Left && dragLeft_) {
        if (rightEdge_ < leftEdge_) leftEdge_ = rightEdge_ - kHandleHalf;
        leftPos_ = leftEdge_ + kHandleHalf;
        dragLeft_ = false;
    } else if (h == MultiHandle::Right && dragRight_) {
        if (rightEdge_ < leftEdge_) rightEdge_ = leftEdge_ + kHandleHalf;
        if (rightEdge_ > previewWidth_ - 2) rightEdge_ = previewWidth_ - 4;
        rightPos_ = rightEdge_ + kHandleHalf;
        dragRight_ = false;
    }
}

TColor MultiGradientModel::BeginColourChoice(MultiHandle h) {
    if (h == MultiHandle::Left) dragLeft_ = false, skipLeft_ = true;
    if (h == MultiHandle::Right) dragRight_ = false, skipRight_ = true;
    return Colour(h);
}

void MultiGradientModel::SetColour(MultiHandle h, TColor c) {
    (h == MultiHandle::Side ? side_ : h == MultiHandle::Left ? left_ : right_) = c & 0xFFFFFF;
}

TColor MultiGradientModel::Colour(MultiHandle h) const {
    return h == MultiHandle::Side ? side_ : h == MultiHandle::Left ? left_ : right_;
}

void MultiGradientModel::PlaceHandles(int leftPos, int rightPos) {
    leftEdge_ = leftPos - kHandleHalf;
    rightEdge_ = rightPos - kHandleHalf;
    leftPos_ = leftPos;
    rightPos_ = rightPos;
    dragLeft_ = dragRight_ = false;
}

// Nothing is assigned until both numbers and the resulting size are accepted, so a refusal leaves
// preview and handles as they were.
std::optional<std::string> MultiGradientModel::CheckFields() {
    const auto w = ParseInt32(wideText_);
    if (!w) return InvalidIntegerMessage(wideText_);
    const auto h = ParseInt32(highText_);
    if (!h) return InvalidIntegerMessage(highText_);
    // The preview ignored a width of 74 or less: the picture keeps its width.
    const int width = *w > kNarrowestPreview ? *w : previewWidth_;
    std::string refused = CheckPictureSize(width, *h);
    if (!refused.empty()) return refused;
    previewWidth_ = width;
    previewHeight_ = *h;
    KeepHandlesOnBar();
    return std::nullopt;
}

MultiGradientStops MultiGradientModel::Stops() const {
    return MultiGradientStops{side_, left_, right_, leftPos_, rightPos_};
}

std::vector<std::string> MultiGradientModel::LogTexts() const {
    return {wideText_,
            highText_,
            ColourText(side_),
            ColourText(left_),
            ColourText(right_),
            std::to_string(leftEdge_ + kHandleHalf),
            std::to_string(rightEdge_ + kHandleHalf)};
}
