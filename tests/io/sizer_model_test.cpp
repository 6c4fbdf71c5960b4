/*
 * Checks the model behind the resize dialog, which turns typed sizes, percentages and presets into
 * one resulting PixelSize. OnShow supplies the current size, the Type methods accept or refuse
 * text as it is entered, and the Leave methods return an error when a field holds no number.
 * Custom size, preset and percent mode share the same result, so many of the tests check what one
 * of them resets or keeps of another. State also carries over from one showing to the next.
 */
#include <gtest/gtest.h>

#include "io/sizer_model.h"

TEST(SizerModel, FirstShowingLoadsTheCurrentSize) {
    SizerModel m;
    EXPECT_TRUE(m.FirstShowing());
    m.OnShow({256, 200});
    EXPECT_FALSE(m.FirstShowing());
    EXPECT_EQ(m.Selected(), SizerModel::kCustom);
    EXPECT_EQ(m.WidthText(), "256");
    EXPECT_EQ(m.HeightText(), "200");
    EXPECT_EQ(m.Result(), (PixelSize{256, 200}));
    EXPECT_EQ(m.CurrentSizeText(), "Width 256  Height 200");
    EXPECT_FALSE(m.PercentMode());
    EXPECT_EQ(m.PercentWidthText(), "50");
    EXPECT_EQ(m.PercentHeightText(), "50");
}

TEST(SizerModel, PercentModeTakesThePercentOfTheCurrentSize) {
    struct Case { const char* pct; int expected; };
    // Fractions are dropped: 33 % of 256 is 84.48 and gives 84, 999 % is 2557.44 and gives 2557.
    for (const Case c : {Case{"50", 128}, Case{"33", 84}, Case{"100", 256}, Case{"999", 2557}}) {
        SizerModel m;
        m.OnShow({256, 256});
        m.SetPercentMode();
        EXPECT_TRUE(m.PercentFieldsEnabled());
        EXPECT_TRUE(m.TypePercentWidth(c.pct));
        EXPECT_TRUE(m.TypePercentHeight(c.pct));
        EXPECT_EQ(m.Result(), (PixelSize{c.expected, c.expected})) << c.pct;
        EXPECT_EQ(m.WidthText(), std::to_string(c.expected)) << c.pct;
        // False means no error was returned. The result was already right while typing, and
        // leaving the field must not change it.
        EXPECT_FALSE(m.LeavePercentWidth());
        EXPECT_EQ(m.Result().width, c.expected);
    }
}

TEST(SizerModel, PercentModeTruncates) {
    SizerModel m;
    m.OnShow({255, 99});
    m.SetPercentMode();  // 50 % of 255 and 99
    // 127.5 and 49.5 both lose their half. Turning percent mode on is enough to compute this from
    // the default 50, before anything is typed.
    EXPECT_EQ(m.Result(), (PixelSize{127, 49}));
    // An emptied percent field does not recompute; leaving it is refused.
    EXPECT_TRUE(m.TypePercentWidth(""));
    EXPECT_EQ(m.Result().width, 127);
    EXPECT_TRUE(m.LeavePercentWidth().has_value());
    EXPECT_EQ(m.Result().width, 127);
}

TEST(SizerModel, FieldDigitLimits) {
    SizerModel m;
    m.OnShow({256, 256});
    EXPECT_TRUE(m.TypeWidth("9999"));
    // Width takes four digits and height three. A refused text leaves the field as it was, so 9999
    // remains.
    EXPECT_FALSE(m.TypeWidth("10000"));
    EXPECT_EQ(m.WidthText(), "9999");
    EXPECT_TRUE(m.TypeHeight("999"));
    EXPECT_FALSE(m.TypeHeight("1000"));
    EXPECT_EQ(m.HeightText(), "999");
    EXPECT_FALSE(m.TypeWidth("12a"));
    EXPECT_FALSE(m.TypeWidth("-1"));
    EXPECT_FALSE(m.LeaveWidth());
    EXPECT_FALSE(m.LeaveHeight());
    EXPECT_EQ(m.Result(), (PixelSize{9999, 999}));
    // Percent fields take input only in percent mode, up to three digits.
    EXPECT_FALSE(m.TypePercentWidth("20"));
    m.SetPercentMode();
    EXPECT_FALSE(m.TypePercentWidth("1000"));
    EXPECT_TRUE(m.TypePercentWidth("200"));
    // 200 % of 256 is 512. The percentage applies to the size given to OnShow, not to the 9999
    // typed above.
    EXPECT_EQ(m.Result().width, 512);
}

TEST(SizerModel, AProgramWrittenHeightIsNotCut) {
    SizerModel m;
    m.OnShow({1600, 1200});
    // The three-digit limit applies to typing, so a current height of 1200 is shown whole and
    // survives leaving the field.
    EXPECT_EQ(m.HeightText(), "1200");
    EXPECT_FALSE(m.LeaveHeight());
    EXPECT_EQ(m.Result(), (PixelSize{1600, 1200}));
}

