/*
 * Tests the templates that turn a log line into its values and back, and the readers for single
 * values. Matching gives the slot texts, or nothing if the literal parts differ, and filling the
 * same template with those texts must rebuild the line. The value readers then accept only the
 * exact spelling used in the log.
 */
#include "log/log_template.h"

#include <gtest/gtest.h>

#include "core/colour.h"

namespace {

using Texts = std::vector<std::string>;

TEST(LogTemplate, MatchesAndFillsBothWays) {
    struct Case {
        const char* pattern;
        const char* line;
        std::optional<Texts> texts;
    };
    // An empty list means a match without slots, while nullopt means no match. Ordinary slots stop
    // at the first occurrence of the following literal and a last slot takes the rest, so "X 1 Y 2
    // Y 3" gives "1" and "2 Y 3".
    const Case cases[] = {
        {"Edge Merge 1/{d}", "Edge Merge 1/16", Texts{"16"}},
        {"Edge Merge 1/{d}", "Edge Merge 1/", Texts{""}},
        {"Edge Merge 1/{d}", "Edge Merge 2/16", std::nullopt},
        {"4 Way Flip", "4 Way Flip", Texts{}},
        {"4 Way Flip", "4 Way Flip ", std::nullopt},
        {"Scroll Right {a}", "Scroll Right -3", Texts{"-3"}},
        {"X {x} Y {y}", "X 1 Y 2 Y 3", Texts{"1", "2 Y 3"}},
        // A greedy slot runs to the last occurrence of the literal after it.
        {"\"{*t}\" , at {x}", "\"say \" , at \" , at 5", Texts{"say \" , at ", "5"}},
        {"\"{t}\" , at {x}", "\"say \" , at \" , at 5", Texts{"say ", "\" , at 5"}},
        {"Pen {p}, Brush {b}", "Pen R: 1 G: 2 B: 3, Brush R: 4 G: 5 B: 6",
         Texts{"R: 1 G: 2 B: 3", "R: 4 G: 5 B: 6"}},
    };
    for (const Case& c : cases) {
        const auto texts = MatchLogTemplate(c.pattern, c.line);
        EXPECT_EQ(texts, c.texts) << c.pattern << " | " << c.line;
        // Guards the dereference below, since the cases without a match have nothing to fill in.
        if (texts) {
            EXPECT_EQ(FillLogTemplate(c.pattern, *texts), c.line) << c.pattern;
        }
    }
    // The star stays part of the slot name, so callers can tell a greedy slot from an ordinary
    // one.
    EXPECT_EQ(LogTemplateSlots("a {x} b {*y} c"), (std::vector<std::string_view>{"x", "*y"}));
}

TEST(LogTemplate, ValueTexts) {
    EXPECT_EQ(LogInteger("-12"), -12);
    EXPECT_EQ(LogInteger("0"), 0);
    // The whole text must be a number: a plus sign, a fraction or a space on either side is
    // refused, not skipped.
    for (const char* bad : {"", "+1", "1.5", "1 ", " 1", "x"}) EXPECT_FALSE(LogInteger(bad)) << bad;
    EXPECT_EQ(LogBool("True"), true);
    EXPECT_EQ(LogBool("False"), false);
    EXPECT_FALSE(LogBool("true"));
    EXPECT_EQ(LogColour("R: 255 G: 0 B: 7"), RGBColour(255, 0, 7));
    // Uses the writer of colour texts, so writer and reader must agree on the format.
    EXPECT_EQ(LogColour(ColourText(RGBColour(12, 34, 56))), RGBColour(12, 34, 56));
    // Components must lie between 0 and 255, and all three labelled parts must be present.
    for (const char* bad : {"R: 256 G: 0 B: 0", "R: -1 G: 0 B: 0", "R: 1 G: 2", "R: 1 G: 2 B: x", "1 2 3"})
        EXPECT_FALSE(LogColour(bad)) << bad;
}

}  // namespace
