// Dialogs that explain themselves and show what was chosen.
#include <QApplication>
#include <QContextMenuEvent>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "support/test_support.h"
#include "tools/text_tool.h"
#include "io/gif_transparency_model.h"
#include "ui/gif_dialog.h"
#include "ui/multi_gradient_dialog.h"
#include "ui/print_dialog.h"
#include "ui/qt_host_selection.h"
#include "ui/sizer_dialog.h"
#include "ui/text_dialog.h"

TEST(DialogHints, TheGifAndMultiGradientDialogsSayWhatToDo) {
    TfGif gif;
    // Widgets are looked up by their object names, so renaming one in the dialog makes the search
    // return null.
    auto* hint = gif.findChild<QLabel*>("lblHint");
    ASSERT_NE(hint, nullptr);
    for (const char* word : {"Click a colour", "transparent", "Yes", "None"})
        EXPECT_TRUE(hint->text().contains(word)) << word;
    // It stands under the buttons, clear of the swatches, and its words fit.
    EXPECT_GE(hint->geometry().left(), 280);
    EXPECT_LE(hint->geometry().right(), gif.width());
    EXPECT_LE(hint->geometry().bottom(), gif.height());
    // heightForWidth tells how tall the wrapped words are at this width; more than the label's
    // height would cut them off.
    EXPECT_LE(hint->heightForWidth(hint->width()), hint->height());
    for (QPushButton* b : gif.findChildren<QPushButton*>()) EXPECT_FALSE(b->geometry().intersects(hint->geometry()));

    TfGradMulti multi;
    auto* how = multi.findChild<QLabel*>("lblHint");
    ASSERT_NE(how, nullptr);
    for (const char* word : {"Drag a handle", "double-click", "colour"})
        EXPECT_TRUE(how->text().contains(word)) << word;
}

TEST(TextDialogView, FontNamesCarryNoFoundryTag) {
    // A tag is cut where a name stands before " [" and "]" ends the string. "[odd]" has no name
    // before it and "Mono [" no closing bracket, so both stay whole.
    struct Case {
        const char *family, *name;
    } const cases[] = {{"C059 [UKWN]", "C059"}, {"DejaVu Sans", "DejaVu Sans"}, {"Nimbus Roman [URW]", "Nimbus Roman"},
                       {"[odd]", "[odd]"},      {"Mono [", "Mono ["}};
    for (const Case& c : cases) EXPECT_EQ(FontFamilyName(c.family), c.name) << c.family;
    for (const FontEntry& f : ScreenFonts()) EXPECT_EQ(f.name.find(" ["), std::string::npos) << f.name;
}

TEST(TextDialogView, TheSampleContrastsFitsTwoBigLinesAndTheButtonShowsTheColour) {
    // The background depends on how light the text colour is: yellow counts as light although its
    // blue is 0 and gets black, while dark blue gets white.
    EXPECT_EQ(SampleBackground(RGBColour(255, 255, 255)), QColor(Qt::black));
    EXPECT_EQ(SampleBackground(RGBColour(255, 255, 0)), QColor(Qt::black));
    EXPECT_EQ(SampleBackground(RGBColour(0, 0, 0)), QColor(Qt::white));
    EXPECT_EQ(SampleBackground(RGBColour(0, 0, 128)), QColor(Qt::white));

    TfText dialog;
    TextDialogModel model;
    model.FormCreate({{"DejaVu Sans", 4}});
    model.ColourChange(RGBColour(255, 255, 0));
    model.MemoChange("Line one\nLine two");
    // RunTextDialog does not return until the dialog closes, so the click is queued beforehand and
    // fires once the dialog's event loop runs. Without it the test would hang.
    QTimer::singleShot(0, &dialog, [&] { dialog.OkButton()->click(); });
    model.SizeChange("36");
    ASSERT_TRUE(QtHostSelection::RunTextDialog(&dialog, model));
    QLabel* sample = dialog.Sample();
    EXPECT_TRUE(sample->styleSheet().contains("background-color: #000000")) << sample->styleSheet().toStdString();
    EXPECT_TRUE(sample->styleSheet().contains("color: #ffff00")) << sample->styleSheet().toStdString();
    // The room is measured with the sample's own font, so the check follows the chosen 36 points;
    // contentsRect leaves out the label's frame and margins.
    const QFontMetrics metrics(sample->font());
    EXPECT_GE(sample->contentsRect().height(), 2 * metrics.lineSpacing());
    const QImage swatch = dialog.ColourButton()->icon().pixmap(16, 16).toImage();
    ASSERT_FALSE(swatch.isNull());
    // The pixel at 8, 8 is in the middle of the 16 x 16 icon, clear of a border.
    EXPECT_EQ(QColor(swatch.pixel(8, 8)), QColor(255, 255, 0));
}

TEST(PrintingViews, SetupSaysOkAndAFileSaysWhereItWent) {
    QPrinter printer;
    QPrintDialog setup(&printer);
    MakeSetupDialog(setup);
    QApplication::processEvents();
    EXPECT_EQ(setup.windowTitle(), "Printer Setup");
    int oks = 0;
    // The print dialog may hold several button boxes, so every OK found is checked; the count
    // keeps the test from passing when none is found.
    for (QDialogButtonBox* box : setup.findChildren<QDialogButtonBox*>())
        if (QPushButton* ok = box->button(QDialogButtonBox::Ok)) {
            EXPECT_EQ(ok->text(), "OK");
            ++oks;
        }
    EXPECT_GE(oks, 1);

    EXPECT_TRUE(PrintedFileMessage(printer).isEmpty());
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName("/tmp/some/where.pdf");
    // Nothing is printed here: the message is built from the printer's settings alone, and no file
    // needs to exist.
    EXPECT_EQ(PrintedFileMessage(printer), "Printed to the file /tmp/some/where.pdf.");
}

TEST(SizeDialogView, TheCdMenuOpensAnywhereOnTheDialog) {
    TfrmSizer dialog;
    int shown = 0;
    QStringList items;
    // The callback is handed the filled menu, so its entries can be read here. The list is cleared
    // on each call and holds the last menu's entries at the end.
    dialog.onCdMenu = [&](QMenu& menu) {
        ++shown;
        items.clear();
        for (QAction* a : menu.actions()) items << a->text();
    };
    dialog.show();
    QApplication::processEvents();
    // The dialog itself, a button and a preset each get the event; a child that swallowed it would
    // leave the count below 3.
    for (QWidget* target : {static_cast<QWidget*>(&dialog), static_cast<QWidget*>(dialog.PixelButton()),
                            static_cast<QWidget*>(dialog.Preset(0))}) {
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(2, 2), target->mapToGlobal(QPoint(2, 2)));
        QApplication::sendEvent(target, &event);
    }
    EXPECT_EQ(shown, 3);
    EXPECT_EQ(items, (QStringList{"CD Front 912 x 456", "CD Back 564 x 444", "CD Front 1/2"}));
}
