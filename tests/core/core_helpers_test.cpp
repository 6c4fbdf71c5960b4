/*
 * Checks small helpers that don't depend on each other: integer and float rounding, wrapping of
 * indices and positions, case-blind text, random draws, number texts and colours. Most tests walk
 * a table of inputs with expected results and print the input when one fails. The random generator
 * carries its seed from call to call, so the order of the draws in its test matters.
 */
#include <cmath>
#include <cstdint>
#include <limits>

#include <gtest/gtest.h>

#include "core/colour.h"
#include "core/number_format.h"
#include "core/pixel_math.h"
#include "core/random.h"
#include "core/text_case.h"

TEST(MulDivRound, RoundsHalvesAwayFromZero) {
    struct Case { int a, b, c, expected; };
    // A divisor of 0 gives -1 instead of a trap. 10 * 3 / -4 is -7.5 and goes to -8, away from
    // zero. The last two cases have products beyond 32 bits, 100000 * 100000 being 10^10, so the
    // product must be formed in a wider type.
    const Case cases[] = {{1, 1, 2, 1},   {-1, 1, 2, -1},  {3, 1, 2, 2},     {5, 1, 4, 1},   {7, 1, 4, 2},
                          {1, 1, 0, -1},  {10, 3, -4, -8}, {-10, 3, -4, 8},  {2147483647, 2, 2, 2147483647},
                          {100000, 100000, 100000, 100000}};
    for (const auto& c : cases) EXPECT_EQ(MulDivRound(c.a, c.b, c.c), c.expected) << c.a << "*" << c.b << "/" << c.c;
}

TEST(RoundHalfEven, GoesToTheEvenNeighbour) {
    // Exact halves go to the even side: 0.5 to 0, but 1.5 to 2. The value just above 2.5 must go
    // to 3, so the tie rule may not reach past exact halves.
    EXPECT_EQ(RoundHalfEven(0.5), 0);
    EXPECT_EQ(RoundHalfEven(1.5), 2);
    EXPECT_EQ(RoundHalfEven(2.5), 2);
    EXPECT_EQ(RoundHalfEven(-2.5), -2);
    EXPECT_EQ(RoundHalfEven(2.5000001), 3);
    EXPECT_EQ(RoundHalfEven(8.5L), 8);
}

TEST(Wrap64, GivesTheNonNegativeRemainderForAny64BitIndex) {
    struct Case { std::int64_t i; int n, expected; };
    // The C++ % operator keeps the sign of the left side, so -1 % 5 is -1, while an index needs 4.
    // INT64_MIN is the value that can't be negated: 2^63 leaves 2 when divided by 3, so its
    // negative wraps to 1.
    const Case cases[] = {{0, 5, 0},  {4, 5, 4},    {5, 5, 0},  {-1, 5, 4},  {-5, 5, 0},  {-6, 5, 4},
                          {12, 5, 2}, {-12, 5, 3},  {7, 1, 0},  {-7, 1, 0},  {INT64_MIN, 3, 1},
                          {INT64_MAX, 3, 1}, {(std::int64_t{1} << 40) + 3, 7, 5}};
    for (const auto& c : cases) EXPECT_EQ(Wrap64(c.i, c.n), c.expected) << c.i << " mod " << c.n;
}

TEST(FloorDiv, RoundsTowardMinusInfinity) {
    struct Case { long long a, b, expected; };
    // Plain division truncates, so -7 / 2 would be -3; the floor is -4. The results differ just
    // when the signs differ and there is a remainder, which is why -6 / 3 stays -2.
    const Case cases[] = {{7, 2, 3},  {-7, 2, -4}, {7, -2, -4}, {-7, -2, 3},
                          {6, 3, 2},  {-6, 3, -2}, {0, 5, 0},   {-1, 5, -1}};
    for (const auto& c : cases) EXPECT_EQ(FloorDiv(c.a, c.b), c.expected) << c.a << " / " << c.b;
}

TEST(WrappedAxisStep, PicksTheNeighboursAcrossTheEdgeAndTheirWeights) {
    struct Case { float p; int n; int i0, i1; float w0, w1; };
    // i0 is the wrapped cell below the position, i1 the next one, and w1 the fraction past i0.
    // Position -0.25 on 4 cells lies between cells 3 and 0, three quarters of the way to 0. A
    // negative whole position such as -4 gives the pair 3 and 0 with all the weight on 0, so the
    // sample is still cell 0. On a size of 1 both neighbours are cell 0.
    const Case cases[] = {
        {0.0f, 4, 0, 1, 1.0f, 0.0f},     {1.25f, 4, 1, 2, 0.75f, 0.25f},  {3.5f, 4, 3, 0, 0.5f, 0.5f},
        {-0.25f, 4, 3, 0, 0.25f, 0.75f}, {-4.0f, 4, 3, 0, 0.0f, 1.0f},    {9.75f, 4, 1, 2, 0.25f, 0.75f},
        {2.5f, 1, 0, 0, 0.5f, 0.5f},
        // Not finite: taken as 0.  Past 2^24: reduced by the size first.
        {std::numeric_limits<float>::quiet_NaN(), 4, 0, 1, 1.0f, 0.0f},
        {std::numeric_limits<float>::infinity(), 4, 0, 1, 1.0f, 0.0f},
        {33554436.0f, 3, 33554436 % 3, (33554436 % 3 + 1) % 3, 1.0f, 0.0f},
    };
    for (const auto& c : cases) {
        const WrappedTap t = WrappedAxisStep(c.p, c.n);
        EXPECT_EQ(t.i0, c.i0) << c.p;
        EXPECT_EQ(t.i1, c.i1) << c.p;
        EXPECT_FLOAT_EQ(t.w0, c.w0) << c.p;
        EXPECT_FLOAT_EQ(t.w1, c.w1) << c.p;
    }
    // A huge negative position still lands on the picture.
    const WrappedTap far = WrappedAxisStep(-1e30f, 5);
    // At this size a float has no fraction worth checking, so the test asks just for a valid index
    // and its wrapped neighbour.
    EXPECT_GE(far.i0, 0);
    EXPECT_LT(far.i0, 5);
    EXPECT_EQ(far.i1, (far.i0 + 1) % 5);
}

