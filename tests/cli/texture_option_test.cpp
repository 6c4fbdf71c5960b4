/*
 * Follows a texture choice from the command line into a session. The first test sets answers for a
 * CliHost and lets it answer the texture dialog, the second loads a buffer picture and picks it as
 * the texture, and the third runs two effects through RunCommandLine and rebuilds the expected
 * picture with direct calls.
 */
#include <sstream>

#include <gtest/gtest.h>

#include "cli/cli_host.h"
#include "cli/command_line.h"
#include "commands/session_commands.h"
#include "effects/colour.h"
#include "effects/texture.h"
#include "effects/texture_model.h"
#include "io/image_files.h"
#include "support/test_support.h"

TEST(TextureOption, TheDialogIsAnsweredFromTheOption) {
    const std::string folder = TempFolder();
    const std::string file = folder + "/stone.bmp";
    std::string error;
    ASSERT_TRUE(SaveImageFile(file, Gradient(6, 4), &error)) << error;
    // A texture file ends up in grey, so the loaded one is compared with a grey copy of the
    // picture.
    TFastDIB grey = Gradient(6, 4);
    GrayScale(grey);

    CliAnswers answers;
    std::ostringstream err;
    CliHost host(answers, err);
    Session doc(host);

    // Without --texture the current texture is used.
    doc.Texture.BeginRun(nullptr);
    EXPECT_TRUE(host.RunTextureDialog(doc.Texture));
    EXPECT_EQ(doc.Texture.Source(), "Use Current Texture");

    // The host keeps looking at answers, so a change made after its construction counts in the
    // next dialog.
    answers.texture = file;
    EXPECT_TRUE(host.RunTextureDialog(doc.Texture));
    EXPECT_EQ(doc.Texture.Source(), "Use File " + file);
    EXPECT_TRUE(SameImage(doc.Texture.Texture(), grey));
    EXPECT_FALSE(host.TakeFailure());

    answers.texture = "buffer";
    // With a null buffer the answer "buffer" must fail, and the texture taken from the file stays
    // in use.
    doc.Texture.BeginRun(nullptr);
    EXPECT_FALSE(host.RunTextureDialog(doc.Texture));
    EXPECT_TRUE(host.TakeFailure());
    EXPECT_NE(err.str().find("--texture buffer: the buffer holds no picture"), std::string::npos) << err.str();
    EXPECT_TRUE(SameImage(doc.Texture.Texture(), grey));

    answers.texture = folder + "/none.bmp";
    EXPECT_FALSE(host.RunTextureDialog(doc.Texture));
    EXPECT_TRUE(host.TakeFailure());
}

TEST(TextureOption, BufferFileFillsTheBuffer) {
    const std::string file = TempFolder() + "/buffer.bmp";
    std::string error;
    ASSERT_TRUE(SaveImageFile(file, Gradient(5, 3), &error)) << error;
    ScriptedHost host;
    Session doc(host);
    // A failed load leaves the buffer marked unfilled and 256 wide.
    EXPECT_FALSE(LoadBufferFile(doc, file + ".missing", &error));
    EXPECT_FALSE(doc.BufferFilled);
    EXPECT_EQ(doc.BufferImage.Width(), 256);
    ASSERT_TRUE(LoadBufferFile(doc, file, &error)) << error;
    EXPECT_TRUE(doc.BufferFilled);
    EXPECT_TRUE(SameImage(doc.BufferImage, Gradient(5, 3)));
    // The texture dialog's "buffer" answer then takes it.
    doc.Texture.BeginRun(&doc.BufferImage);
    ASSERT_TRUE(ApplyTextureChoice(doc.Texture, "buffer", &error)) << error;
    EXPECT_EQ(doc.Texture.Source(), "Use Buffer");
}

TEST(TextureOption, PlasmaAndMapTextureRunFromTheCommandLine) {
    const std::string folder = TempFolder();
    std::ostringstream out, err;
    ASSERT_EQ(RunCommandLine({"apply", "--clock", "5000", "--set", "EffectVals52=90", "black:16x12",
                              folder + "/p.bmp", "Plasma Cloud", "Map Texture"},
                             out, err),
              0)
        << err.str();
    TFastDIB got, expected(16, 12);
    std::string error;
    ASSERT_TRUE(LoadImageFile(folder + "/p.bmp", got, &error)) << error;
    TRandom r;
    // The fixed clock matches --clock 5000, and the 90 below matches EffectVals52; the two sides
    // must be changed together.
    r.SetClock([] { return 5000u; });
    // Plasma comes first, as on the command line. The texture step then scales by sin(0.502) *
    // 1.8, about 0.87, taking 200 to about 173.
    ASSERT_TRUE(PlasmaCloud(expected, 90, r));
    // The starting texture: every channel times sin(128 / 255) * 1.8.
    MapTextureWith(expected, Flat(16, 12, MakePixel(128, 128, 128)), MapTextureTable(1.8f));
    EXPECT_TRUE(SameImage(got, expected));
}
