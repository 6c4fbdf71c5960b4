// The command line in scripts and pipes: "-" in and out, conversion without a
// command, header-only info, JSON, seeded runs, the error output, the
// resolution written, the log's start lines and the refusals of black:WxH.
#include <filesystem>
#include <sstream>

#include <QByteArray>
#include <QImage>
#include <QImageReader>
#include <QProcess>
#include <QStringList>
#include <gtest/gtest.h>

#include "cli/command_line.h"
#include "cli/error_output.h"
#include "core/qt_text.h"
#include "io/image_files.h"
#include "io/picture_header.h"
#include "support/cli_run.h"
#include "support/test_support.h"

namespace fs = std::filesystem;

namespace {

CliRun CliWithInput(const std::vector<std::string>& args, const std::string& input) {
    std::istringstream in(input);
    std::ostringstream out, err;
    const int status = RunCommandLine(args, in, out, err);
    return {status, out.str(), err.str()};
}

// The built `tessellor`, standard input from `inputFile` (when given).
struct ProgramRun {
    int status = -1;
    std::string out, err;
};
ProgramRun RunTessellor(const std::vector<std::string>& args, const std::string& inputFile = {}) {
    QProcess p;
    QStringList list;
    for (const std::string& a : args) list << QText(a);
    if (!inputFile.empty()) p.setStandardInputFile(QText(inputFile));
    p.start(QStringLiteral(TESSELLOR_CLI_PATH), list);
    EXPECT_TRUE(p.waitForFinished(120000));
    return {p.exitCode(), p.readAllStandardOutput().toStdString(), p.readAllStandardError().toStdString()};
}

std::string Bytes(const std::string& path) { return ReadFile(path); }

std::uint32_t Be32At(const std::string& s, std::size_t at) {
    return (std::uint32_t(std::uint8_t(s[at])) << 24) | (std::uint8_t(s[at + 1]) << 16) |
           (std::uint8_t(s[at + 2]) << 8) | std::uint8_t(s[at + 3]);
}
std::uint32_t Le32At(const std::string& s, std::size_t at) {
    return std::uint8_t(s[at]) | (std::uint8_t(s[at + 1]) << 8) | (std::uint8_t(s[at + 2]) << 16) |
           (std::uint32_t(std::uint8_t(s[at + 3])) << 24);
}

std::uint32_t Crc32(const std::string& bytes) {
    std::uint32_t c = 0xFFFFFFFFu;
    for (const char ch : bytes) {
        c ^= std::uint8_t(ch);
        for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
    }
    return c ^ 0xFFFFFFFFu;
}

// A PNG that is only its signature and header chunk (no pixel data).
std::string HeaderOnlyPng(std::uint32_t w, std::uint32_t h) {
    std::string png = "\x89PNG\r\n\x1A\n";
    auto be = [&](std::uint32_t v) {
        for (int s = 24; s >= 0; s -= 8) png += char((v >> s) & 0xFF);
    };
    be(13);
    png += "IHDR";
    be(w);
    be(h);
    png += std::string("\x08\x02\x00\x00\x00", 5);
    be(Crc32(png.substr(12)));
    return png;
}

}  // namespace

