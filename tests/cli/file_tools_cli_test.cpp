#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <QImage>

#include <gtest/gtest.h>

#include "io/image_files.h"
#include "support/cli_run.h"
#include "support/test_support.h"

namespace fs = std::filesystem;

namespace {


// Uses EXPECT because ASSERT works only in functions that return void. After a failed load the
// test goes on with whatever pic holds.
TFastDIB Load(const std::string& file) {
    TFastDIB pic;
    std::string error;
    EXPECT_TRUE(LoadImageFile(file, pic, &error)) << error;
    return pic;
}

// Nine flat colours, one a pixel, for the printed page.
const TPixel24 kCells[9] = {MakePixel(200, 30, 30), MakePixel(30, 200, 30), MakePixel(30, 30, 200),
                            MakePixel(200, 200, 30), MakePixel(30, 200, 200), MakePixel(200, 30, 200),
                            MakePixel(120, 120, 120), MakePixel(240, 160, 80), MakePixel(80, 160, 240)};

// PutPixel takes the row first. Cell 5 goes to row 5 / 3 = 1 and column 5 % 3 = 2, so the cells
// run left to right and then down, as the print tests expect.
std::string NineCells(const std::string& dir) {
    TFastDIB pic(3, 3);
    for (int i = 0; i < 9; ++i) pic.PutPixel(i / 3, i % 3, kCells[i]);
    const std::string file = dir + "/cells.bmp";
    EXPECT_TRUE(SaveImageFile(file, pic, nullptr));
    return file;
}

// Renders part of the PDF's page with pdftoppm at `dpi` into an image.
QImage Render(const std::string& pdf, int dpi, int x = -1, int y = -1, int w = 0, int h = 0) {
    // The resolution and corner are part of the name, so several renderings of one PDF do not
    // overwrite each other. With -singlefile pdftoppm adds only .png to this name and no page
    // number.
    const std::string base = pdf + "." + std::to_string(dpi) + "." + std::to_string(x) + "." + std::to_string(y);
    // Smoothing is switched off so that edges stay hard and a pixel beside an edge keeps its full
    // colour. A negative x leaves out the crop options and renders the whole page.
    std::string cmd = "pdftoppm -aa no -aaVector no -singlefile -png -r " + std::to_string(dpi);
    if (x >= 0)
        cmd += " -x " + std::to_string(x) + " -y " + std::to_string(y) + " -W " + std::to_string(w) + " -H " +
               std::to_string(h);
    cmd += " '" + pdf + "' '" + base + "'";
    EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd << " (pdftoppm comes with poppler-utils)";
    return QImage(QString::fromStdString(base + ".png"));
}

// Compares channel by channel and allows a small difference, since the colours have passed through
// the PDF and its renderer.
bool Near(QRgb c, TPixel24 p, int tolerance = 6) {
    return std::abs(qRed(c) - p.r) <= tolerance && std::abs(qGreen(c) - p.g) <= tolerance &&
           std::abs(qBlue(c) - p.b) <= tolerance;
}

// All three channels must be below 60. Each colour in kCells has a channel of at least 120, so a
// cell of the picture cannot be taken for the frame.
bool Dark(QRgb c) { return qRed(c) < 60 && qGreen(c) < 60 && qBlue(c) < 60; }

}  // namespace

TEST(CommandLineOutput, TheLastExtensionChoosesTheFormat) {
    const std::string dir = TempFolder();
    const std::string in = dir + "/in.bmp";
    ASSERT_TRUE(SaveImageFile(in, Gradient(5, 3), nullptr));
    struct Case {
        const char* out;
        std::string magic;
    };
    // Covers upper and mixed case and names with two extensions: o.png.bmp must become a BMP and
    // o.bmp.png a PNG.
    const Case cases[] = {{"o.PNG", "\x89PNG"},    {"o.webp", "RIFF"},       {"o.png.bmp", "BM"},
                          {"o.bmp.png", "\x89PNG"}, {"o.Jpeg", "\xFF\xD8"}, {"o.gif.jpg", "\xFF\xD8"}};
    for (const auto& c : cases) {
        // undo has no earlier step to take back here, so it serves as a command that leaves the
        // picture as it is.
        const CliRun r = Cli({"apply", in, dir + "/" + c.out, "undo"});
        ASSERT_EQ(r.status, 0) << c.out << ": " << r.err;
        EXPECT_EQ(ReadFile(dir + "/" + c.out).substr(0, c.magic.size()), c.magic) << c.out;
    }
    // PNG and WebP at --quality 100 keep every byte.
    for (const char* out : {"x.png", "x.webp"}) {
        ASSERT_EQ(Cli({"apply", "--quality", "100", in, dir + "/" + out, "undo"}).status, 0);
        EXPECT_TRUE(SameImage(Load(dir + "/" + out), Gradient(5, 3))) << out;
    }
}

