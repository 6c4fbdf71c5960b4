/*
 * Checks the bitmap encoder twice over: its bytes are compared in memory with those of Qt's
 * writer, and a picture saved and loaded through a file must come back unchanged.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QByteArray>
#include <QImageWriter>

#include "io/bmp_encoder.h"
#include "io/image_files.h"
#include "support/test_support.h"

// The encoder writes what the toolkit's writer wrote before it, byte for
// byte, for widths with every row padding.
TEST(BmpEncoder, MatchesTheToolkitsWriter) {
    // With three bytes a pixel and rows filled to a multiple of four, widths 1, 2, 3 and 4 need 1,
    // 2, 3 and 0 bytes of padding.
    for (const auto& [w, h] : {std::pair{1, 1}, {2, 3}, {3, 3}, {4, 2}, {5, 5}}) {
        const TFastDIB picture = Gradient(w, h);
        QByteArray expected;
        QBuffer buffer(&expected);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "bmp");
        ASSERT_TRUE(writer.write(picture.ConstView()));
        std::vector<std::uint8_t> bytes;
        EncodeBmp(picture, bytes);
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()), expected.toStdString()) << w << " x " << h;
    }
}

TEST(BmpEncoder, ReadsBackAsThePicture) {
    const std::string path = TempFolder() + "/p.bmp";
    const TFastDIB picture = Gradient(5, 3);
    std::string error;
    ASSERT_TRUE(SaveImageFile(path, picture, &error)) << error;
    TFastDIB back;
    ASSERT_TRUE(LoadImageFile(path, back, &error)) << error;
    EXPECT_TRUE(SameImage(back, picture));
}
