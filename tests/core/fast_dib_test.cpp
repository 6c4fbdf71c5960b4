/*
 * Checks the 24-bit surface that the picture code works on: its memory layout, its allocation
 * rules, and the operations that copy, flip, paint, stretch and tile it. Layout comes first
 * because the later tests lean on it, such as whole-buffer compares that include the padding. The
 * surface takes row before column, whereas QImage takes column before row, so the same pixel is
 * written with swapped arguments in the tests that use both.
 */
#include <cstring>

#include <gtest/gtest.h>

#include "core/fast_dib.h"
#include "support/test_support.h"

TEST(FastDib, StrideAndPaddingFollowTheWidth) {
    struct Case { int width, stride, padding; };
    // The stride is 3 * width rounded up to a multiple of 4. Width 17 needs 51 bytes and gets 52;
    // widths 256 and 4 come out even and have no padding.
    const Case cases[] = {{255, 768, 3}, {256, 768, 0}, {1, 4, 1}, {2, 8, 2}, {3, 12, 3}, {4, 12, 0}, {17, 52, 1}};
    for (const auto& c : cases) {
        TFastDIB d(c.width, 2);
        EXPECT_EQ(d.Stride(), c.stride) << c.width;
        EXPECT_EQ(d.RowPadding(), c.padding) << c.width;
        EXPECT_EQ(d.ImageBytes(), 2 * c.stride) << c.width;
        // Rows lie in memory from the top down with no gap beyond the padding, so a pass may step
        // from row to row by the stride.
        EXPECT_EQ(d.Row(1), d.Row(0) + c.stride) << c.width;
    }
}

TEST(FastDib, AllocateKeepsPixelsOnlyForTheSameSize) {
    TFastDIB d(5, 5);
    d.PutPixel(2, 3, MakePixel(1, 2, 3));
    // Asking for the size it already has must not clear the picture; a change of even one column
    // gives a black surface with nothing carried over.
    d.Allocate(5, 5);
    EXPECT_EQ(d.PixelAt(2, 3), MakePixel(1, 2, 3));
    d.Allocate(6, 5);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 6; ++x) EXPECT_EQ(d.PixelAt(y, x), MakePixel(0, 0, 0));
}

TEST(FastDib, RefusedSizesLeaveAnEmptySurface) {
    TFastDIB d(4, 4);
    // 100000 * 100000 * 3 is 3 * 10^10 bytes. The old 4 x 4 picture is gone after the refusal as
    // well, so a caller that still needs it must keep a copy.
    EXPECT_FALSE(d.Allocate(100000, 100000));  // byte count above 32 bits
    EXPECT_EQ(d.Width(), 0);
    EXPECT_EQ(d.Height(), 0);
    EXPECT_EQ(d.Bits(), nullptr);
    EXPECT_FALSE(d.Allocate(-1, 3));
    EXPECT_TRUE(d.Empty());
    // A size of 0 x 0 counts as a success, which makes it the way to empty a surface on purpose.
    EXPECT_TRUE(d.Allocate(0, 0));
}

TEST(FastDib, PutPixelStoresBlueGreenRed) {
    TFastDIB d(3, 2);
    d.PutPixel(1, 2, MakePixel(255, 0, 0));
    // Row 1, column 2 starts 6 bytes into its row, and red is the third byte there.
    const std::uint8_t* p = d.Row(1) + 3 * 2;
    EXPECT_EQ(p[0], 0);
    EXPECT_EQ(p[1], 0);
    EXPECT_EQ(p[2], 255);
}

TEST(FastDib, CopySurfaceTakesSizeAndEveryByte) {
    TFastDIB src = Gradient(17, 13);
    src.Row(0)[3 * 17] = 0xAB;  // padding byte travels too
    TFastDIB dst(4, 4);
    CopySurface(src, dst);
    // The sizes are asserted before the memcmp, which would otherwise read past the end of a
    // smaller target.
    ASSERT_EQ(dst.Width(), 17);
    ASSERT_EQ(dst.Height(), 13);
    EXPECT_EQ(std::memcmp(src.Bits(), dst.Bits(), src.ImageBytes()), 0);
}