TEST(CommandLineOutput, ANameNoFormatCanBeWrittenUnderIsAUsageErrorBeforeAnyCommand) {
    const std::string dir = TempFolder();
    const std::string in = dir + "/in.bmp";
    ASSERT_TRUE(SaveImageFile(in, Gradient(5, 3), nullptr));
    struct Case {
        const char* out;
        const char* words;
    };
    const Case cases[] = {{"o.tif", "reads TIFF files but does not write them"},
                          {"o.TGA", "reads TGA files but does not write them"},
                          {"o", "no extension"},
                          {"o.txt", "\".txt\" is not a picture format"}};
    for (const auto& c : cases) {
        // Each row has its own log name, so a log found here can only come from this row's run.
        const std::string log = dir + "/" + c.out + ".log";
        const CliRun r = Cli({"apply", "--log", log, in, dir + "/" + c.out, "Negative"});
        EXPECT_EQ(r.status, 2) << c.out;
        EXPECT_NE(r.err.find(c.words), std::string::npos) << r.err;
        EXPECT_FALSE(fs::exists(dir + "/" + c.out)) << c.out;
        EXPECT_FALSE(fs::exists(log)) << "no command ran for " << c.out;
    }
    EXPECT_EQ(Cli({"apply", "--quality", "101", in, dir + "/q.jpg", "undo"}).status, 2);
    EXPECT_FALSE(fs::exists(dir + "/q.jpg"));
}

TEST(CommandLineInfo, PrintsSizeAndFormatOrTheOpeningMessage) {
    const std::string dir = TempFolder();
    struct Case {
        const char* name;
        const char* line;
    };
    const Case cases[] = {{"a.bmp", "37 x 21 BMP\n"}, {"a.png", "37 x 21 PNG\n"}, {"a.WEBP", "37 x 21 WebP\n"},
                          {"a.jpeg", "37 x 21 JPEG\n"}, {"a.gif", "37 x 21 GIF\n"}};
    for (const auto& c : cases) {
        ASSERT_TRUE(SaveImageFile(dir + "/" + c.name, Gradient(37, 21), nullptr));
        const CliRun r = Cli({"info", dir + "/" + c.name});
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, c.line);
    }
    const std::string suite = std::string(TESSELLOR_TESTDATA) + "/bmpsuite/";
    EXPECT_EQ(Cli({"info", suite + "g/pal8nonsquare.bmp"}).out, "127 x 32 BMP\n");
    fs::create_directory(dir + "/folder.png");
    // Only the header is read: a file cut short after it is still told.
    EXPECT_EQ(Cli({"info", suite + "b/shortfile.bmp"}).out, "127 x 64 BMP\n");
    EXPECT_EQ(Cli({"apply", suite + "b/shortfile.bmp", dir + "/never.bmp"}).status, 1);
    for (const std::string& bad : {dir + "/missing.png", dir + "/a.tiff", dir + "/folder.png"}) {
        const CliRun info = Cli({"info", bad});
        const CliRun open = Cli({"apply", bad, dir + "/never.bmp", "undo"});
        EXPECT_EQ(info.status, 1) << bad;
        EXPECT_EQ(open.status, 1) << bad;
        EXPECT_EQ(info.out, "");
        EXPECT_FALSE(info.err.empty());
        EXPECT_EQ(open.err.substr(0, info.err.size()), info.err) << "the same message as opening it";
    }
    EXPECT_EQ(Cli({"info"}).status, 2);
    EXPECT_EQ(Cli({"info", "a.bmp", "b.bmp"}).status, 2);
}

