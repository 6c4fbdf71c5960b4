#include <filesystem>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QLineEdit>
#include <QMessageBox>
#include <QPageLayout>
#include <QPrinter>
#include <QTimer>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include "io/print_layout.h"
#include "support/test_support.h"
#include "ui/print_dialog.h"
#include "ui/qt_host.h"
#include "ui/qt_host_programs.h"

TEST(TfPrint, ShowsTheModelAndItsModesControls) {
    TfPrint dialog;
    PrintModel model;
    // Set at the end of the timer's steps, so a Run that returned without them would not pass.
    bool checked = false;
    QTimer::singleShot(0, [&] {
        // Fields from the picture's size at the screen's resolution.
        const ScreenMetrics screen = ScreenMetricsOf(&dialog);
        EXPECT_EQ(dialog.ScaleField()->text().toStdString(), ScaleForScreenWidth(screen.width));
        EXPECT_EQ(dialog.WideField()->text().toStdString(), model.WideText());
        EXPECT_TRUE(dialog.SizeButton(0)->isChecked());
        EXPECT_TRUE(dialog.AspectBox()->isChecked());
        EXPECT_FALSE(dialog.ScaleControls()->isHidden());
        EXPECT_TRUE(dialog.InchControls()->isHidden());

        dialog.SizeButton(3)->click();
        // The picture is 256 x 128, twice as wide as high, so a width of 9.5 goes with a height of
        // 4.75.
        EXPECT_EQ(dialog.WideField()->text(), "9.5");
        EXPECT_EQ(dialog.HighField()->text(), "4.75");
        EXPECT_TRUE(dialog.OrientButton(1)->isChecked());
        EXPECT_TRUE(dialog.AlignButton(1)->isChecked());
        EXPECT_TRUE(dialog.ScaleControls()->isHidden());
        EXPECT_FALSE(dialog.InchControls()->isHidden());

        dialog.SizeButton(2)->click();
        EXPECT_TRUE(dialog.ScaleControls()->isHidden());
        EXPECT_TRUE(dialog.InchControls()->isHidden());

        dialog.ChooseCdJacket(1);
        EXPECT_TRUE(dialog.SizeButton(4)->isChecked());
        EXPECT_EQ(dialog.WideField()->text(), "5.875");
        checked = true;
        dialog.accept();
    });
    EXPECT_TRUE(dialog.Run(model, {256, 128}));
    EXPECT_TRUE(checked);
    EXPECT_EQ(model.SizeMode(), 4);
    EXPECT_TRUE(model.Framed());
}

TEST(TfPrint, OkLeavesTheTypedWidthAndKeepsTheAspect) {
    TfPrint dialog;
    PrintModel model;
    QTimer::singleShot(0, [&] {
        dialog.SizeButton(1)->click();
        dialog.activateWindow();
        dialog.WideField()->setFocus();
        dialog.WideField()->selectAll();
        QTest::keyClicks(dialog.WideField(), "4");
        // click() presses OK without moving the keyboard focus, so the width field is still being
        // edited when the dialog is accepted.
        dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    });
    EXPECT_TRUE(dialog.Run(model, {256, 128}));
    EXPECT_EQ(model.WideText(), "4");
    // Only the width was typed; the height follows from the picture's shape as 4 x 128 / 256 =
    // 2.00.
    EXPECT_EQ(model.HighText(), "2.00");
}

TEST(TfPrint, CancelReturnsFalse) {
    TfPrint dialog;
    PrintModel model;
    QTimer::singleShot(0, [&] { dialog.reject(); });
    EXPECT_FALSE(dialog.Run(model, {256, 256}));
}

TEST(PrintPictureOn, WritesAPdfPageInTheAskedOrientation) {
    const std::string pdf = TempFolder() + "/page one.pdf";
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(pdf));
    PrintModel model;
    // With no dialog here, the test itself gives the model the screen's metrics and the picture's
    // size before it chooses a print size.
    model.OnShow({1024, 96, 96}, {17, 13});
    model.ChooseCdJacket(PrintModel::CdJacket::Front);
    std::string error;
    const auto request = model.Request(&error);
    ASSERT_TRUE(request) << error;
    const TFastDIB picture = Gradient(17, 13);
    ASSERT_TRUE(PrintPictureOn(printer, picture, *request, &error)) << error;
    EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Landscape);
    const std::string bytes = ReadFile(pdf);
    ASSERT_GT(bytes.size(), 100u);
    EXPECT_EQ(bytes.substr(0, 5), "%PDF-");
    // The %%EOF mark ends a PDF, so finding it shows that the document was finished by the time
    // PrintPictureOn returned.
    EXPECT_NE(bytes.find("%%EOF"), std::string::npos);
}