TEST(FastDib, ReverseRows) {
    TFastDIB one = Gradient(3, 1);
    TFastDIB before = one;
    // A single row is its own mirror, and with three rows the middle one stays in place while the
    // outer two swap.
    one.ReverseRows();
    EXPECT_EQ(std::memcmp(one.Bits(), before.Bits(), one.ImageBytes()), 0);

    TFastDIB three = Gradient(3, 3);
    TFastDIB orig = three;
    three.ReverseRows();
    for (int x = 0; x < 3; ++x) {
        EXPECT_EQ(three.PixelAt(0, x), orig.PixelAt(2, x));
        EXPECT_EQ(three.PixelAt(1, x), orig.PixelAt(1, x));
        EXPECT_EQ(three.PixelAt(2, x), orig.PixelAt(0, x));
    }
}

TEST(FastDib, PaintRectToClipsToBothSurfaces) {
    const TFastDIB src = Gradient(5, 5);
    TFastDIB dst = Flat(3, 3, MakePixel(9, 9, 9));
    // Rectangle hangs off the source's left and the target's right.
    src.PaintRectTo(dst, 1, 0, 4, 2, -1, 0);
    EXPECT_EQ(dst.PixelAt(0, 0), MakePixel(9, 9, 9));
    EXPECT_EQ(dst.PixelAt(0, 1), MakePixel(9, 9, 9));  // source column -1 does not exist
    EXPECT_EQ(dst.PixelAt(0, 2), src.PixelAt(0, 0));
    EXPECT_EQ(dst.PixelAt(1, 2), src.PixelAt(1, 0));
    EXPECT_EQ(dst.PixelAt(2, 2), MakePixel(9, 9, 9));
    // A negative target position cuts off the source's top left: source pixel (4, 4) lands on (0,
    // 0).
    src.PaintTo(dst, -4, -4);
    EXPECT_EQ(dst.PixelAt(0, 0), src.PixelAt(4, 4));
}

TEST(FastDib, StretchToSamplesNearest) {
    const TFastDIB src = Gradient(2, 2);
    TFastDIB dst(4, 3);
    // The source index is target index * source size / target size, truncated. Four columns take
    // 0, 0, 1, 1 and three rows take 0, 0, 1.
    src.StretchTo(dst, 0, 0, 4, 3);
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 4; ++i) EXPECT_EQ(dst.PixelAt(j, i), src.PixelAt(j * 2 / 3, i * 2 / 4)) << i << "," << j;
}

TEST(FastDib, TileToRepeatsAndCuts) {
    const TFastDIB src = Gradient(3, 2);
    TFastDIB dst(8, 5);
    // Eight columns hold two full tiles of three and a third cut after two; the fifth row starts a
    // third tile.
    src.TileTo(dst, 0, 0, 8, 5);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 8; ++x) EXPECT_EQ(dst.PixelAt(y, x), src.PixelAt(y % 2, x % 3)) << x << "," << y;
    TFastDIB small = Flat(4, 4, MakePixel(1, 1, 1));
    // The area is smaller than the tile, so just its corner is drawn, and pixels outside the area
    // stay as they were.
    Gradient(5, 5).TileTo(small, 0, 0, 2, 2);
    EXPECT_EQ(small.PixelAt(1, 1), Gradient(5, 5).PixelAt(1, 1));
    EXPECT_EQ(small.PixelAt(2, 2), MakePixel(1, 1, 1));
}

TEST(FastDib, ViewSharesMemory) {
    TFastDIB d(17, 3);
    QImage v = d.View();
    EXPECT_EQ(v.format(), QImage::Format_BGR888);
    EXPECT_EQ(v.bytesPerLine(), d.Stride());
    // constBits is used because it never makes QImage detach, so the address compared is the one
    // the view was given.
    EXPECT_EQ(v.constBits(), d.Bits());
    // Written after the view was made, so the view can show it just by reading the same memory.
    d.PutPixel(2, 16, MakePixel(10, 20, 30));
    EXPECT_EQ(v.pixelColor(16, 2), QColor(10, 20, 30));
}

TEST(FastDib, SurfaceFromImageComposesAlphaOverBackground) {
    QImage img(2, 1, QImage::Format_ARGB32);
    img.setPixel(0, 0, qRgba(255, 0, 0, 255));
    img.setPixel(1, 0, qRgba(0, 0, 0, 0));
    TFastDIB d;
    // The opaque red pixel stays, and the fully transparent one takes the blue background, not the
    // black stored in it.
    ASSERT_TRUE(SurfaceFromImage(d, img, MakePixel(0, 0, 255)));
    EXPECT_EQ(d.PixelAt(0, 0), MakePixel(255, 0, 0));
    EXPECT_EQ(d.PixelAt(0, 1), MakePixel(0, 0, 255));
}
