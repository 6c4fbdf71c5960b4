/*
 * Exercises the text tool from its dialog model up to letters in the picture. The model and the
 * line layout are tested alone first; the fixture then joins a session, the drawing tools and the
 * text tool. There a press with the text tool selected runs Start, which shows a scripted dialog;
 * an accepted answer leaves a pending text with a preview, DragMove shifts it, and Stamp paints
 * the letters and logs them. Fonts must be loaded with FormCreate before an answer can pick one by
 * name.
 */
#include "tools/text_tool.h"

#include <gtest/gtest.h>

#include "commands/session_commands.h"
#include "support/test_support.h"
#include "tools/drawing_tools.h"

namespace {

TEST(TextDialog, StartsAsTheFormCreatesIt) {
    TextDialogModel m;
    // The fonts arrive unsorted and FormCreate orders them by name, so the start selection is an
    // index into the sorted list: Arial 0, MS Sans Serif 1, Zeta 2.
    m.FormCreate({{"Zeta", 4}, {"Arial", 4}, {"MS Sans Serif", 1}});
    EXPECT_EQ(m.Fonts[0].name, "Arial");
    EXPECT_EQ(m.FontIndex, 1);  // "MS Sans Serif", sorted second
    EXPECT_EQ(m.SizeIndex, 3);
    EXPECT_EQ(kTextSizes[3], "8");
    EXPECT_EQ(m.Text, "Your Text Here");
    EXPECT_TRUE(IsTrueType(m.Fonts[0]));
    EXPECT_FALSE(IsTrueType(m.Fonts[1]));
    TextDialogModel none;
    none.FormCreate({{"DejaVu Sans", 4}});
    // With no "MS Sans Serif" in the list nothing is selected; -1 must be ruled out before
    // FontIndex is used on Fonts.
    EXPECT_EQ(none.FontIndex, -1);
}

TEST(TextDialog, TypingAFontNameSelectsTheFirstMatchIgnoringCase) {
    TextDialogModel m;
    m.FormCreate({{"Courier", 4}, {"Arimo", 4}, {"Arial", 4}, {"Bitstream", 4}});
    // "ari" fits both Arimo and Arial. Arimo was handed in first, but the search runs over the
    // sorted list, where Arial comes first.
    m.FontNameChange("ari");
    EXPECT_EQ(m.Fonts[static_cast<std::size_t>(m.FontIndex)].name, "Arial");
    m.FontNameChange("ARIM");
    EXPECT_EQ(m.Fonts[static_cast<std::size_t>(m.FontIndex)].name, "Arimo");
    m.FontNameChange("xyz");  // no match: the selection stays
    EXPECT_EQ(m.Fonts[static_cast<std::size_t>(m.FontIndex)].name, "Arimo");
    EXPECT_EQ(m.FontName, "xyz");
    EXPECT_EQ(m.SampleFontName, "MS Sans Serif");  // the sample is not updated
}

TEST(TextDialog, SizesAndStylesUpdateTheSample) {
    TextDialogModel m;
    m.FormCreate({});
    // The sample takes the typed number itself and not the list entry: 13 leaves the list at index
    // 0 while the sample is 13.
    m.SizeChange("13");
    EXPECT_EQ(m.SizeIndex, 0);
    EXPECT_EQ(m.SampleSize, 13);
    m.SizeChange("24");
    EXPECT_EQ(kTextSizes[static_cast<std::size_t>(m.SizeIndex)], "24");
    m.SizeChange("1x");  // ignored without a message
    EXPECT_EQ(m.SampleSize, 24);
    // Another control updating the sample reports the bad size.
    const auto error = m.StyleClick(3);
    ASSERT_TRUE(error);
    EXPECT_NE(error->find("1x"), std::string::npos);
    EXPECT_EQ(m.StyleText, "Bold Italic");
    // The bad size stops the update before the style reaches the sample, so StyleText already says
    // Bold Italic while SampleStyle is still 0.
    EXPECT_EQ(m.SampleStyle, 0);
    // Choosing a listed size replaces the bad text, and the update that now succeeds also brings
    // the style chosen before it: size 12 and style 3 together.
    EXPECT_FALSE(m.SizeClick(7));
    EXPECT_EQ(m.SampleSize, 12);
    EXPECT_EQ(m.SampleStyle, 3);
    EXPECT_TRUE(m.SampleFont().bold());
    EXPECT_TRUE(m.SampleFont().italic());
}

TEST(TextDialog, StyleNames) {
    // The style number works as two bits, 1 for bold and 2 for italic, which makes 3 both.
    const char* names[] = {"Normal", "Bold", "Italic", "Bold Italic"};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(StyleLogName(i), names[i]);
}

TEST(TextLayout, LinesAlignWithinTheWidestLinePlusTheWidestCharacter) {
    QFont font("DejaVu Sans");
    font.setPointSize(12);
    font.setStyleStrategy(QFont::NoAntialias);
    // The last argument is the alignment: 0 left, 1 centre, 2 right.
    const TextLayout left = LayOutText("WWWWWW\nii", font, 0);
    const TextLayout centre = LayOutText("WWWWWW\nii", font, 1);
    const TextLayout right = LayOutText("WWWWWW\nii", font, 2);
    ASSERT_EQ(left.lines.size(), 2u);
    EXPECT_EQ(left.lines[1].text, "ii");
    EXPECT_EQ(left.width, centre.width);
    EXPECT_GT(left.lines[1].baseline, left.lines[0].baseline);
    // The height is the number of lines times the distance between baselines, here two lines.
    EXPECT_EQ(left.height, 2 * (left.lines[1].baseline - left.lines[0].baseline));
    EXPECT_EQ(left.lines[0].x, 0);
    EXPECT_EQ(left.lines[1].x, 0);
    // The wide line fills all but the widest character's room.
    const int room = right.lines[0].x;
    EXPECT_GT(room, 0);
    EXPECT_EQ(centre.lines[0].x, room / 2);
    // Aligned right, a line ends at the box's right edge, so the box width less its x gives the
    // width of "ii" without measuring it again.
    const int narrow = left.width - right.lines[1].x;
    EXPECT_EQ(centre.lines[1].x, (left.width - narrow) / 2);
}

// The order of the members matters: doc is built on host, and tools and text on doc, so each must
// be declared after what it refers to.
struct Texting : ::testing::Test {
    ScriptedHost host;
    Session doc{host};
    DrawingTools tools{doc};
    TextTool text{doc};
    std::string logPath;

