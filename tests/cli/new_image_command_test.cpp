#include <sstream>

#include <gtest/gtest.h>

#include "cli/command_line.h"
#include "io/image_files.h"
#include "support/cli_run.h"
#include "support/test_support.h"

TEST(NewImageCommand, ClearsToTheBrushAtTheSameSizeAndLogs) {
    const std::string dir = TempFolder();
    const std::string in = dir + "/in.bmp", out = dir + "/out.bmp", log = dir + "/VornLog.txt";
    ASSERT_TRUE(SaveImageFile(in, Gradient(17, 13), nullptr));
    std::ostringstream o, e;
    ASSERT_EQ(RunCommandLine({"apply", in, out, "new-image", "--brush", "102030", "--log", log}, o, e), 0) << e.str();
    TFastDIB result;
    ASSERT_TRUE(LoadImageFile(out, result, nullptr));
    ASSERT_EQ(result.Width(), 17);
    ASSERT_EQ(result.Height(), 13);
    for (int y = 0; y < 13; ++y)
        for (int x = 0; x < 17; ++x) ASSERT_EQ(result.PixelAt(y, x), MakePixel(0x10, 0x20, 0x30)) << x << "," << y;
    EXPECT_EQ(LoggedLines(log), "New Image, Color R: 16 G: 32 B: 48\r\n");

    // Undo brings the picture back.
    ASSERT_EQ(RunCommandLine({"apply", in, out, "new-image", "undo"}, o, e), 0) << e.str();
    ASSERT_TRUE(LoadImageFile(out, result, nullptr));
    EXPECT_EQ(result.PixelAt(12, 16), Gradient(17, 13).PixelAt(12, 16));
}