TEST(ShellUse, DashReadsStandardInputByContentAndWritesStandardOutput) {
    const std::string dir = TempFolder();
    const TFastDIB picture = Gradient(5, 3);
    for (const char* name : {"in.png", "in.bmp", "in.gif", "in.webp"}) {
        ASSERT_TRUE(SaveImageFile(dir + "/" + name, picture, nullptr));
        // The same picture read from the file and from standard input.
        const CliRun fromFile = Cli({"apply", dir + "/" + name, dir + "/a.bmp", "Negative"});
        const CliRun fromPipe = CliWithInput({"apply", "-", "-", "Negative", "--format", "bmp"}, Bytes(dir + "/" + name));
        ASSERT_EQ(fromFile.status, 0) << fromFile.err;
        ASSERT_EQ(fromPipe.status, 0) << name << fromPipe.err;
        EXPECT_EQ(fromPipe.out, Bytes(dir + "/a.bmp")) << name;
    }
    // Each --format writes its own format's bytes: the same as a file of it.
    for (const char* format : {"png", "jpg", "gif", "webp", "bmp"}) {
        const CliRun r = CliWithInput({"apply", "-", "-", "--format", format}, Bytes(dir + "/in.png"));
        ASSERT_EQ(r.status, 0) << r.err;
        const std::string file = dir + "/conv." + format;
        ASSERT_EQ(Cli({"apply", dir + "/in.png", file}).status, 0);
        EXPECT_EQ(r.out, Bytes(file)) << format;
    }
    // Nothing that is a picture, or nothing at all.
    for (const std::string& junk : {std::string(), std::string("hello, world")}) {
        const CliRun r = CliWithInput({"apply", "-", dir + "/never.bmp"}, junk);
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.err.find("standard input"), std::string::npos) << r.err;
        EXPECT_FALSE(fs::exists(dir + "/never.bmp"));
    }
    // Through the real program's pipes, too.
    const ProgramRun piped = RunTessellor({"apply", "-", "-", "four-way-flip", "--format", "png"}, dir + "/in.png");
    ASSERT_EQ(piped.status, 0) << piped.err;
    EXPECT_TRUE(piped.err.empty()) << piped.err;
    QImage back;
    ASSERT_TRUE(back.loadFromData(QByteArray::fromStdString(piped.out), "png"));
    EXPECT_EQ(back.size(), QSize(10, 6));
}

TEST(ShellUse, ApplyWithoutACommandConverts) {
    const std::string dir = TempFolder();
    const TFastDIB picture = Gradient(6, 4);
    ASSERT_TRUE(SaveImageFile(dir + "/in.bmp", picture, nullptr));
    const CliRun r = Cli({"apply", dir + "/in.bmp", dir + "/out.png"});
    ASSERT_EQ(r.status, 0) << r.err;
    TFastDIB back;
    ASSERT_TRUE(LoadImageFile(dir + "/out.png", back, nullptr));
    EXPECT_TRUE(SameImage(back, picture));
    // --format overrides the name's extension.
    ASSERT_EQ(Cli({"apply", dir + "/in.bmp", dir + "/out.bin.png", "--format", "bmp"}).status, 0);
    EXPECT_EQ(Bytes(dir + "/out.bin.png"), Bytes(dir + "/in.bmp"));
}

TEST(ShellUse, InfoReadsOnlyTheHeaderAndTellsPicturesPastTheLimits) {
    const std::string dir = TempFolder();
    WriteFile(dir + "/huge.png", HeaderOnlyPng(100000, 3));
    WriteFile(dir + "/fits.png", HeaderOnlyPng(4096, 4096));
    const CliRun huge = Cli({"info", dir + "/huge.png"});
    ASSERT_EQ(huge.status, 0) << huge.err;
    EXPECT_EQ(huge.out, "100000 x 3 PNG (past the limits, the program cannot open it: " + CheckPictureSize(100000, 3) +
                            ")\n");
    EXPECT_EQ(Cli({"info", dir + "/fits.png"}).out, "4096 x 4096 PNG\n");
    // Opening it says the same limit, without decoding.
    const CliRun open = Cli({"apply", dir + "/huge.png", dir + "/o.bmp"});
    EXPECT_EQ(open.status, 1);
    EXPECT_NE(open.err.find(CheckPictureSize(100000, 3)), std::string::npos) << open.err;

    const CliRun json = Cli({"info", "--json", dir + "/huge.png"});
    EXPECT_EQ(json.out, "{\"file\":\"" + dir + "/huge.png\",\"format\":\"PNG\",\"width\":100000,\"height\":3," +
                            "\"withinLimits\":false,\"limits\":\"" + CheckPictureSize(100000, 3) + "\"}\n");
    EXPECT_EQ(CliWithInput({"info", "--json", "-"}, HeaderOnlyPng(7, 9)).out,
              "{\"file\":\"-\",\"format\":\"PNG\",\"width\":7,\"height\":9,\"withinLimits\":true}\n");
    EXPECT_EQ(Cli({"info", "--bogus", dir + "/fits.png"}).status, 2);
}

