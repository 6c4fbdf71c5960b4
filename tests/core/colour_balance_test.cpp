/*
 * Checks the colour passes from the inside out: first the 256-entry tables, indexed by a channel's
 * old value and holding its new one, then the passes that run whole pictures through them. The
 * picture tests copy the surface before a pass and work out each expected pixel from that copy.
 * Saturation takes two steps, a multiplier per channel value and a grey offset looked up by the
 * sum of the three channels, so its tables are tested before the pass itself. Pixels are addressed
 * row first, then column.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "core/colour_balance.h"
#include "support/test_support.h"

namespace {

// Marks every padding byte so a pass that strays into it shows.
void MarkPadding(TFastDIB& d, std::uint8_t mark) {
    // Padding runs from byte 3 * width up to the stride. At width 17 that is byte 51 alone, since
    // the stride is 52.
    for (int y = 0; y < d.Height(); ++y)
        for (int i = 3 * d.Width(); i < d.Stride(); ++i) d.Row(y)[i] = mark;
}

}  // namespace

TEST(LightnessTable, MovesTowardWhiteOrBlack) {
    const struct {
        int amount, v, out;
    } cases[] = {
        {255, 0, 254}, {255, 128, 254}, {255, 255, 255}, {-255, 255, 1}, {-255, 128, 1},
        {-255, 0, 0},  {0, 77, 77},     {128, 0, 127},   {-128, 255, 128}, {1, 0, 0},
    };
    // The cases fit v + (255 - v) * a div 256 going up and v - v * |a| div 256 going down. For a =
    // 128, v = 0: 255 * 128 div 256 = 127. Dividing by 256 rather than 255 is why full amounts
    // stop at 254 and 1 instead of reaching white and black.
    for (const auto& c : cases)
        EXPECT_EQ(LightnessTable(c.amount)[static_cast<std::size_t>(c.v)], c.out)
            << "amount " << c.amount << " v " << c.v;
}

TEST(ContrastTable, SpreadsOrPullsAround128) {
    const struct {
        int amount, v, out;
    } cases[] = {
        {255, 0, 0}, {255, 200, 255}, {255, 128, 128}, {-255, 0, 127}, {-255, 255, 129},
        // (0 - 128) * 1 div 256 truncates toward zero, to 0.
        {1, 0, 0},   {100, 100, 90},  {-100, 100, 110},
    };
    // The cases fit v + (v - 128) * a div 256, clamped to 0..255. For a = 100, v = 100: -28 * 100
    // div 256 truncates to -10, giving 90. For a = 255, v = 200 the sum is 200 + 71 = 271, which
    // is cut to 255.
    for (const auto& c : cases)
        EXPECT_EQ(ContrastTable(c.amount)[static_cast<std::size_t>(c.v)], c.out)
            << "amount " << c.amount << " v " << c.v;
    // 127 is one step from the centre, so its change is a div 256, which truncates to 0 for every
    // amount in this range. Rounding down instead would move it for half of them.
    for (int a = -255; a <= 255; ++a) {
        const auto t = ContrastTable(a);
        EXPECT_EQ(t[127], 127) << a;
        EXPECT_EQ(t[128], 128) << a;
    }
}

TEST(ChannelShiftTable, AddsOrSubtractsCapped) {
    EXPECT_EQ(ChannelShiftTable(45)[0], 45);
    EXPECT_EQ(ChannelShiftTable(45)[210], 255);
    EXPECT_EQ(ChannelShiftTable(-5)[3], 0);
    EXPECT_EQ(ChannelShiftTable(-5)[250], 245);
    EXPECT_EQ(ChannelShiftTable(-1000)[255], 0);  // |a| capped at 255
    EXPECT_EQ(ChannelShiftTable(1000)[0], 255);
}

TEST(ApplyChannelTables, EachChannelItsOwnTableAndThePaddingIsLeft) {
    TFastDIB pic = Gradient(17, 13);
    const TFastDIB start = pic;
    MarkPadding(pic, 0xAB);
    // Three tables that differ from each other, so a pass that swaps channels or uses one table
    // twice gives a wrong pixel.
    ChannelTable red{}, green{}, blue{};
    for (std::size_t v = 0; v < 256; ++v) {
        red[v] = static_cast<std::uint8_t>(255 - v);
        green[v] = static_cast<std::uint8_t>(v / 2);
        blue[v] = 7;
    }
    ApplyChannelTables(pic, red, green, blue);
    for (int y = 0; y < 13; ++y) {
        for (int x = 0; x < 17; ++x) {
            const TPixel24 p = start.PixelAt(y, x);
            EXPECT_EQ(pic.PixelAt(y, x), MakePixel(255 - p.r, p.g / 2, 7)) << x << "," << y;
        }
        // 17 pixels fill bytes 0 to 50, so byte 51 is the padding byte of the row and must still
        // hold the mark.
        EXPECT_EQ(pic.Row(y)[51], 0xAB) << "padding of row " << y;
    }
}

TEST(AdjustChannels, RedUpBy45) {
    TFastDIB pic = Gradient(17, 13, 200, 20, 30);
    const TFastDIB start = pic;
    AdjustChannels(pic, 45, 0, 0);
    for (int y = 0; y < 13; ++y)
        for (int x = 0; x < 17; ++x) {
            const TPixel24 p = start.PixelAt(y, x);
            // Red is capped at 255, while an amount of 0 must leave green and blue exactly as they
            // were.
            EXPECT_EQ(pic.PixelAt(y, x), MakePixel(std::min(255, p.r + 45), p.g, p.b));
        }
}

TEST(AdjustLightnessAndContrast, ApplyTheirTables) {
    TFastDIB pic = Flat(3, 3, MakePixel(0, 128, 255));
    AdjustLightness(pic, 255, 255, 255);
    // One pixel covers three table entries at once: 0 and 128 both go to 254, and 255 stays.
    EXPECT_EQ(pic.PixelAt(2, 2), MakePixel(254, 254, 255));
    pic = Flat(3, 3, MakePixel(0, 128, 255));
    AdjustContrast(pic, -255, -255, -255);
    EXPECT_EQ(pic.PixelAt(1, 1), MakePixel(127, 128, 129));
}

TEST(SaturationMultipliers, FollowTheRule) {
    const auto m255 = SaturationMultipliers(255), m256 = SaturationMultipliers(256);
    const auto m510 = SaturationMultipliers(510);
    for (int v = 0; v < 256; ++v) {
        // The rule is M[v] = ((v + 1) * s) >> 8. At s = 255 that gives v again, at s = 256 it
        // gives v + 1, and at 510 the entries pass 255, so they don't fit in a byte.
        EXPECT_EQ(m255[static_cast<std::size_t>(v)], v);
        EXPECT_EQ(m256[static_cast<std::size_t>(v)], v + 1);
        EXPECT_EQ(m510[static_cast<std::size_t>(v)], ((v + 1) * 510) >> 8);
    }
    EXPECT_EQ(m510[255], 510);
    // The offset table is indexed by r + g + b, so entry 330 stands for a mean of 110. Each offset
    // is g - M[g], which is what keeps a grey pixel unchanged.
    const auto k = SaturationGreyOffsets(m510);
    EXPECT_EQ(k[330], 110 - 221);  // g = 110, M[110] = (111 * 510) >> 8 = 221
}

TEST(AdjustSaturation, GreyAtZeroIdentityAt255And256) {
    const TFastDIB start = Gradient(17, 13, 100, 7, 200);
    // Both settings must give the picture back. At 256 every multiplier is one too high, and the
    // grey offset of -1 takes it away again.
    for (int s : {255, 256}) {
        TFastDIB pic = start;
        AdjustSaturation(pic, s);
        for (int y = 0; y < 13; ++y)
            for (int x = 0; x < 17; ++x) EXPECT_EQ(pic.PixelAt(y, x), start.PixelAt(y, x)) << s;
    }
    TFastDIB pic = start;
    AdjustSaturation(pic, 0);
    for (int y = 0; y < 13; ++y)
        for (int x = 0; x < 17; ++x) {
            const TPixel24 p = start.PixelAt(y, x);
            // At 0 every multiplier is 0, so the offset alone is left, and that is the truncated
            // mean of the channels.
            const int g = (p.r + p.g + p.b) / 3;
            EXPECT_EQ(pic.PixelAt(y, x), MakePixel(g, g, g)) << x << "," << y;
        }
}

TEST(AdjustSaturation, HalfAndDouble) {
    const struct {
        int s;
        TPixel24 in, out;
    } cases[] = {
        // g = 110: g + (v - g) / 2
        {128, MakePixel(200, 100, 30), MakePixel(155, 105, 70)},
        // M = 400, 201, 61 and k = -111: 289 and -50 are clamped
        {510, MakePixel(200, 100, 30), MakePixel(255, 90, 0)},
        {510, MakePixel(90, 90, 90), MakePixel(90, 90, 90)},
    };
    // For s = 128 the sum 330 gives g = 110 and M[110] = 55, so k = 55; red becomes M[200] + 55 =
    // 100 + 55 = 155.
    for (const auto& c : cases) {
        TFastDIB pic = Flat(1, 1, c.in);
        AdjustSaturation(pic, c.s);
        EXPECT_EQ(pic.PixelAt(0, 0), c.out) << c.s;
    }
}

TEST(ColourBalance, AmountsFarOutOfRangeStayDefined) {
    // Not reachable from the sliders; must not overflow.
    const int extremes[] = {INT32_MIN, -70000, 70000, INT32_MAX};
    for (int a : extremes) {
        (void)LightnessTable(a);
        (void)ContrastTable(a);
        // The shift is capped at 255 either way, so the middle entry 128 ends at 0 or at 255.
        EXPECT_EQ(ChannelShiftTable(a)[128], a < 0 ? 0 : 255);
        TFastDIB pic = Gradient(5, 5);
        AdjustSaturation(pic, a);
    }
}