    void SetUp() override {
        doc.TakeNewPicture(Flat(60, 40, MakePixel(10, 200, 30)));
        logPath = TempFolder() + "/VornLog.txt";
        std::string error;
        ASSERT_TRUE(doc.Log.StartNew(logPath, &error)) << error;
        text.Dialog.FormCreate({{"DejaVu Sans", 4}});
        tools.SelectTool(DrawingTool::Text);
        tools.onTextPress = [this](int x, int y) { text.Start(tools, x, y); };
    }
    std::string Log() const { return ReadFile(logPath); }
    // Queues one dialog answer: setUp plays the user's input on the model, and returning true
    // accepts it. With nothing queued the dialog counts as cancelled.
    void Answer(std::function<void(TextDialogModel&)> setUp) {
        host.textDialogAnswers.push_back([setUp](TextDialogModel& m) {
            setUp(m);
            return true;
        });
    }
};

TEST_F(Texting, CancelLeavesThePictureButKeepsThePressSnapshot) {
    tools.MouseDown(MouseButton::Left, 3, 4);
    EXPECT_EQ(host.textDialogShowings, 1);
    EXPECT_FALSE(text.Pending());
    EXPECT_FALSE(tools.TextPending);
    // The undo snapshot belongs to the press, not to the stamp, so it stays even though the
    // picture is unchanged.
    EXPECT_FALSE(doc.Undo.UndoEmpty());
    EXPECT_EQ(Log(), "");
}

TEST_F(Texting, StampsTheLettersInsideTheMeasuredBoxOnly) {
    Answer([](TextDialogModel& m) {
        m.FontNameChange("DejaVu Sans");
        m.SizeChange("10");
        m.MemoChange("Hi\nthere");
        m.ColourChange(RGBColour(255, 0, 0));
        m.StyleClick(1);
    });
    tools.MouseDown(MouseButton::Left, 5, 6);
    ASSERT_TRUE(text.Pending());
    EXPECT_TRUE(tools.TextPending);
    // This reference is read again after Stamp below, so Stamp has to leave the preview's pixels
    // in place.
    const TFastDIB& preview = text.Preview();
    ASSERT_EQ(preview.Width(), text.Layout().width);
    ASSERT_EQ(preview.Height(), text.Layout().height);
    EXPECT_EQ(text.Background(), RGBColour(255, 255, 255));
    // The preview holds only the background and the text colour (no
    // antialiasing), and some of each.
    int letters = 0;
    for (int y = 0; y < preview.Height(); ++y)
        for (int x = 0; x < preview.Width(); ++x) {
            const TPixel24 p = preview.PixelAt(y, x);
            ASSERT_TRUE(p == MakePixel(255, 255, 255) || p == MakePixel(255, 0, 0)) << x << "," << y;
            letters += p == MakePixel(255, 0, 0);
        }
    EXPECT_GT(letters, 0);
    EXPECT_EQ(preview.PixelAt(preview.Height() - 1, 0), MakePixel(255, 255, 255));

    // A move over the picture sets the drawing flag while the text waits.
    tools.MouseMove(1, 1);
    EXPECT_TRUE(tools.Drawing());
    // The centre follows the mouse.
    const int w = text.Layout().width, h = text.Layout().height;
    // The point is relative to the floating text, which moves until its centre lies there: 4 right
    // and 3 down of the centre takes it from 5, 6 to 9, 9.
    text.DragMove(w / 2 + 4, h / 2 + 3);
    EXPECT_EQ(text.Left(), 9);
    EXPECT_EQ(text.Top(), 9);
    EXPECT_EQ(host.status[2], "X: 9");
    EXPECT_EQ(host.status[3], "Y: 9");

    text.Stamp(tools);
    EXPECT_FALSE(text.Pending());
    EXPECT_FALSE(tools.TextPending);
    int stamped = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 60; ++x) {
            const TPixel24 p = doc.WorkImage.PixelAt(y, x);
            const bool inside = x >= 9 && x < 9 + w && y >= 9 && y < 9 + h;
            if (!inside) ASSERT_EQ(p, MakePixel(10, 200, 30)) << x << "," << y;
            // Inside: the letters exactly where the preview has them, the
            // picture elsewhere (no background).
            else if (preview.PixelAt(y - 9, x - 9) == MakePixel(255, 0, 0)) {
                ASSERT_EQ(p, MakePixel(255, 0, 0)) << x << "," << y;
                ++stamped;
            } else {
                ASSERT_EQ(p, MakePixel(10, 200, 30)) << x << "," << y;
            }
        }
    // Equal counts also show that no letter pixel was lost beyond the 60 x 40 picture.
    EXPECT_EQ(stamped, letters);
    // The log gives the place after the move, not the press at 5, 6, and writes the line break in
    // the text as "\r\n".
    EXPECT_EQ(Log(), "Text Tool, Font DejaVu Sans, Size 10, Color R: 255 G: 0 B: 0, Style Bold \"Hi\r\nthere\" , "
                     "Location X 9 Y 9\r\n");
    doc.UndoCommand();
    EXPECT_EQ(doc.WorkImage.PixelAt(9, 9), MakePixel(10, 200, 30));
}