TEST(CommandLineBuffer, CopyAndPasteRunAsTheBufferMenuDoes) {
    const std::string dir = TempFolder();
    const std::string in = dir + "/in.bmp", other = dir + "/other.bmp", log = dir + "/log.txt";
    ASSERT_TRUE(SaveImageFile(in, Gradient(7, 5), nullptr));
    ASSERT_TRUE(SaveImageFile(other, Gradient(4, 6, 90, 10, 200), nullptr));
    // The copy is taken before Negative and pasted after it, so the saved picture must equal the
    // input again.
    CliRun r = Cli({"apply", "--log", log, in, dir + "/o.bmp", "copy-to-buffer", "Negative", "paste-buffer"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(SameImage(Load(dir + "/o.bmp"), Gradient(7, 5)));
    const std::string text = ReadFile(log);
    const auto copy = text.find("Copy Image to Buffer\r\n"), paste = text.find("Paste Buffer to Image\r\n");
    ASSERT_NE(copy, std::string::npos) << text;
    ASSERT_NE(paste, std::string::npos) << text;
    EXPECT_LT(copy, paste);
    // The search starts at the copy's log line, so Negative has to be logged after it.
    EXPECT_NE(text.find("Negative", copy), std::string::npos);

    // --buffer fills the buffer from a file before the commands run. The result takes the size of
    // that picture, 4 by 6, and not the 7 by 5 of the input.
    r = Cli({"apply", "--buffer", other, in, dir + "/p.bmp", "paste-buffer"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(SameImage(Load(dir + "/p.bmp"), Gradient(4, 6, 90, 10, 200)));

    // The buffer does not last from one run to the next: the two runs above filled it, yet
    // paste-buffer finds it empty here.
    r = Cli({"apply", in, dir + "/q.bmp", "paste-buffer"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("buffer is empty"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(dir + "/q.bmp"));
}

TEST(CommandLinePrint, CdCoverFrontIsAFramedLandscapePageCentred) {
    const std::string dir = TempFolder();
    const std::string in = NineCells(dir), pdf = dir + "/cover.pdf";
    const CliRun r = Cli({"print", in, pdf, "--mode", "3"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(ReadFile(pdf).substr(0, 5), "%PDF-");
    // A4 landscape at 600 dpi is 7017 x 4958; 9.5 x 4.75 inches is 5700 x
    // 2850, centred at (658, 1054).  At 60 dpi every cell is 190 x 95.
    const QImage page = Render(pdf, 60);
    ASSERT_FALSE(page.isNull());
    EXPECT_GT(page.width(), page.height()) << "landscape";
    for (int i = 0; i < 9; ++i) {
        // The centre of cell i at 60 dpi, a tenth of the printer's pixels: 658 becomes 66 and 1054
        // becomes 105. For cell 4 this gives x = 66 + 190 + 95 = 351 and y = 105 + 95 + 47 = 247.
        const int x = 66 + 190 * (i % 3) + 95, y = 105 + 95 * (i / 3) + 47;
        EXPECT_TRUE(Near(page.pixel(x, y), kCells[i])) << "cell " << i << " " << std::hex << page.pixel(x, y);
    }
    EXPECT_TRUE(Near(page.pixel(30, 30), MakePixel(255, 255, 255))) << "white outside the picture";
    // The frame: dark on the rectangle's corners, the picture just inside.
    for (auto [cx, cy, cell] : {std::tuple{658, 1054, 0}, std::tuple{658 + 5699, 1054 + 2849, 8}}) {
        // Cuts out 17 by 17 pixels with the corner in the middle, at (8, 8). The second corner is
        // the last pixel of the picture, hence 5699 and 2849 and not 5700 and 2850.
        const QImage corner = Render(pdf, 600, cx - 8, cy - 8, 17, 17);
        ASSERT_EQ(corner.width(), 17);
        bool dark = false;
        // The frame line may lie one pixel off after rendering, so one dark pixel among the nine
        // around the corner is enough.
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) dark = dark || Dark(corner.pixel(8 + dx, 8 + dy));
        EXPECT_TRUE(dark) << "frame at " << cx << "," << cy;
        // Inside and outside swap between the two corners. At the top left, 12 is inside the
        // picture and 3 outside; at the bottom right, 4 is inside and 13 outside.
        const int in = cell == 0 ? 12 : 4, out = cell == 0 ? 3 : 13;
        EXPECT_TRUE(Near(corner.pixel(in, in), kCells[cell])) << std::hex << corner.pixel(in, in);
        EXPECT_TRUE(Near(corner.pixel(out, out), MakePixel(255, 255, 255))) << std::hex << corner.pixel(out, out);
    }
}

TEST(CommandLinePrint, TheDefaultIsScreenSizeTopLeftWithoutAFrame) {
    const std::string dir = TempFolder();
    const std::string in = NineCells(dir), pdf = dir + "/plain.pdf";
    ASSERT_EQ(Cli({"print", in, pdf}).status, 0);
    // 3 pixels at 96 per inch, scale 1.0: 18.75 -> 19 printer pixels from the
    // quarter-inch margin (150, 150), portrait.
    const QImage page = Render(pdf, 60);
    EXPECT_LT(page.width(), page.height());
    // The crop starts at 140, so the picture begins at pixel 10 and its 19 pixels end at 28. Pixel
    // 11 is therefore in the first cell, 27 in the last, and 5 and 32 are on white paper.
    const QImage corner = Render(pdf, 600, 140, 140, 40, 40);
    EXPECT_TRUE(Near(corner.pixel(5, 5), MakePixel(255, 255, 255)));
    EXPECT_TRUE(Near(corner.pixel(11, 11), kCells[0])) << std::hex << corner.pixel(11, 11);
    EXPECT_TRUE(Near(corner.pixel(27, 27), kCells[8])) << std::hex << corner.pixel(27, 27);
    EXPECT_TRUE(Near(corner.pixel(32, 32), MakePixel(255, 255, 255))) << "19 pixels wide, no frame";
    // --scale 2 and --width with its aspect follow the dialog's rules.
    ASSERT_EQ(Cli({"print", in, dir + "/s.pdf", "--scale", "2"}).status, 0);
    // Twice the size is 37.5 printer pixels, from 10 to about 47 in this crop. Pixel 45 is in the
    // last cell, but would be white at scale 1.
    EXPECT_TRUE(Near(Render(dir + "/s.pdf", 600, 140, 140, 60, 60).pixel(45, 45), kCells[8]));
    ASSERT_EQ(Cli({"print", in, dir + "/w.pdf", "--mode", "1", "--width", "1", "--center", "--paper", "letter"}).status, 0);
    // Letter is 5100 x 6600 at 600 dpi; one inch square centred.
    const QImage letter = Render(dir + "/w.pdf", 600, 2250 - 10, 3000 - 10, 620, 620);
    EXPECT_TRUE(Near(letter.pixel(5, 5), MakePixel(255, 255, 255)));
    EXPECT_TRUE(Near(letter.pixel(15, 15), kCells[0]));
    EXPECT_TRUE(Near(letter.pixel(605, 605), kCells[8]));
    EXPECT_TRUE(Near(letter.pixel(615, 615), MakePixel(255, 255, 255)));
}

TEST(CommandLinePrint, BadRequestsWriteNothing) {
    const std::string dir = TempFolder();
    const std::string in = NineCells(dir), pdf = dir + "/never.pdf";
    // Wrong names, values and options, and also options that do not fit the mode, such as --width
    // without --mode 1 or --scale with it.
    const std::vector<std::vector<std::string>> usage = {
        {"print", in, dir + "/never.png"},
        {"print", in},
        {"print", in, pdf, "--mode", "5"},
        {"print", in, pdf, "--width", "3"},
        {"print", in, pdf, "--mode", "1", "--scale", "2"},
        {"print", in, pdf, "--scale", "big"},
        {"print", in, pdf, "--mode", "1", "--width", "wide"},
        {"print", in, pdf, "--paper", "a3"},
        {"print", in, pdf, "--colour"},
    };
    for (const auto& args : usage) {
        const CliRun r = Cli(args);
        EXPECT_EQ(r.status, 2) << args.back() << ": " << r.err;
        EXPECT_FALSE(fs::exists(pdf));
    }
    CliRun r = Cli({"print", dir + "/missing.bmp", pdf});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("missing.bmp"), std::string::npos);
    // The options are well formed and fit the mode, so a width of 100000 is not a usage error; the
    // print itself fails with status 1.
    r = Cli({"print", in, pdf, "--mode", "1", "--width", "100000", "--height", "1"});
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_FALSE(fs::exists(pdf));
}

TEST(CommandLineProgram, ReadsAndWritesThePluginFormatsWithoutAWindowSystem) {
    // The program itself, outside the test's application object.
    const std::string dir = TempFolder();
    ASSERT_TRUE(SaveImageFile(dir + "/in.png", Gradient(9, 7), nullptr));
    const std::string run = std::string(TESSELLOR_CLI_PATH) + " ";
    // The paths are quoted for the shell. Each call overwrites out.txt, so after the info call it
    // holds that command's output alone.
    auto sh = [&](const std::string& args) {
        return std::system((run + args + " > '" + dir + "/out.txt' 2>&1").c_str());
    };
    ASSERT_EQ(sh("apply --quality 100 '" + dir + "/in.png' '" + dir + "/o.webp' undo"), 0) << ReadFile(dir + "/out.txt");
    // The picture must come back exactly, as WebP at quality 100 keeps every pixel; the steps
    // below then use this file as their input.
    EXPECT_TRUE(SameImage(Load(dir + "/o.webp"), Gradient(9, 7)));
    ASSERT_EQ(sh("info '" + dir + "/o.webp'"), 0);
    EXPECT_EQ(ReadFile(dir + "/out.txt"), "9 x 7 WebP\n");
    ASSERT_EQ(sh("print '" + dir + "/o.webp' '" + dir + "/o.pdf' --mode 2"), 0) << ReadFile(dir + "/out.txt");
    EXPECT_EQ(ReadFile(dir + "/o.pdf").substr(0, 5), "%PDF-");
}
