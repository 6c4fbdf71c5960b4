#include <gtest/gtest.h>

#include "core/colour.h"
#include "core/number_format.h"
#include "core/pixel_math.h"
#include "core/random.h"

TEST(MulDivRound, RoundsHalvesAwayFromZero) {
    struct Case { int a, b, c, expected; };
    const Case cases[] = {{1, 1, 2, 1},   {-1, 1, 2, -1},  {3, 1, 2, 2},     {5, 1, 4, 1},   {7, 1, 4, 2},
                          {1, 1, 0, -1},  {10, 3, -4, -8}, {-10, 3, -4, 8},  {2147483647, 2, 2, 2147483647},
                          {100000, 100000, 100000, 100000}};
    for (const auto& c : cases) EXPECT_EQ(MulDivRound(c.a, c.b, c.c), c.expected) << c.a << "*" << c.b << "/" << c.c;
}

TEST(RoundHalfEven, GoesToTheEvenNeighbour) {
    EXPECT_EQ(RoundHalfEven(0.5), 0);
    EXPECT_EQ(RoundHalfEven(1.5), 2);
    EXPECT_EQ(RoundHalfEven(2.5), 2);
    EXPECT_EQ(RoundHalfEven(-2.5), -2);
    EXPECT_EQ(RoundHalfEven(2.5000001), 3);
    EXPECT_EQ(RoundHalfEven(8.5L), 8);
}

TEST(TRandom, FollowsTheLinearCongruence) {
    TRandom r;
    EXPECT_EQ(r.Seed(), 0u);
    // seed 0 -> 1 -> 134775814; draws are the high 32 bits of seed * n.
    EXPECT_EQ(r.Below(100), 0);
    EXPECT_EQ(r.Seed(), 1u);
    EXPECT_EQ(r.Below(1000), static_cast<int>((134775814ull * 1000) >> 32));
    EXPECT_EQ(r.Seed(), 134775814u);
    r.SetClock([] { return 4321u; });
    r.Randomize();
    EXPECT_EQ(r.Seed(), 4321u);
}

TEST(NumberFormat, General15Digits) {
    struct Case { long double v; const char* text; };
    const Case cases[] = {{3.0L, "3"},
                          {static_cast<long double>(2.7f), "2.70000004768372"},
                          {static_cast<long double>(0.75f), "0.75"},
                          {32.0L, "32"},
                          {-128.0L, "-128"},
                          {0.1L, "0.1"},
                          {1e15L, "1E15"},
                          {123456789012345.0L, "123456789012345"},
                          {0.00001L, "0.00001"},
                          {0.000001L, "1E-6"},
                          {0.0L, "0"}};
    for (const auto& c : cases) EXPECT_EQ(FormatGeneral15(c.v), c.text);
    EXPECT_EQ(FormatFloat32(2.5f, ','), "2,5");
}

TEST(NumberFormat, Fixed2) {
    EXPECT_EQ(FormatFixed2(0.75L), "0.75");
    EXPECT_EQ(FormatFixed2(1.0L), "1.00");
    EXPECT_EQ(FormatFixed2(-1.0L), "-1.00");
    EXPECT_EQ(FormatFixed2(0.5L, ','), "0,50");
}

TEST(NumberFormat, Parsing) {
    EXPECT_EQ(ParseInt32("42"), 42);
    EXPECT_EQ(ParseInt32(" -7 "), -7);
    EXPECT_EQ(ParseInt32("+3"), 3);
    EXPECT_EQ(ParseInt32("-2147483648"), -2147483647 - 1);
    EXPECT_FALSE(ParseInt32("2147483648"));
    EXPECT_FALSE(ParseInt32("1.5"));
    EXPECT_FALSE(ParseInt32(""));
    EXPECT_FALSE(ParseInt32("-"));
    EXPECT_FALSE(ParseInt32("12a"));
    EXPECT_EQ(*ParseFloat("0.75"), 0.75L);
    EXPECT_EQ(*ParseFloat("0,75", ','), 0.75L);
    EXPECT_FALSE(ParseFloat("0,75"));
    EXPECT_EQ(*ParseFloat("-3"), -3.0L);
    EXPECT_EQ(*ParseFloat("1e3"), 1000.0L);
    EXPECT_FALSE(ParseFloat("abc"));
    EXPECT_FALSE(ParseFloat("1..2"));
    EXPECT_FALSE(ParseFloat("."));
    EXPECT_EQ(InvalidIntegerMessage("x"), "'x' is not a valid integer value");
}

TEST(Colour, TextAndByteOrder) {
    const TColor red = RGBColour(255, 0, 0);
    EXPECT_EQ(red, 0x0000FFu);
    EXPECT_EQ(ColourText(red), "R: 255 G: 0 B: 0");
    EXPECT_EQ(PixelOf(RGBColour(1, 2, 3)), MakePixel(1, 2, 3));
    TColor c = 0;
    EXPECT_TRUE(ParseHexColour("#102030", c));
    EXPECT_EQ(c, RGBColour(0x10, 0x20, 0x30));
    EXPECT_FALSE(ParseHexColour("12345", c));
    EXPECT_FALSE(ParseHexColour("GG0000", c));
}
