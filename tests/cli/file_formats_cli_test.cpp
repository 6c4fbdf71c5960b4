/*
 * Converts one picture from format to format through RunCommandLine and checks that each output
 * file starts with the bytes of the format its extension names and still has its size.
 */
#include <sstream>

#include <gtest/gtest.h>

#include "cli/command_line.h"
#include "io/image_files.h"
#include "support/test_support.h"

TEST(CommandLineFormats, OutputIsWrittenInTheFormatItsExtensionSelects) {
    const std::string dir = TempFolder();
    struct Case {
        const char* in;
        const char* out;
        std::string magic;
    };
    // The order of the rows matters: each one reads the file the row before it wrote, so a.bmp is
    // the only picture saved beforehand.
    const Case cases[] = {
        {"a.bmp", "b.jpg", "\xFF\xD8"},
        {"b.jpg", "c.gif", "GIF89a"},
        {"c.gif", "d.bmp", "BM"},
        {"d.bmp", "e.jpeg", "\xFF\xD8"},
    };
    ASSERT_TRUE(SaveImageFile(dir + "/a.bmp", Gradient(17, 13), nullptr));
    for (const auto& c : cases) {
        std::ostringstream out, err;
        const int status = RunCommandLine({"apply", dir + "/" + c.in, dir + "/" + c.out, "Soften More"}, out, err);
        ASSERT_EQ(status, 0) << c.in << " -> " << c.out << ": " << err.str();
        EXPECT_EQ(ReadFile(dir + "/" + c.out).substr(0, c.magic.size()), c.magic) << c.out;
        TFastDIB back;
        ASSERT_TRUE(LoadImageFile(dir + "/" + c.out, back, nullptr)) << c.out;
        EXPECT_EQ(back.Width(), 17);
        EXPECT_EQ(back.Height(), 13);
    }
    std::ostringstream out, err;
    // An extension that cannot be written is a usage error, and the message names the file.
    EXPECT_EQ(RunCommandLine({"apply", dir + "/a.bmp", dir + "/x.tga", "Soften More"}, out, err), 2);
    EXPECT_NE(err.str().find("x.tga"), std::string::npos) << err.str();
}
