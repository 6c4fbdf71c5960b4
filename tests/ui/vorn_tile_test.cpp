#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QTimer>
#include <gtest/gtest.h>

#include "commands/effect_table.h"
#include "effects/convolution.h"
#include "io/image_files.h"
#include "support/test_support.h"
#include "ui/display_view.h"
#include "ui/filter_dialog.h"
#include "ui/tool_box.h"
#include "ui/vorn_tile.h"

TEST(TfVornTile, StartsWithTheBlackPictureAndItsSizePanels) {
    TfVornTile w;
    EXPECT_EQ(w.windowTitle(), "Tessellor 99");
    EXPECT_EQ(w.StatusText(0), "Width: 256");
    EXPECT_EQ(w.StatusText(1), "Height: 256");
    EXPECT_EQ(w.StatusText(5), "Not Logging");
    EXPECT_EQ(w.Display()->size(), QSize(256, 256));
    // Stops the test here if the action is missing, since the next line dereferences it.
    ASSERT_NE(w.Action("bUndo"), nullptr);
    EXPECT_FALSE(w.Action("bUndo")->isEnabled());
}

TEST(TfVornTile, OpensTheFileNamedOnTheCommandLineAfterShowing) {
    const std::string file = TempFolder() + "/start.bmp";
    ASSERT_TRUE(SaveImageFile(file, Gradient(100, 80), nullptr));
    TfVornTile w({QString::fromStdString(file)});
    w.show();
    // Gives the deferred start at most 20 passes of the event loop, so a start that never finishes
    // fails the next check instead of hanging the run.
    for (int i = 0; i < 20 && !w.DeferredStartDone(); ++i) QApplication::processEvents();
    ASSERT_TRUE(w.DeferredStartDone());
    EXPECT_EQ(w.StatusText(0), "Width: 100");
    EXPECT_EQ(w.Display()->size(), QSize(100, 80));
    // Opening a file leaves nothing to undo.
    EXPECT_TRUE(w.Document().Undo.UndoEmpty());
}

TEST(TfVornTile, FilterMenuItemsApplyAndUndo) {
    TfVornTile w;
    w.Document().TakeNewPicture(Gradient(5, 5));
    TFastDIB expected = Gradient(5, 5);
    Convolve3x3(expected, *FixedKernel(0));
    QAction* soften = w.Action("SoftenMore1");
    ASSERT_NE(soften, nullptr);
    EXPECT_EQ(soften->shortcut(), QKeySequence("Ctrl+Alt+Y"));
    soften->trigger();
    // In a 5 by 5 picture the 3 by 3 neighbourhood of (2, 2) lies wholly inside, so the comparison
    // does not depend on how edges are handled.
    EXPECT_EQ(w.Document().WorkImage.PixelAt(2, 2), expected.PixelAt(2, 2));
    EXPECT_TRUE(w.Action("bUndo")->isEnabled());
    w.Action("UnDo1")->trigger();
    EXPECT_EQ(w.Document().WorkImage.PixelAt(2, 2), Gradient(5, 5).PixelAt(2, 2));
    EXPECT_FALSE(w.Action("bUndo")->isEnabled());
}

TEST(TfVornTile, DesignYourOwnDialogFeedsTheFilter) {
    TfVornTile w;
    w.Document().TakeNewPicture(Flat(3, 3, MakePixel(10, 20, 30)));
    // Must be queued before the trigger below, which does not return until the dialog is closed.
    QTimer::singleShot(0, [&w] {
        TfFilter* dlg = w.FilterDialog();
        // The only non-zero weight is 2, at index 4, the centre of the 3 by 3 grid, so 10, 20, 30
        // becomes 20, 40, 60. On a flat picture another cell would give the same colour, which is
        // why the stored text at index 4 is checked too.
        const char* texts[] = {"0", "0", "0", "0", "2", "0", "0", "0", "0", "1"};
        for (int i = 0; i < 10; ++i) dlg->Field(i)->setText(texts[i]);
        dlg->accept();
    });
    w.Action("DesignYourOwn1")->trigger();
    EXPECT_EQ(w.Document().WorkImage.PixelAt(1, 1), MakePixel(20, 40, 60));
    EXPECT_EQ(w.Document().CustomFilter.texts[4], "2");
    EXPECT_EQ(w.Document().Undo.UndoCount(), 1);
}

#include <QAbstractButton>
#include <QMessageBox>
#include <QPrinter>

TEST(TfVornTile, ShortcutListComesFromTheMenusAndPrints) {
    TfVornTile w;
    const QStringList list = w.ShortcutList();
    // Native text differs between platforms, so the expected string is built by Qt rather than
    // written out.
    EXPECT_TRUE(list.contains("Edit > Undo\t" + QKeySequence("Ctrl+Z").toString(QKeySequence::NativeText)));
    EXPECT_TRUE(list.contains("Effects > Filters > Soften More\t" +
                              QKeySequence("Ctrl+Alt+Y").toString(QKeySequence::NativeText)));
    const QString pdf = QString::fromStdString(TempFolder() + "/keys.pdf");
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    w.PrintShortcutList(printer);
    EXPECT_EQ(ReadFile(pdf.toStdString()).substr(0, 4), "%PDF");
}