TEST(TextCase, IgnoresTheCaseOfAsciiLettersOnly) {
    struct Case { const char* a; const char* b; bool same, less; };
    // The last two pairs show that letters are folded to lower case before ordering: 'Z' then
    // comes after 'a', and '[' (0x5B) before 'a' (0x61). With folding to upper case '[' would come
    // after 'A' (0x41).
    const Case cases[] = {
        {"Blur", "bLUR", true, false},    {"Blur", "Blurs", false, true},  {"abc", "ABD", false, true},
        {"", "", true, false},            {"Z", "a", false, false},        {"[", "a", false, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SameTextNoCase(c.a, c.b), c.same) << c.a << " ~ " << c.b;
        EXPECT_EQ(LessTextNoCase(c.a, c.b), c.less) << c.a << " < " << c.b;
    }
    // Bytes beyond ASCII are compared as they are, whatever the locale.
    EXPECT_FALSE(SameTextNoCase("\xC4", "\xE4"));
    // The letter x is folded while the high byte beside it must match exactly.
    EXPECT_TRUE(SameTextNoCase("x\xC4", "X\xC4"));
    EXPECT_EQ(AsciiLowered("Tile.JPG\xC4"), "tile.jpg\xC4");
    EXPECT_EQ(AsciiUppered("tile.Gif\xE4"), "TILE.GIF\xE4");
}

TEST(TRandom, FollowsTheLinearCongruence) {
    TRandom r;
    EXPECT_EQ(r.Seed(), 0u);
    // seed 0 -> 1 -> 134775814; draws are the high 32 bits of seed * n.
    EXPECT_EQ(r.Below(100), 0);
    // Each draw first moves the seed to seed * 134775813 + 1 modulo 2^32 and then scales the new
    // seed. From 0 the new seed is 1, and 1 * 100 has nothing in its high half, so the first draw
    // is 0.
    EXPECT_EQ(r.Seed(), 1u);
    // 134775814 * 1000 divided by 2^32 is 31.38, so the draw is 31. Taking the high half keeps a
    // result below its limit without a remainder.
    EXPECT_EQ(r.Below(1000), static_cast<int>((134775814ull * 1000) >> 32));
    EXPECT_EQ(r.Seed(), 134775814u);
    // A fixed clock makes Randomize repeatable: the clock's value becomes the seed unchanged.
    r.SetClock([] { return 4321u; });
    r.Randomize();
    EXPECT_EQ(r.Seed(), 4321u);
}

TEST(NumberFormat, General15Digits) {
    struct Case { long double v; const char* text; };
    // At most 15 significant digits are kept and trailing zeros dropped. A float widened to long
    // double shows its stored error, hence 2.70000004768372. The exponent form starts at 1E15,
    // which would need 16 digits, and below 0.00001 on the small side.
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
    // Two decimals are written even where they are zero, unlike the general format.
    EXPECT_EQ(FormatFixed2(0.75L), "0.75");
    EXPECT_EQ(FormatFixed2(1.0L), "1.00");
    EXPECT_EQ(FormatFixed2(-1.0L), "-1.00");
    EXPECT_EQ(FormatFixed2(0.5L, ','), "0,50");
}

TEST(NumberFormat, Parsing) {
    EXPECT_EQ(ParseInt32("42"), 42);
    // Blanks around the number are allowed, but everything between them must belong to it, so
    // "12a" and "1.5" are refused.
    EXPECT_EQ(ParseInt32(" -7 "), -7);
    EXPECT_EQ(ParseInt32("+3"), 3);
    // Written as a difference because 2147483648 doesn't fit an int, so the minus sign would apply
    // to a wider literal.
    EXPECT_EQ(ParseInt32("-2147483648"), -2147483647 - 1);
    EXPECT_FALSE(ParseInt32("2147483648"));
    EXPECT_FALSE(ParseInt32("1.5"));
    EXPECT_FALSE(ParseInt32(""));
    EXPECT_FALSE(ParseInt32("-"));
    EXPECT_FALSE(ParseInt32("12a"));
    EXPECT_EQ(*ParseFloat("0.75"), 0.75L);
    EXPECT_EQ(*ParseFloat("0,75", ','), 0.75L);
    // With '.' as the separator a comma isn't skipped or taken as the end of the number; the whole
    // text is refused.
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
    // Red sits in the lowest byte, the reverse of the usual hex notation.
    EXPECT_EQ(red, 0x0000FFu);
    EXPECT_EQ(ColourText(red), "R: 255 G: 0 B: 0");
    EXPECT_EQ(PixelOf(RGBColour(1, 2, 3)), MakePixel(1, 2, 3));
    TColor c = 0;
    EXPECT_TRUE(ParseHexColour("#102030", c));
    // The text is read as red, green, blue, so "#102030" becomes the value 0x302010. The '#' is
    // accepted, but five digits or a letter past F are refused.
    EXPECT_EQ(c, RGBColour(0x10, 0x20, 0x30));
    EXPECT_FALSE(ParseHexColour("12345", c));
    EXPECT_FALSE(ParseHexColour("GG0000", c));
}
