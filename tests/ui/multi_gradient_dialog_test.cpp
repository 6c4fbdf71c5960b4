/*
 * Drives the multi gradient dialog through typing, dragging, double-clicking and OK while it runs
 * modally, then checks what it left in the model. The steps build on one another: the narrowed
 * width, the moved handle and the bad height carry over into later checks. Callbacks collect the
 * messages and supply the colour, so the test needs no user.
 */
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "gradients/multi_gradient_model.h"
#include "ui/multi_gradient_dialog.h"

namespace {

// The local point stays at (3, 3) while the global x changes, so a drag shows only in global
// coordinates. Qt reports a move with no causing button and the held ones in buttons; a release
// lists the buttons still down, hence none.
void Send(QWidget* w, QEvent::Type type, int globalX, Qt::MouseButtons buttons) {
    const QPointF local(3, 3);
    const QPointF global(globalX, 3);
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent e(type, local, global, button, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

}  // namespace

TEST(TfGradMulti, FieldsHandlesColoursAndOk) {
    TfGradMulti dlg;
    MultiGradientModel model;
    std::vector<QString> messages;
    dlg.onMessage = [&](const QString& t) { messages.push_back(t); };
    dlg.chooseColour = [](TColor initial) -> std::optional<TColor> {
        EXPECT_EQ(initial, 0xFF00FFu);
        return RGBColour(0, 128, 0);
    };
    // Run blocks until the dialog closes, so the checks are queued first and fire inside its event
    // loop.
    QTimer::singleShot(0, [&] {
        EXPECT_EQ(dlg.WideField()->text(), "256");
        EXPECT_EQ(dlg.Preview()->size(), QSize(256, 256));
        EXPECT_EQ(dlg.Bar()->width(), 256);
        // A handle stands 6 pixels left of the position it marks: 85 gives x 79 and 170 gives 164.
        EXPECT_EQ(dlg.Handle(MultiHandle::Left)->x(), 79);
        EXPECT_EQ(dlg.Handle(MultiHandle::Right)->x(), 164);
        EXPECT_EQ(dlg.LeftLabel()->text(), "85");
        EXPECT_EQ(dlg.RightLabel()->text(), "170");
        // The preview shows the side colour at the left edge and the left
        // colour at its position.
        const QImage shown = dlg.Preview()->grab().toImage();
        EXPECT_EQ(QColor(shown.pixel(0, 10)), QColor(0, 0, 0));
        EXPECT_EQ(QColor(shown.pixel(85, 10)), QColor(255, 0, 255));

        dlg.WideField()->clear();
        QTest::keyClicks(dlg.WideField(), "100");
        EXPECT_EQ(dlg.Preview()->width(), 100);
        // The right position 170 does not fit a width of 100 and becomes 94, which puts the handle
        // at 94 - 6 = 88.
        EXPECT_EQ(dlg.Handle(MultiHandle::Right)->x(), 88);
        EXPECT_EQ(dlg.RightLabel()->text(), "94");
        // The x joins the 256 already in the field; the text 256x brings one message and stays
        // there for the OK check below.
        QTest::keyClicks(dlg.HighField(), "x");
        ASSERT_EQ(messages.size(), 1u);

        // Drag the left handle 20 pixels to the left.
        QWidget* left = dlg.HandleColour(MultiHandle::Left);
        // The global x goes from 500 to 480, so position 85 becomes 65 and the handle's x goes
        // from 79 to 59.
        Send(left, QEvent::MouseButtonPress, 500, Qt::LeftButton);
        Send(left, QEvent::MouseMove, 480, Qt::LeftButton);
        EXPECT_EQ(dlg.Handle(MultiHandle::Left)->x(), 59);
        Send(left, QEvent::MouseButtonRelease, 480, Qt::NoButton);
        EXPECT_EQ(dlg.LeftLabel()->text(), "65");

        // A double-click picks the colour; its press starts no drag.
        Send(left, QEvent::MouseButtonPress, 480, Qt::LeftButton);
        Send(left, QEvent::MouseButtonRelease, 480, Qt::NoButton);
        Send(left, QEvent::MouseButtonDblClick, 480, Qt::LeftButton);
        Send(left, QEvent::MouseButtonRelease, 480, Qt::NoButton);
        EXPECT_EQ(model.Colour(MultiHandle::Left), RGBColour(0, 128, 0));
        EXPECT_FALSE(model.SkippingPress(MultiHandle::Left));
        EXPECT_EQ(dlg.LeftLabel()->text(), "65");

        // OK refuses the height "256x" and stays open.
        dlg.OkButton()->click();
        EXPECT_EQ(messages.size(), 2u);
        EXPECT_TRUE(dlg.isVisible());
        dlg.HighField()->clear();
        QTest::keyClicks(dlg.HighField(), "40");
        EXPECT_EQ(dlg.Preview()->height(), 40);
        dlg.OkButton()->click();
    });
    ASSERT_TRUE(dlg.Run(model));
    EXPECT_EQ(model.WideText(), "100");
    EXPECT_EQ(model.HighText(), "40");
    EXPECT_EQ(model.LeftPosition(), 65);
    EXPECT_EQ(model.RightPosition(), 94);

    QTimer::singleShot(0, [&] { dlg.reject(); });
    EXPECT_FALSE(dlg.Run(model)) << "closing is cancelling";
}
