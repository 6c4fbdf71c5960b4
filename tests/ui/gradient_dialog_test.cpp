/*
 * Runs the gradient dialog against a real designer model, typing and clicking from a zero timer
 * while Run blocks. The colour picker and the error box are replaced by callbacks, so no second
 * modal window opens and the tests can record what was passed. Edits reach the model while the
 * dialog is still open; OK and the close box decide only what Run returns. The last test goes the
 * whole way from a session through its host to the dialog and back to the undo list and thumbnail.
 */
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

#include "core/fast_dib.h"
#include "commands/session_commands.h"
#include "gradients/gradient_designer.h"
#include "support/test_support.h"
#include "ui/gradient_dialog.h"

namespace {

// Replaces the field's text by typing, one keystroke at a time.
void Type(QLineEdit* field, const QString& text) {
    // With everything selected the first key replaces the old text, so 256 turns into 6 and then
    // 64.
    field->selectAll();
    QTest::keyClicks(field, text);
}

}  // namespace

TEST(TfGradient, FieldsStyleAndColoursReachTheModelAndOkAccepts) {
    GradientDesigner model;
    TfGradient dialog;
    QColor offered;
    // Stands in for the picker: it notes the colour offered, navy by default, and answers red.
    dialog.chooseColour = [&](const QColor& initial, QWidget*) {
        offered = initial;
        return QColor(255, 0, 0);
    };
    QTimer::singleShot(0, [&] {
        EXPECT_EQ(dialog.meWide()->text(), "256");
        EXPECT_EQ(dialog.cbStyle()->currentIndex(), 1);
        EXPECT_EQ(dialog.cbStyle()->currentText(), "vertical centre");
        Type(dialog.meWide(), "64");
        Type(dialog.meHigh(), "1");  // ignored: the preview keeps 256
        Type(dialog.meAngle(), "90");
        dialog.cbStyle()->setCurrentIndex(6);
        dialog.bFromCl()->click();
        EXPECT_EQ(dialog.hGrad()->size(), QSize(64, 256));
        // The preview shows the model's gradient as it is now: radial from red
        // at 90 degrees (the pixel is in the second wedge, one step on).
        const QImage shown = dialog.hGrad()->grab().toImage().convertToFormat(QImage::Format_RGB888);
        EXPECT_EQ(shown, SurfaceToImage(model.hGrad.Bitmap()).convertToFormat(QImage::Format_RGB888));
        // One step from red towards aqua: red drops from 255 to 254 while green and blue rise from
        // 0 to 1.
        EXPECT_EQ(shown.pixelColor(63, 128), QColor(254, 1, 1));
        dialog.bOK()->click();
    });
    EXPECT_TRUE(dialog.Run(model, [] {}));
    EXPECT_EQ(model.WideText(), "64");
    // The typed text and the applied size part here: the text stays 1 while the gradient's height
    // stays 256.
    EXPECT_EQ(model.HighText(), "1");
    EXPECT_EQ(model.hGrad.Width(), 64);
    EXPECT_EQ(model.hGrad.Height(), 256);
    EXPECT_EQ(model.hGrad.StartAngle(), 90);
    EXPECT_EQ(model.hGrad.GradientStyle(), TGradientStyle::gsRadial1);
    EXPECT_EQ(offered, QColor(0, 0, 128));
    EXPECT_EQ(model.hGrad.BeginColor(), RGBColour(255, 0, 0));
    EXPECT_EQ(model.hGrad.Bitmap().Width(), 64);
}

TEST(TfGradient, CancelledColourPasteDefaultAndTheCloseBox) {
    GradientDesigner model;
    // A start angle other than 0 makes the reset by the Default button visible.
    model.EditAngle("45");
    TfGradient dialog;
    // An invalid QColor is what Qt's colour dialog returns on cancel.
    dialog.chooseColour = [](const QColor&, QWidget*) { return QColor(); };
    QStringList errors;
    dialog.showError = [&](const QString& text, QWidget*) { errors << text; };
    int pastes = 0;
    QTimer::singleShot(0, [&] {
        EXPECT_EQ(dialog.meAngle()->text(), "45");
        dialog.bClTo()->click();  // cancelled: the end colour stays
        dialog.bPaste()->click();
        dialog.bPaste()->click();
        // A single wrong key, so exactly one error is expected below.
        Type(dialog.meWide(), "x");
        dialog.bDefault()->click();
        EXPECT_EQ(dialog.meAngle()->text(), "0");
        EXPECT_EQ(dialog.meWide()->text(), "256");
        EXPECT_EQ(dialog.cbStyle()->currentIndex(), 1);
        dialog.reject();  // the close box
    });
    // Run returns false, yet the angle is 0 afterwards and not 45: closing the dialog does not
    // take back what Default did to the model.
    EXPECT_FALSE(dialog.Run(model, [&] { ++pastes; }));
    EXPECT_EQ(pastes, 2);
    // Blue is in the high byte here, so 0xFFFF00 is aqua, not yellow.
    EXPECT_EQ(model.hGrad.EndColor(), 0xFFFF00u);
    EXPECT_EQ(model.hGrad.StartAngle(), 0);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains("'x' is not a valid integer value")) << errors[0].toStdString();
}

TEST(TfGradient, DesignThroughAHostThatRunsTheDialog) {
    // A host that answers the designer with the real dialog, as the window's does.
    struct DialogHost : ScriptedHost {
        TfGradient* dialog = nullptr;
        bool RunGradientDialog(GradientDesigner& d, const std::function<void()>& paste) override {
            return dialog->Run(d, paste);
        }
    } host;
    TfGradient dialog;
    host.dialog = &dialog;
    Session doc(host);
    doc.TakeNewPicture(Gradient(30, 20));
    QTimer::singleShot(0, [&] {
        // The designer takes its size from the 30 x 20 picture instead of the usual 256.
        EXPECT_EQ(dialog.meWide()->text(), "30");
        EXPECT_EQ(dialog.meHigh()->text(), "20");
        EXPECT_EQ(dialog.hGrad()->size(), QSize(30, 20));
        dialog.cbStyle()->setCurrentIndex(2);
        dialog.bPaste()->click();
        dialog.bOK()->click();
    });
    EXPECT_TRUE(DesignGradient(doc));
    // One Paste followed by OK leaves one undo step in all.
    EXPECT_EQ(doc.Undo.UndoCount(), 1);
    EXPECT_EQ(doc.WorkImage.Width(), 30);
    EXPECT_EQ(host.gradientReadyHint, "W: 30  H: 20 - Dbl Click to Paste into Image");
    // The thumbnail is 65 pixels wide, so column 64 is its right edge.
    const QPixmap thumb = GradientThumbnailPixmap(doc.Gradient.Thumbnail);
    EXPECT_EQ(thumb.size(), QSize(65, 65));
    // Horizontal navy to aqua: the right edge is aqua.
    EXPECT_EQ(thumb.toImage().pixelColor(64, 10), QColor(0, 255, 255));
}
