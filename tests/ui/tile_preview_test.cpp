#include <QApplication>
#include <QMainWindow>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "support/test_support.h"
#include "ui/tile_preview.h"
#include "effects/seam_meter.h"

TEST(TfTester, ShowsMaximisedHidesTheMainWindowAndRestoresItOnClose) {
    QMainWindow main;
    main.show();
    TfTester tester(&main);
    int closed = 0;
    tester.onClosed = [&] { ++closed; };
    EXPECT_EQ(tester.windowTitle(), "Test Tiles");
    EXPECT_FALSE(tester.isVisible());

    tester.ShowTiles(Gradient(100, 100));
    QApplication::processEvents();
    // The caption carries the seam score of the picture shown.
    EXPECT_EQ(tester.windowTitle().toStdString(), TilePreviewCaption(MeasureSeam(Gradient(100, 100))));
    EXPECT_TRUE(tester.windowTitle().startsWith("Test Tiles - Seam "));
    EXPECT_TRUE(tester.isVisible());
    EXPECT_TRUE(tester.windowState() & Qt::WindowMaximized);
    EXPECT_FALSE(main.isVisible());
    EXPECT_FALSE(main.isEnabled());
    EXPECT_TRUE(tester.isEnabled());
    EXPECT_EQ(tester.Picture().Width(), 100);
    // Painting works at any size.
    tester.resize(300, 200);
    tester.repaint();

    ASSERT_TRUE(tester.Button()->isDefault());
    tester.Button()->click();
    EXPECT_FALSE(tester.isVisible());
    EXPECT_TRUE(main.isVisible());
    EXPECT_TRUE(main.isEnabled());
    EXPECT_EQ(closed, 1);

    // The Enter key presses the default button.
    tester.ShowTiles(Gradient(5, 5));
    QApplication::processEvents();
    QTest::keyClick(&tester, Qt::Key_Return);
    EXPECT_FALSE(tester.isVisible());
    EXPECT_TRUE(main.isVisible());
    EXPECT_EQ(closed, 2);
}

TEST(TfTester, KeysSwitchTheLayoutShownInItsText) {
    QMainWindow main;
    TfTester tester(&main);
    tester.ShowTiles(Gradient(40, 30));
    tester.resize(1000, 700);
    QApplication::processEvents();
    EXPECT_EQ(tester.Layout(), TileLayout::Grid);
    EXPECT_EQ(TfTester::LayoutText(TileLayout::Grid), "Layout: Grid   (keys: G grid, B brick, H half-drop)");
    struct Case { Qt::Key key; TileLayout layout; QPoint at; QPoint source; };
    // Between the two columns of sample text.  Column 11 (x = 450) is odd
    // and so is row 1 (y = 35).
    const Case cases[] = {
        {Qt::Key_B, TileLayout::Brick, QPoint(450, 35), QPoint((450 + 20) % 40, 5)},
        {Qt::Key_H, TileLayout::HalfDrop, QPoint(450, 15), QPoint(10, 0)},
        {Qt::Key_G, TileLayout::Grid, QPoint(450, 35), QPoint(10, 5)},
    };
    const TFastDIB p = Gradient(40, 30);
    for (const Case& c : cases) {
        QTest::keyClick(&tester, c.key);
        EXPECT_EQ(tester.Layout(), c.layout);
        const QImage shown = tester.grab().toImage();
        const TPixel24 want = At(p, c.source.x(), c.source.y());
        EXPECT_EQ(shown.pixel(c.at) & 0xFFFFFF, qRgb(want.r, want.g, want.b) & 0xFFFFFF) << int(c.key);
    }
    EXPECT_TRUE(tester.isVisible());  // the keys do not close it
    tester.Button()->click();
}

#include "effects/make_seamless.h"

