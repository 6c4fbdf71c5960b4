/*
 * Writes each gradient three times, through the plain BMP writer, Qt's writer and the general save
 * call, and compares the files whole on disk.
 */
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <QImageWriter>

#include <gtest/gtest.h>

#include "io/bmp_file.h"
#include "io/image_files.h"
#include "support/test_support.h"

namespace fs = std::filesystem;

namespace {

// Binary mode and unformatted iterators keep line-end and whitespace bytes as they are; a file
// that cannot be opened gives an empty vector.
std::vector<char> Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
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
        // The header also holds the resolution, so it is taken from the same view that Qt's writer
        // gets.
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