TEST_F(Texting, WhiteTextGetsABlackPreviewAndIsStampedWithoutBackground) {
    Answer([](TextDialogModel& m) {
        m.FontNameChange("DejaVu Sans");
        m.ColourChange(RGBColour(255, 255, 255));
        m.StyleClick(3);
    });
    tools.MouseDown(MouseButton::Middle, 0, 0);
    ASSERT_TRUE(text.Pending());
    // White letters would vanish on the usual white background, so the preview turns black.
    EXPECT_EQ(text.Background(), RGBColour(0, 0, 0));
    EXPECT_EQ(text.Preview().PixelAt(0, 0), MakePixel(0, 0, 0));
    text.Stamp(tools);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 60; ++x) {
            const TPixel24 p = doc.WorkImage.PixelAt(y, x);
            // A black pixel here would mean that the preview's background had been stamped too.
            ASSERT_TRUE(p == MakePixel(10, 200, 30) || p == MakePixel(255, 255, 255)) << x << "," << y;
        }
    EXPECT_NE(Log().find(", Style Bold Italic \"Your Text Here\" , Location X 0 Y 0\r\n"), std::string::npos);
}

TEST_F(Texting, AnEmptyTextStampsNothingButIsLogged) {
    Answer([](TextDialogModel& m) { m.MemoChange(""); });
    tools.MouseDown(MouseButton::Left, 2, 2);
    ASSERT_TRUE(text.Pending());
    EXPECT_EQ(text.Dialog.SampleText, "Tessellor 99");
    text.Stamp(tools);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 60; ++x) ASSERT_EQ(doc.WorkImage.PixelAt(y, x), MakePixel(10, 200, 30));
    EXPECT_NE(Log().find(", Style Normal \"\" , Location X 2 Y 2\r\n"), std::string::npos);
}

}  // namespace