TEST(TfTester, TheMKeyComparesThePictureWithItsMakeSeamlessResult) {
    QMainWindow main;
    main.show();
    TfTester tester(&main);
    const TFastDIB picture = Gradient(40, 30);
    tester.ShowTiles(picture);
    QApplication::processEvents();
    EXPECT_EQ(tester.Shows(), PreviewShows::Picture);
    QTest::keyClick(&tester, Qt::Key_M);
    EXPECT_EQ(tester.Shows(), PreviewShows::MakeSeamless);
    TFastDIB expected = picture;
    ASSERT_TRUE(MakeSeamless(expected));
    EXPECT_TRUE(SameImage(tester.ShownPicture(), expected));
    EXPECT_FALSE(SameImage(tester.ShownPicture(), picture));
    EXPECT_TRUE(SameImage(tester.Picture(), picture));  // the picture itself stays
    tester.repaint();
    // Then Quilt Seamless, which a picture under 32 high is too small for,
    // then the picture again.
    QTest::keyClick(&tester, Qt::Key_M);
    EXPECT_EQ(tester.Shows(), PreviewShows::QuiltSeamlessRefused);
    EXPECT_TRUE(SameImage(tester.ShownPicture(), picture));
    QTest::keyClick(&tester, Qt::Key_M);
    EXPECT_EQ(tester.Shows(), PreviewShows::Picture);
    EXPECT_TRUE(SameImage(tester.ShownPicture(), picture));
    EXPECT_TRUE(tester.isVisible());  // M does not close it
    // The layouts lay out the result as they lay out the picture: column 11
    // (x = 450) of a brick layout is odd, row 1 (y = 35) shifted by half a tile.
    tester.resize(1000, 700);
    QApplication::processEvents();
    QTest::keyClick(&tester, Qt::Key_M);
    QTest::keyClick(&tester, Qt::Key_B);
    const TPixel24 want = At(expected, (450 + 20) % 40, 5);
    EXPECT_EQ(tester.grab().toImage().pixel(450, 35) & 0xFFFFFF, qRgb(want.r, want.g, want.b) & 0xFFFFFF);
    QTest::keyClick(&tester, Qt::Key_M);
    QTest::keyClick(&tester, Qt::Key_M);
    EXPECT_EQ(tester.Shows(), PreviewShows::Picture);
    QTest::keyClick(&tester, Qt::Key_G);

    // Short of memory for the transforms: the picture stays, with a note.
    tester.ShowTiles(Gradient(12, 10));
    const std::size_t previous = SetTransformMemoryLimit(64);
    QTest::keyClick(&tester, Qt::Key_M);
    SetTransformMemoryLimit(previous);
    EXPECT_EQ(tester.Shows(), PreviewShows::MakeSeamlessRefused);
    EXPECT_TRUE(SameImage(tester.ShownPicture(), Gradient(12, 10)));
    tester.Button()->click();
    EXPECT_TRUE(main.isVisible());
}

#include "effects/quilt_seamless.h"

TEST(TfTester, TheMKeyShowsQuiltSeamlessAfterMakeSeamless) {
    QMainWindow main;
    main.show();
    TfTester tester(&main);
    const TFastDIB picture = Gradient(64, 48);
    tester.ShowTiles(picture);
    QApplication::processEvents();
    QTest::keyClick(&tester, Qt::Key_M);
    QTest::keyClick(&tester, Qt::Key_M);
    EXPECT_EQ(tester.Shows(), PreviewShows::QuiltSeamless);
    TFastDIB expected = picture;
    ASSERT_TRUE(QuiltSeamless(expected, DefaultQuiltBand(64, 48), 0));
    EXPECT_TRUE(SameImage(tester.ShownPicture(), expected));
    EXPECT_TRUE(SameImage(tester.Picture(), picture));
    // The caption's seam score is that of the quilted tiles.
    EXPECT_EQ(tester.windowTitle().toStdString(), TilePreviewCaption(MeasureSeam(expected)));
    QTest::keyClick(&tester, Qt::Key_M);
    EXPECT_EQ(tester.Shows(), PreviewShows::Picture);
    tester.Button()->click();
}
