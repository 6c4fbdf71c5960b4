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