TEST(ShellUse, HeaderReaderAgreesWithTheDecoderForEveryFormat) {
    const std::string dir = TempFolder();
    const TFastDIB picture = Gradient(37, 21);
    for (const char* name : {"a.bmp", "a.png", "a.gif", "a.jpg", "a.webp"}) {
        ASSERT_TRUE(SaveImageFile(dir + "/" + name, picture, nullptr));
        std::string error;
        const auto h = ReadPictureFileHeader(dir + "/" + name, &error);
        ASSERT_TRUE(h) << name << ": " << error;
        EXPECT_EQ(h->width, 37) << name;
        EXPECT_EQ(h->height, 21) << name;
    }
    // Qt's own writers for the formats the program only reads, and a lossy WebP.
    QImage image(19, 11, QImage::Format_RGB888);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(QText(dir + "/b.tif"), "tiff"));
    // Qt reads TGA only: an uncompressed 24-bit one by hand.
    std::string tga(18, '\0');
    tga[2] = 2;
    tga[12] = 19;
    tga[14] = 11;
    tga[16] = 24;
    tga += std::string(19 * 11 * 3, '\x40');
    WriteFile(dir + "/b.tga", tga);
    ASSERT_TRUE(image.save(QText(dir + "/b.webp"), "webp", 50));
    for (const char* name : {"b.tif", "b.tga", "b.webp"}) {
        std::string error;
        const auto h = ReadPictureFileHeader(dir + "/" + name, &error);
        ASSERT_TRUE(h) << name << ": " << error;
        EXPECT_EQ(h->width, 19) << name;
        EXPECT_EQ(h->height, 11) << name;
    }
    const CliRun tiff = Cli({"info", dir + "/b.tif"});
    EXPECT_EQ(tiff.out, "19 x 11 TIFF\n");
}