TEST(PrintPictureOn, ASizeTooLargeWritesNothing) {
    const std::string pdf = TempFolder() + "/never.pdf";
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(pdf));
    PrintRequest request;
    request.mode = PrintSizeMode::Custom;
    request.wide = 1e9L;
    request.high = 1;
    std::string error;
    EXPECT_FALSE(PrintPictureOn(printer, Gradient(3, 3), request, &error));
    EXPECT_FALSE(error.empty());
    // Starting to paint on a PDF printer creates its file, so the size has to be refused before
    // that.
    EXPECT_FALSE(std::filesystem::exists(pdf));
}

TEST(RunProgramWithArguments, PassesEachArgumentWhole) {
    std::string out;
    // printf shows exactly what it was given; a shell would have split or run this.
    ASSERT_TRUE(RunProgramWithArguments("printf", {"[%s]", "a b; echo 'x' $(y) `z` \"q\""}, &out));
    EXPECT_EQ(out, "[a b; echo 'x' $(y) `z` \"q\"]");
    // The program false starts but exits with a non-zero status, which has to count as failure
    // too; the output pointer may be null.
    EXPECT_FALSE(RunProgramWithArguments("false", {}, nullptr));
    EXPECT_FALSE(RunProgramWithArguments("no-such-program-tessellor", {}, &out));
    // Before the failed call out still held printf's text, so that call must have emptied it.
    EXPECT_TRUE(out.empty());
}

TEST(PrintPictureOn, NoPrinterSetUpIsReportedInWords) {
    // What Qt falls back to when the computer has no printer.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString());
    PrintRequest request;
    std::string error;
    EXPECT_FALSE(PrintPictureOn(printer, Gradient(3, 3), request, &error));
    // Only a phrase of the message is matched, so the words around it are free to change.
    EXPECT_NE(error.find("no printer is set up"), std::string::npos) << error;
}

TEST(QtHostPrinting, AFailedJobLeavesTheNextSetUpFreeToPrintTwice) {
    QWidget owner;
    QtHost host(&owner);
    TfPrint dialog(&owner);
    host.printDialog = &dialog;
    QStringList said;
    std::function<void()> look = [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            said << box->text();
            box->button(QMessageBox::Ok)->click();
        }
        QTimer::singleShot(5, &owner, look);
    };
    QTimer::singleShot(5, &owner, look);
    const TFastDIB picture = Gradient(5, 5);
    PrintRequest request;
    // No printer: what Qt falls back to on a computer without one.
    dialog.Printer().setOutputFormat(QPrinter::PdfFormat);
    dialog.Printer().setOutputFileName(QString());
    std::string error;
    EXPECT_FALSE(host.PrintPicture(picture, request, &error));
    EXPECT_NE(error.find("no printer is set up"), std::string::npos) << error;
    // The set-up's printer never ran the job: it takes a new file name.
    EXPECT_EQ(dialog.Printer().printerState(), QPrinter::Idle);

    // Printer Setup > Print to File, then print twice, each to its own file.
    for (const char* name : {"/first try.pdf", "/second try.pdf"}) {
        const std::string pdf = TempFolder() + name;
        dialog.Printer().setOutputFileName(QString::fromStdString(pdf));
        error.clear();
        ASSERT_TRUE(host.PrintPicture(picture, request, &error)) << name << ": " << error;
        const std::string bytes = ReadFile(pdf);
        EXPECT_EQ(bytes.substr(0, 5), "%PDF-") << name;
        EXPECT_NE(bytes.find("%%EOF"), std::string::npos) << name;
        // The set-up keeps the file it was given.
        EXPECT_EQ(dialog.Printer().outputFileName().toStdString(), pdf);
    }
    ASSERT_EQ(said.size(), 2);
    EXPECT_TRUE(said[1].endsWith("second try.pdf.")) << said[1].toStdString();
}
