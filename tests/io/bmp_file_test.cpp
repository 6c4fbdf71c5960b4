#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <QImageReader>
#include <QImageWriter>

#include <gtest/gtest.h>

#include "io/bmp_file.h"
#include "io/image_files.h"
#include "support/test_support.h"

namespace fs = std::filesystem;

namespace {

std::vector<char> Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& file, const std::vector<char>& bytes) {
    std::ofstream out(file, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The picture as Qt's reader and SurfaceFromImage make it.
TFastDIB ThroughQt(const fs::path& file) {
    QImageReader reader(QString::fromStdString(file.string()), "bmp");
    TFastDIB out;
    SurfaceFromImage(out, reader.read());
    return out;
}

void ExpectSameBytes(const TFastDIB& a, const TFastDIB& b, const std::string& what) {
    ASSERT_EQ(a.Width(), b.Width()) << what;
    ASSERT_EQ(a.Height(), b.Height()) << what;
    ASSERT_EQ(a.Stride(), b.Stride()) << what;
    EXPECT_TRUE(std::equal(a.Bits(), a.Bits() + a.ImageBytes(), b.Bits())) << what;
}

}  // namespace

// The straight writer gives the very bytes of Qt's writer, padded rows and
// unpadded ones alike.
TEST(PlainBmp, WritesTheBytesOfQtsWriter) {
    const fs::path dir = TempFolder();
    for (auto [w, h] : {std::pair{1, 1}, {3, 3}, {5, 3}, {4, 2}, {7, 5}}) {
        const TFastDIB picture = Gradient(w, h);
        const fs::path ours = dir / "ours.bmp", qt = dir / "qt.bmp";
        const QImage view = picture.ConstView();
        std::string error;
        ASSERT_TRUE(WritePlainBmp(ours.string(), picture, view.dotsPerMeterX(), view.dotsPerMeterY(), &error)) << error;
        QImageWriter writer(QString::fromStdString(qt.string()), "bmp");
        ASSERT_TRUE(writer.write(view));
        EXPECT_EQ(Bytes(ours), Bytes(qt)) << w << " x " << h;
        // And the save command writes them.
        const fs::path saved = dir / "saved.bmp";
        ASSERT_TRUE(SaveImageFile(saved.string(), picture, &error)) << error;
        EXPECT_EQ(Bytes(saved), Bytes(qt)) << w << " x " << h;
    }
}

// Every 24-bit file the straight reader takes gives the same surface as Qt's
// reader: bottom-up, top-down, padded, with a gap before the pixels, with
// the later header kinds.
TEST(PlainBmp, ReadsWhatQtReads) {
    const fs::path dir = TempFolder();
    std::vector<fs::path> files;
    for (const char* sub : {"g", "q"})
        for (const auto& e : fs::directory_iterator(fs::path(TESSELLOR_TESTDATA) / "bmpsuite" / sub))
            if (e.path().extension() == ".bmp") files.push_back(e.path());
    // Written by Qt, with and without row padding.
    for (auto [w, h] : {std::pair{3, 3}, {5, 3}, {4, 4}}) {
        const fs::path f = dir / ("qt" + std::to_string(w) + ".bmp");
        QImageWriter(QString::fromStdString(f.string()), "bmp").write(Gradient(w, h).ConstView());
        files.push_back(f);
    }
    {  // the 5 x 3 one again with its rows top-down (negative height)
        std::vector<char> b = Bytes(dir / "qt5.bmp");
        const std::size_t stride = 16;
        std::vector<char> flipped(b.begin(), b.begin() + 54);
        for (int row = 2; row >= 0; --row)
            flipped.insert(flipped.end(), b.begin() + 54 + row * stride, b.begin() + 54 + (row + 1) * stride);
        flipped[22] = static_cast<char>(0xFD);
        std::fill(flipped.begin() + 23, flipped.begin() + 26, static_cast<char>(0xFF));
        WriteBytes(dir / "topdown.bmp", flipped);
        files.push_back(dir / "topdown.bmp");
    }
    int plain = 0;
    for (const fs::path& f : files) {
        TFastDIB ours;
        if (ReadPlainBmp(f.string(), ours) != PlainBmpRead::Loaded) continue;
        ++plain;
        ExpectSameBytes(ours, ThroughQt(f), f.filename().string());
        TFastDIB loaded;
        std::string error;
        ASSERT_TRUE(LoadImageFile(f.string(), loaded, &error)) << error;
        ExpectSameBytes(loaded, ours, f.filename().string());
    }
    EXPECT_GE(plain, 5);  // the suite's 24-bit files, the 4 made here
}

// Anything but the plain layout is left to the general reader untouched.
TEST(PlainBmp, LeavesOtherFilesAlone) {
    const fs::path dir = TempFolder();
    const fs::path good = dir / "good.bmp";
    QImageWriter(QString::fromStdString(good.string()), "bmp").write(Gradient(5, 3).ConstView());
    const std::vector<char> bytes = Bytes(good);
    struct Case { const char* name; int at; char value; std::size_t keep; };
    const Case cases[] = {
        {"8 bits", 28, 8, 0},      {"compressed", 30, 1, 0}, {"two planes", 26, 2, 0},
        {"no width", 18, 0, 0},    {"truncated", 0, 'B', 60},
    };
    for (const Case& c : cases) {
        std::vector<char> changed = bytes;
        if (c.keep) changed.resize(c.keep);
        else if (c.at == 18) std::fill(changed.begin() + 18, changed.begin() + 22, 0);
        else changed[static_cast<std::size_t>(c.at)] = c.value;
        const fs::path f = dir / "changed.bmp";
        WriteBytes(f, changed);
        TFastDIB picture = Flat(2, 2, MakePixel(9, 9, 9));
        EXPECT_EQ(ReadPlainBmp(f.string(), picture), PlainBmpRead::NotPlain) << c.name;
        EXPECT_EQ(picture.Width(), 2) << c.name;
    }
}