TEST(ShellUse, SeamJsonIsOneObject) {
    const std::string dir = TempFolder();
    ASSERT_TRUE(SaveImageFile(dir + "/flat.bmp", Flat(4, 4, MakePixel(9, 9, 9)), nullptr));
    const CliRun r = Cli({"seam", "--json", dir + "/flat.bmp"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "{\"score\":0.000000,\"leftRight\":0.000000,\"topBottom\":0.000000,\"file\":\"" + dir +
                         "/flat.bmp\",\"width\":4,\"height\":4}\n");
    EXPECT_EQ(CliWithInput({"seam", "-"}, Bytes(dir + "/flat.bmp")).out, Cli({"seam", dir + "/flat.bmp"}).out);
}

TEST(ShellUse, ASeedAloneRepeatsTheReseedingEffects) {
    const std::string dir = TempFolder();
    for (const char* effect : {"Plasma Cloud", "SuperNova"}) {
        // Through the program, in two processes started at different times.
        const ProgramRun a = RunTessellor({"apply", "black:24x24", dir + "/a.bmp", effect, "--seed", "7"});
        const ProgramRun b = RunTessellor({"apply", "black:24x24", dir + "/b.bmp", effect, "--seed", "7"});
        ASSERT_EQ(a.status, 0) << a.err;
        ASSERT_EQ(b.status, 0) << b.err;
        EXPECT_EQ(Bytes(dir + "/a.bmp"), Bytes(dir + "/b.bmp")) << effect;
        // The seed alone reads the clock as 0.
        ASSERT_EQ(Cli({"apply", "black:24x24", dir + "/c.bmp", effect, "--seed", "7", "--clock", "0"}).status, 0);
        EXPECT_EQ(Bytes(dir + "/c.bmp"), Bytes(dir + "/a.bmp")) << effect;
        ASSERT_EQ(Cli({"apply", "black:24x24", dir + "/d.bmp", effect, "--seed", "7", "--clock", "5"}).status, 0);
        EXPECT_NE(Bytes(dir + "/d.bmp"), Bytes(dir + "/a.bmp")) << effect;
    }
}

TEST(ShellUse, DamagedFilesGiveOneMessageWithoutLibraryText) {
    const std::string dir = TempFolder();
    ASSERT_TRUE(SaveImageFile(dir + "/whole.png", BusyPicture(64, 64), nullptr));
    const std::string png = Bytes(dir + "/whole.png");
    WriteFile(dir + "/cut.png", png.substr(0, png.size() / 2));
    QImage image(32, 32, QImage::Format_RGB888);
    image.fill(Qt::blue);
    ASSERT_TRUE(image.save(QText(dir + "/whole.tif"), "tiff"));
    std::string tiff = Bytes(dir + "/whole.tif");
    // The first directory's offset pointed past the end.
    tiff[4] = tiff[5] = tiff[6] = '\x7F';
    WriteFile(dir + "/lying.tif", tiff);
    WriteFile(dir + "/cut.webp", std::string("RIFF\x10\0\0\0WEBPVP8 ", 16));
    for (const char* name : {"cut.png", "lying.tif", "cut.webp"}) {
        const ProgramRun r = RunTessellor({"apply", dir + "/" + name, dir + "/o.bmp", "Negative"});
        EXPECT_EQ(r.status, 1) << name;
        ASSERT_FALSE(r.err.empty()) << name;
        std::istringstream lines(r.err);
        int count = 0;
        for (std::string line; std::getline(lines, line); ++count)
            EXPECT_EQ(line.rfind("tessellor: ", 0), 0u) << name << ": " << line;
        EXPECT_NE(r.err.find(name), std::string::npos) << "the message names the file: " << r.err;
        EXPECT_EQ(r.err.find("libpng"), std::string::npos) << r.err;
        EXPECT_EQ(r.err.find("TIFFFetch"), std::string::npos) << r.err;
        EXPECT_EQ(r.err.find("TIFFRead"), std::string::npos) << r.err;
        EXPECT_EQ(r.err.find("QBuffer"), std::string::npos) << r.err;
        EXPECT_LE(count, 2) << r.err;
    }
    // A usage error's lines all carry the prefix too.
    const ProgramRun usage = RunTessellor({"apply", "black:5x5"});
    EXPECT_EQ(usage.status, 2);
    std::istringstream lines(usage.err);
    for (std::string line; std::getline(lines, line);) EXPECT_EQ(line.rfind("tessellor: ", 0), 0u) << line;
}

TEST(ShellUse, PrefixedLinesPrefixEachLineOnce) {
    std::ostringstream target;
    {
        PrefixedLines prefixed(target.rdbuf());
        std::ostream err(&prefixed);
        err << "one\ntessellor: two\nthree" << std::flush << " more\n";
    }
    EXPECT_EQ(target.str(), "tessellor: one\ntessellor: two\ntessellor: three more\n");
}

TEST(ShellUse, PicturesCarryNinetySixDotsPerInchFromEitherFrontEnd) {
    const std::string dir = TempFolder();
    // The program without a window (no screen to follow) ...
    ASSERT_EQ(RunTessellor({"apply", "black:4x4", dir + "/c.bmp"}).status, 0);
    ASSERT_EQ(RunTessellor({"apply", "black:4x4", dir + "/c.png"}).status, 0);
    // ... and this process, which has a screen, as the window does.
    ASSERT_TRUE(SaveImageFile(dir + "/w.bmp", TFastDIB(4, 4), nullptr));
    ASSERT_TRUE(SaveImageFile(dir + "/w.png", TFastDIB(4, 4), nullptr));
    for (const char* bmp : {"c.bmp", "w.bmp"}) {
        const std::string b = Bytes(dir + "/" + bmp);
        ASSERT_GE(b.size(), 54u);
        EXPECT_EQ(Le32At(b, 38), 3780u) << bmp;
        EXPECT_EQ(Le32At(b, 42), 3780u) << bmp;
    }
    for (const char* png : {"c.png", "w.png"}) {
        const std::string p = Bytes(dir + "/" + png);
        const auto at = p.find("pHYs");
        ASSERT_NE(at, std::string::npos) << png;
        EXPECT_EQ(Be32At(p, at + 4), 3780u) << png;
        EXPECT_EQ(Be32At(p, at + 8), 3780u) << png;
    }
    EXPECT_EQ(Bytes(dir + "/c.bmp"), Bytes(dir + "/w.bmp"));
    EXPECT_EQ(Bytes(dir + "/c.png"), Bytes(dir + "/w.png"));
}

TEST(ShellUse, TheLogBeginsAndContinuesAsTheWindowsLog) {
    const std::string dir = TempFolder();
    const std::string log = dir + "/VornLog.txt";
    ASSERT_EQ(Cli({"apply", "black:12x10", dir + "/o.bmp", "Negative", "--log", log}).status, 0);
    EXPECT_EQ(ReadFile(log),
              "Log starts  - current Gradient: Width 12, Height 10, Gradient vertical centre, From Color R: 0 G: 0 "
              "B: 128, To Color R: 0 G: 255 B: 255, Angle 0\r\nNegative\r\n");
    ASSERT_EQ(Cli({"apply", "black:3x3", dir + "/o.bmp", "Negative", "--log", log, "--gradient", "2,FF0000,00FF00,45"})
                  .status,
              0);
    EXPECT_EQ(ReadFile(log),
              "Log starts  - current Gradient: Width 12, Height 10, Gradient vertical centre, From Color R: 0 G: 0 "
              "B: 128, To Color R: 0 G: 255 B: 255, Angle 0\r\nNegative\r\n<=Appending to Existing Log=>\r\n"
              "Negative\r\n");
}

TEST(ShellUse, RotateSeamlessOfANonSquarePictureLogsThenStops) {
    const std::string dir = TempFolder();
    const std::string log = dir + "/log.txt";
    const CliRun r = Cli({"apply", "black:6x4", dir + "/o.bmp", "Negative", "Rotate Seamless", "--log", log});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("Image must be square.  ReSize and try again."), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(dir + "/o.bmp"));
    EXPECT_EQ(LoggedLines(log), "Negative\r\nRotate Seamless\r\n");
}

