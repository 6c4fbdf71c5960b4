/*
 * Checks the state behind the JPEG quality dialog: a text field and a slider that follow each
 * other, and a confirmed value that changes only on Confirm. Edits, slider moves, Default and
 * Restore act on the first two, and Cancel sets them back to the confirmed value.
 */
#include <gtest/gtest.h>

#include "core/number_format.h"
#include "io/jpeg_quality_model.h"

TEST(JpegQualityModel, StartsAtNinety) {
    JpegQualityModel m;
    EXPECT_EQ(m.Text(), "90");
    EXPECT_EQ(m.Position(), 90);
    EXPECT_EQ(m.Confirmed(), 90);
}

TEST(JpegQualityModel, EditingClampsAndMovesTheSlider) {
    struct Case {
        const char* typed;
        const char* text;
        int position;
    };
    const Case cases[] = {
        {"50", "50", 50}, {"0", "0", 0}, {"100", "100", 100}, {"-7", "0", 0}, {"250", "100", 100}, {"", "", 33},
    };
    for (const auto& c : cases) {
        JpegQualityModel m;
        // 33 is neither the default nor a result of the other cases, so the empty text can be seen
        // to leave the slider where it was.
        m.MoveSlider(33);
        EXPECT_EQ(m.EditText(c.typed), std::nullopt) << c.typed;
        EXPECT_EQ(m.Text(), c.text) << c.typed;
        EXPECT_EQ(m.Position(), c.position) << c.typed;
    }
}

// Unlike a number out of range, which is clamped without a message, text such as "4x" stays in the
// field as typed and returns a message.
TEST(JpegQualityModel, TextThatIsNoNumberKeepsTheSlider) {
    JpegQualityModel m;
    m.MoveSlider(40);
    const auto message = m.EditText("4x");
    ASSERT_TRUE(message.has_value());
    EXPECT_EQ(*message, InvalidIntegerMessage("4x"));
    EXPECT_EQ(m.Position(), 40);
    EXPECT_EQ(m.Text(), "4x");
}

TEST(JpegQualityModel, SliderDefaultOkAndCancel) {
    JpegQualityModel m;
    m.MoveSlider(120);
    EXPECT_EQ(m.Position(), 100);
    EXPECT_EQ(m.Text(), "100");
    m.MoveSlider(25);
    EXPECT_EQ(m.Text(), "25");
    m.Confirm();
    EXPECT_EQ(m.Confirmed(), 25);
    m.MoveSlider(70);
    m.Cancel();
    EXPECT_EQ(m.Position(), 25);
    EXPECT_EQ(m.Text(), "25");
    // Default changes only the field and the slider; the confirmed value stays 25 until the next
    // Confirm.
    m.Default();
    EXPECT_EQ(m.Text(), "90");
    EXPECT_EQ(m.Position(), 90);
    EXPECT_EQ(m.Confirmed(), 25);
}

TEST(JpegQualityModel, SettingsPresetTheFieldButNotTheConfirmedValue) {
    JpegQualityModel m;
    m.Restore(JpegDialogSettings{"50"});
    EXPECT_EQ(m.Text(), "50");
    EXPECT_EQ(m.Position(), 50);
    EXPECT_EQ(m.Confirmed(), 90);
    EXPECT_EQ(m.Settings().Quality, "50");
    m.Cancel();  // back to the value confirmed at creation
    EXPECT_EQ(m.Text(), "90");
    // Text that is not a whole number falls back to 90, whereas 300 is a number and is clamped to
    // 100.
    for (const char* bad : {"", "abc", "5.5"}) {
        JpegQualityModel n;
        n.Restore(JpegDialogSettings{bad});
        EXPECT_EQ(n.Text(), "90") << bad;
        EXPECT_EQ(n.Position(), 90) << bad;
    }
    JpegQualityModel big;
    big.Restore(JpegDialogSettings{"300"});
    EXPECT_EQ(big.Text(), "100");
}