TEST(SizerModel, LeavingAnEmptyFieldIsRefusedAndKeepsTheResult) {
    SizerModel m;
    m.OnShow({256, 256});
    // An empty text has to be accepted while typing, as the user may be clearing the field; it is
    // refused on leaving.
    EXPECT_TRUE(m.TypeWidth(""));
    const auto error = m.LeaveWidth();
    ASSERT_TRUE(error.has_value());
    EXPECT_NE(error->find("not a valid integer"), std::string::npos) << *error;
    EXPECT_EQ(m.Result().width, 256);
}

TEST(SizerModel, PresetSetsTheResultWithoutTouchingTheFields) {
    SizerModel m;
    m.OnShow({256, 256});
    m.SetPercentMode();
    // A preset also ends percent mode, and the width and height texts report its size.
    m.SelectPreset(SizerModel::k1024x768);
    EXPECT_EQ(m.Result(), (PixelSize{1024, 768}));
    EXPECT_EQ(m.WidthText(), "1024");
    EXPECT_EQ(m.HeightText(), "768");
    EXPECT_FALSE(m.PercentMode());
    EXPECT_FALSE(m.PercentFieldsEnabled());
    m.SelectPreset(SizerModel::k640x480);
    EXPECT_EQ(m.Result(), (PixelSize{640, 480}));
}

TEST(SizerModel, EnteringAFieldAfterAPresetResetsToTheCurrentSize) {
    SizerModel m;
    m.OnShow({256, 128});
    m.SelectPreset(SizerModel::k800x600);
    m.EnterField();
    EXPECT_EQ(m.Selected(), SizerModel::kCustom);
    // The preset is dropped in favour of the size from OnShow, not of anything typed before.
    EXPECT_EQ(m.Result(), (PixelSize{256, 128}));
    EXPECT_EQ(m.WidthText(), "256");
    // Entering again with custom selected keeps what was typed.
    EXPECT_TRUE(m.TypeWidth("77"));
    m.EnterField();
    EXPECT_EQ(m.WidthText(), "77");
}

TEST(SizerModel, CancelKeepsACustomSizeForTheNextShowing) {
    SizerModel m;
    m.OnShow({256, 256});
    m.EnterField();
    ASSERT_TRUE(m.TypeWidth("300"));
    ASSERT_FALSE(m.LeaveWidth());
    m.EnterField();
    ASSERT_TRUE(m.TypeHeight("200"));
    ASSERT_FALSE(m.LeaveHeight());
    // Cancel: nothing happens to the model.  Next showing:
    m.OnShow({256, 256});
    // OnShow loads the current size on the first showing. Here custom was still selected on the
    // second, so the typed 300 x 200 wins over 256 x 256.
    EXPECT_EQ(m.WidthText(), "300");
    EXPECT_EQ(m.HeightText(), "200");
    EXPECT_EQ(m.Result(), (PixelSize{300, 200}));
}

TEST(SizerModel, APresetLeftSelectedResetsOnTheNextShowing) {
    SizerModel m;
    m.OnShow({256, 256});
    m.SelectPreset(SizerModel::k800x600);
    // Unlike a custom size, a preset is not remembered, so the new current size is loaded.
    m.OnShow({320, 240});
    EXPECT_EQ(m.Selected(), SizerModel::kCustom);
    EXPECT_EQ(m.Result(), (PixelSize{320, 240}));
    EXPECT_EQ(m.WidthText(), "320");
    EXPECT_EQ(m.CurrentSizeText(), "Width 320  Height 240");
}

TEST(SizerModel, PercentModeSurvivesAShowingOfAnotherSize) {
    SizerModel m;
    m.OnShow({256, 256});
    m.SetPercentMode();
    m.OnShow({100, 100});
    EXPECT_TRUE(m.PercentMode());
    EXPECT_EQ(m.Result(), (PixelSize{128, 128}));  // nothing recomputed until a field changes
    EXPECT_TRUE(m.TypePercentWidth("50"));
    // Typing recomputes just its own side, now from the new size: 50 % of 100 is 50, while the
    // height stays at 128.
    EXPECT_EQ(m.Result(), (PixelSize{50, 128}));
}

TEST(SizerModel, CdPresets) {
    struct Case { SizerModel::CdPreset preset; PixelSize size; };
    // These match the CD sizes in inches used for printing, at 96 pixels per inch: 9.5 x 96 = 912,
    // 4.75 x 96 = 456, 5.875 x 96 = 564 and 4.625 x 96 = 444.
    const Case cases[] = {{SizerModel::CdPreset::Front, {912, 456}},
                          {SizerModel::CdPreset::Back, {564, 444}},
                          {SizerModel::CdPreset::FrontHalf, {456, 456}}};
    for (const Case& c : cases) {
        SizerModel m;
        m.OnShow({256, 256});
        // A preset and percent mode are both set first, so that the CD choice has to clear them.
        m.SelectPreset(SizerModel::k640x480);
        m.SetPercentMode();
        m.ChooseCdPreset(c.preset);
        EXPECT_EQ(m.Selected(), SizerModel::kCustom);
        EXPECT_FALSE(m.PercentMode());
        EXPECT_EQ(m.Result(), c.size);
        EXPECT_EQ(m.WidthText(), std::to_string(c.size.width));
        EXPECT_EQ(m.HeightText(), std::to_string(c.size.height));
    }
}