TEST(ShellUse, EveryInputTakesBlackAndSaysWhenItIsPastTheLimits) {
    const std::string dir = TempFolder();
    const CliRun print = Cli({"print", "black:20x10", dir + "/p.pdf"});
    EXPECT_EQ(print.status, 0) << print.err;
    EXPECT_TRUE(fs::exists(dir + "/p.pdf"));
    const CliRun preview = Cli({"preview", "black:3x2", dir + "/v.bmp", "--tiles", "2x2"});
    ASSERT_EQ(preview.status, 0) << preview.err;
    TFastDIB sheet;
    ASSERT_TRUE(LoadImageFile(dir + "/v.bmp", sheet, nullptr));
    EXPECT_EQ(sheet.Width(), 6);
    EXPECT_EQ(sheet.Height(), 4);
    EXPECT_EQ(Cli({"seam", "black:4x4"}).out, "0.00\t0.00\t0.00\n");
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"apply", "black:99999999999x1", dir + "/o.bmp"},
          {"print", "black:99999999999x1", dir + "/q.pdf"},
          {"preview", "black:99999999999x1", dir + "/q.bmp"},
          {"seam", "black:1x99999999999999999999999"}}) {
        const CliRun r = Cli(args);
        EXPECT_EQ(r.status, 2) << args[0];
        EXPECT_EQ(r.err.find("needs a size"), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("limit"), std::string::npos) << args[0] << ": " << r.err;
    }
    EXPECT_NE(Cli({"print", "black:axb", dir + "/q.pdf"}).err.find("needs a size"), std::string::npos);
}