TEST(TfVornTile, CloseQueryCancelKeepsTheWindowOpen) {
    TfVornTile w;
    w.show();
    w.Action("PromptforSaveAtTermination1")->setChecked(true);
    QString asked;
    // Runs inside the message box's event loop while close() is still waiting. The text is copied
    // out before the click because the box may be gone afterwards.
    QTimer::singleShot(0, [&asked] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        asked = box->text();
        box->button(QMessageBox::Cancel)->click();
    });
    EXPECT_FALSE(w.close());
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(asked, "Save the Current Image?\n\n(To avoid this prompt, uncheck the menu item under the Options menu)");
    // With the option off, no timer is queued: a question here would block the test.
    w.Action("PromptforSaveAtTermination1")->setChecked(false);
    bool closing = false;
    w.onClosing = [&closing] { closing = true; };
    EXPECT_TRUE(w.close());
    EXPECT_TRUE(closing);
}

#include <filesystem>

#include <QFileDialog>

TEST(TfVornTile, LoggingPanelShowsBothStates) {
    TfVornTile w;
    EXPECT_EQ(w.StatusText(5), "Not Logging");
    w.HostForDialogs().LoggingChanged(true);
    EXPECT_EQ(w.StatusText(5), "Logging");
    w.HostForDialogs().LoggingChanged(false);
    EXPECT_EQ(w.StatusText(5), "Not Logging");
}

TEST(TfVornTile, DeferredStartRunsOnceAfterTheFirstShow) {
    TfVornTile w;
    w.show();
    // Runs all 20 passes without an early exit, so that a wrongly repeated start has time to be
    // counted.
    for (int i = 0; i < 20; ++i) QApplication::processEvents();
    w.hide();
    w.show();
    for (int i = 0; i < 20; ++i) QApplication::processEvents();
    EXPECT_EQ(w.DeferredStartRuns(), 1);
}

// A SIGTERM as the program starts (before the deferred start-up) ends it:
// the tool box is not shown afterwards, which would keep the program alive.
TEST(TfVornTile, QuittingBeforeTheDeferredStartShowsNothingMore) {
    TfVornTile w;
    w.show();
    w.QuitWithoutAsking();
    for (int i = 0; i < 20; ++i) QApplication::processEvents();
    EXPECT_FALSE(w.isVisible());
    ASSERT_NE(w.ToolBox(), nullptr);
    EXPECT_FALSE(w.ToolBox()->isVisible());
    EXPECT_FALSE(w.DeferredStartDone());
}

TEST(TfVornTile, CloseQueryYesOffersTheSaveAndNoClosesAtOnce) {
    for (const auto button : {QMessageBox::Yes, QMessageBox::No}) {
        TfVornTile w;
        w.show();
        w.Action("PromptforSaveAtTermination1")->setChecked(true);
        bool saveOffered = false;
        // Two timers, one per dialog: the outer answers the question, and the inner, queued after
        // the click, runs in the save dialog's loop if one opens.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            box->button(button)->click();
            // Yes opens the save dialog; cancelling it still closes the program.
            QTimer::singleShot(0, [&] {
                // A condition rather than an assertion, because after No there is no save dialog
                // and saveOffered has to stay false.
                if (auto* dlg = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
                    saveOffered = true;
                    dlg->reject();
                }
            });
        });
        EXPECT_TRUE(w.close()) << (button == QMessageBox::Yes ? "Yes" : "No");
        EXPECT_EQ(saveOffered, button == QMessageBox::Yes);
        // The close wrote the option into the settings; later windows must not ask.
        std::filesystem::remove(w.ProgramFolder() + "/VornTile.ini");
    }
}

#include "ui/print_dialog.h"

TEST(TfVornTile, PrintingWithoutAPrinterSaysSo) {
    TfVornTile w;
    w.show();
    // The print dialog already exists as a child of the window, so its printer can be prepared
    // before the menu item opens it.
    auto* dialog = w.findChild<TfPrint*>();
    ASSERT_NE(dialog, nullptr);
    // The state Qt leaves the printer in on a computer without printers.
    dialog->Printer().setOutputFormat(QPrinter::PdfFormat);
    dialog->Printer().setOutputFileName(QString());
    QString told;
    QTimer::singleShot(0, [&told] {
        auto* print = qobject_cast<TfPrint*>(QApplication::activeModalWidget());
        ASSERT_NE(print, nullptr);
        // Queued before accept() below, because accept() does not return while the message box is
        // up.
        QTimer::singleShot(0, [&told] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr) << "a message, not silence";
            told = box->text();
            box->accept();
        });
        print->accept();
    });
    w.Action("Print1")->trigger();
    EXPECT_TRUE(told.contains("no printer is set up")) << told.toStdString();
}
