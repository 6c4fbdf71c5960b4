#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include "commands/panel_model.h"
#include "commands/session_commands.h"
#include "support/test_support.h"
#include "tools/drawing_tools.h"
#include "tools/selection.h"
#include "tools/text_tool.h"
#include "ui/floating_views.h"
#include "ui/qt_host_selection.h"
#include "ui/select_dialog.h"
#include "ui/text_dialog.h"
#include "ui/transparent_dialog.h"

namespace {

TEST(SelectDialog, EachButtonClosesWithItsResult) {
    TfSelect dialog;
    for (const auto& b : kSelectButtons) {
        // The timer fires inside the dialog's own event loop. It has to be queued before the
        // dialog runs, because the call returns only once a button has closed it.
        QTimer::singleShot(0, &dialog, [&] {
            dialog.findChild<QPushButton*>(QString::fromUtf8(b.name.data(), static_cast<int>(b.name.size())))->click();
        });
        EXPECT_EQ(QtHostSelection::RunSelectDialog(&dialog), static_cast<int>(b.result)) << b.name;
    }
    QTimer::singleShot(0, &dialog, [&] { dialog.reject(); });
    EXPECT_EQ(dialog.Run(), 2);
    // A null dialog gives 2, the same result as a rejected one.
    EXPECT_EQ(QtHostSelection::RunSelectDialog(nullptr), 2);
}

TEST(TransparentDialog, PenChoiceAndResizeReachTheModel) {
    TfTrans dialog;
    TransparentPasteModel model;
    model.Preset(RGBColour(1, 2, 3), RGBColour(40, 50, 60));
    QTimer::singleShot(0, &dialog, [&] {
        dialog.Pen()->click();
        dialog.ReSize()->setChecked(false);
        dialog.OkButton()->click();
    });
    ASSERT_TRUE(QtHostSelection::RunTransparentDialog(&dialog, model));
    EXPECT_EQ(model.Choice, TransparentChoice::Pen);
    // With the pen chosen the swatch takes the second preset colour.
    EXPECT_EQ(model.Swatch, RGBColour(40, 50, 60));
    EXPECT_FALSE(model.ReSize);
    QTimer::singleShot(0, &dialog, [&] { dialog.reject(); });
    EXPECT_FALSE(dialog.Run(model));
}

TEST(TextDialogView, EditsGoToTheModel) {
    TfText dialog;
    TextDialogModel model;
    model.FormCreate({{"Arial", 4}, {"DejaVu Sans", 4}});
    QTimer::singleShot(0, &dialog, [&] {
        // The key is added to the "8" already in the field.
        QTest::keyClicks(dialog.Size(), "3");  // "83"
        QTest::keyClicks(dialog.FontName(), "x");
        dialog.OkButton()->click();
    });
    ASSERT_TRUE(QtHostSelection::RunTextDialog(&dialog, model));
    EXPECT_EQ(model.SampleSize, 83);
    EXPECT_EQ(model.SizeIndex, 0);
    // The typed name is kept as it stands, although it is not in the font list given above.
    EXPECT_EQ(model.FontName, "MS Sans Serifx");
    EXPECT_EQ(dialog.Sample()->text(), QString("Your Text Here"));
}

TEST(FloatingPasteView, ShowsThePictureAndStampsAfterADrag) {
    ScriptedHost host;
    Session doc{host};
    doc.TakeNewPicture(Flat(20, 20, MakePixel(0, 0, 0)));
    QWidget panel;
    QWidget display(&panel);
    display.setGeometry(0, 0, 20, 20);
    PanelModel values(doc);
    PasteOverlay overlay(doc, values, &display);
    const std::string logPath = TempFolder() + "/VornLog.txt";
    std::string error;
    ASSERT_TRUE(doc.Log.StartNew(logPath, &error)) << error;
    overlay.AsSelection1Click();  // empty clipboard
    EXPECT_FALSE(overlay.isVisibleTo(&panel));
    host.clipboard = Flat(3, 2, MakePixel(9, 8, 7));
    overlay.AsSelection1Click();
    EXPECT_TRUE(overlay.isVisibleTo(&panel));
    EXPECT_TRUE(overlay.Timer()->isActive());
    EXPECT_EQ(overlay.Timer()->interval(), 100);
    panel.show();
    QTest::mousePress(&overlay, Qt::LeftButton, {}, QPoint(1, 1));
    QTest::mouseMove(&overlay, QPoint(6, 4));
    QTest::mouseRelease(&overlay, Qt::LeftButton, {}, QPoint(6, 4));
    EXPECT_EQ(overlay.pos(), QPoint(5, 3));
    QTest::mouseMove(&overlay, QPoint(1, 1));
    EXPECT_FALSE(overlay.isVisible());
    EXPECT_FALSE(overlay.Timer()->isActive());
    EXPECT_EQ(doc.WorkImage.PixelAt(3, 5), MakePixel(9, 8, 7));
    EXPECT_EQ(doc.WorkImage.PixelAt(2, 5), MakePixel(0, 0, 0));
    // The stamp ran the Paste As Selection row, which wrote its line.
    doc.Log.Close();
    EXPECT_EQ(ReadFile(logPath), "Paste As Selection at Left 5, Top 3\r\n");
}

}  // namespace
