/*
 * Tests a picture size against the side and area limits and returns the refusal as text, an empty
 * string meaning the size is accepted. The scaled check multiplies first and then uses the same
 * test.
 */
#include "core/picture_limits.h"

#include <limits>

namespace {

std::string SizeText(std::int64_t width, std::int64_t height) {
    return std::to_string(width) + " x " + std::to_string(height);
}

}  // namespace

std::string CheckPictureSize(std::int64_t width, std::int64_t height) {
    if (width <= 0 || height <= 0) return "The picture has no pixels (" + SizeText(width, height) + ").";
    // Both sides are checked before the product, which then fits easily.
    if (width > kMaxPictureSide || height > kMaxPictureSide || width * height > kMaxPicturePixels)
        return "The picture is too large: " + SizeText(width, height) + " pixels. The limit is " +
               std::to_string(kMaxPictureSide) + " pixels a side and " +
               std::to_string(kMaxPicturePixels / (1024 * 1024)) + " megapixels in all.";
    return {};
}

std::string CheckScaledPictureSize(std::int64_t width, std::int64_t height, int factor) {
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    const auto scale = [&](std::int64_t v) {
        if (factor <= 0) return std::int64_t{0};
        // Saturates instead of overflowing: the clamped value is still far beyond the side limit,
        // so the size is refused, though the message then names the clamped number.
        if (v > kMax / factor) return kMax;
        if (v < -(kMax / factor)) return -kMax;
        return v * factor;
    };
    return CheckPictureSize(scale(width), scale(height));
}
