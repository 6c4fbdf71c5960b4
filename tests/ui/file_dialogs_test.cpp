#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QDeadlineTimer>
#include <QTimer>
#include <QTreeView>
#include <gtest/gtest.h>

#include <filesystem>

#include "commands/session.h"
#include "core/qt_text.h"
#include "io/file_commands.h"
#include "io/image_files.h"

#include "io/gif_transparency_model.h"
#include "io/jpeg_quality_model.h"
#include "support/test_support.h"
#include "ui/gif_dialog.h"
#include "ui/jpeg_dialog.h"
#include "ui/qt_host.h"
#include "ui/qt_host_files.h"

TEST(TfJPGComp, FieldAndSliderFollowTheModel) {
    TfJPGComp dlg;
    JpegQualityModel model;
    model.Restore(JpegDialogSettings{"50"});
    QStringList errors;
    dlg.onConversionError = [&](const QString& text) { errors << text; };
    QTimer::singleShot(0, [&] {
        EXPECT_EQ(dlg.Field()->text(), "50");
        EXPECT_EQ(dlg.Slider()->value(), 50);
        dlg.Field()->clear();
        // The keys arrive one by one, 1, 15, 150, and the last value is held at 100 in both field
        // and slider.
        QTest::keyClicks(dlg.Field(), "150");
        EXPECT_EQ(dlg.Field()->text(), "100");
        EXPECT_EQ(dlg.Slider()->value(), 100);
        dlg.Slider()->setValue(42);
        EXPECT_EQ(dlg.Field()->text(), "42");
        // The key lands behind the 42, and 42x is no number: one error is reported and the slider
        // keeps its value. The count of one also shows that clearing the field earlier raised no
        // error.
        QTest::keyClicks(dlg.Field(), "x");
        EXPECT_EQ(errors.size(), 1);
        EXPECT_EQ(dlg.Slider()->value(), 42);
        dlg.DefaultButton()->click();
        EXPECT_EQ(dlg.Field()->text(), "90");
        // 61 differs from the starting 50 and the default 90, so the model can only have got it
        // from this last move.
        dlg.Slider()->setValue(61);
        dlg.OkButton()->click();
    });
    EXPECT_TRUE(dlg.Run(model));
    EXPECT_EQ(model.Position(), 61);
    QTimer::singleShot(0, [&] { dlg.CancelButton()->click(); });
    EXPECT_FALSE(dlg.Run(model));
}

TEST(TfGif, ClickingASwatchThenYesOrNone) {
    TfGif dlg;
    GifTransparencyModel model;
    model.SetColourTable({MakePixel(255, 0, 0), MakePixel(0, 255, 0)});
    EXPECT_EQ(dlg.size(), QSize(346, 314));
    QTimer::singleShot(0, [&] {
        // The click lands at (27, 8), which is the swatch of index 1, the green entry of the
        // table.
        QTest::mouseClick(dlg.Swatches(), Qt::LeftButton, {}, QPoint(23 + 4, 4 + 4));
        dlg.YesButton()->click();
    });
    EXPECT_TRUE(dlg.Run(model));
    EXPECT_EQ(model.ChosenIndex(), 1);
    EXPECT_EQ(model.GetAnswer(), GifTransparencyModel::Answer::Transparent);
    QTimer::singleShot(0, [&] { dlg.NoneButton()->click(); });
    // None is an answer too, so Run returns true; only Cancel or closing gives false.
    EXPECT_TRUE(dlg.Run(model));
    EXPECT_EQ(model.GetAnswer(), GifTransparencyModel::Answer::Opaque);
    EXPECT_EQ(model.ChosenIndex(), 1) << "the choice stays";
    QTimer::singleShot(0, [&] { dlg.CancelButton()->click(); });
    EXPECT_FALSE(dlg.Run(model));
    QTimer::singleShot(0, [&] { dlg.reject(); });
    EXPECT_FALSE(dlg.Run(model)) << "closing is cancelling";
}

TEST(QtHostFiles, FiltersInQtForm) {
    // The input alternates label and pattern, so six parts make three filters. The bracketed part
    // of a label gives way to the patterns, with spaces in place of the semicolons.
    const QStringList f = QtHostFiles::NameFilters(
        "JPG,BMP,GIF(*.jpg,*.bmp,*.gif)|*.jpg;*.bmp;*.gif|JPEG Image File (*.jpg)|*.jpg|Bitmaps (*.bmp)|*.bmp");
    ASSERT_EQ(f.size(), 3);
    EXPECT_EQ(f[0], "JPG,BMP,GIF (*.jpg *.bmp *.gif)");
    EXPECT_EQ(f[1], "JPEG Image File (*.jpg)");
    EXPECT_EQ(f[2], "Bitmaps (*.bmp)");
}

TEST(QtHostFiles, TheDialogsListTheNewFormats) {
    const QStringList open = QtHostFiles::NameFilters(kOpenFilter);
    // Asserted, not expected, because the next line indexes the list.
    ASSERT_GE(open.size(), 1);
    EXPECT_EQ(open[0], "BMP, JPG, GIF, PNG, WebP, TIFF, TGA (*.bmp *.jpg *.jpeg *.gif *.png *.webp *.tif *.tiff *.tga)");
    EXPECT_TRUE(open.contains("PNG (*.png)"));
    EXPECT_TRUE(open.contains("TGA (*.tga)"));
    const QStringList save = QtHostFiles::NameFilters(kSaveFilter);
    ASSERT_EQ(save.size(), 6);
    EXPECT_EQ(save[0], "JPG,BMP,GIF,PNG,WebP (*.jpg *.bmp *.gif *.png *.webp)");
    EXPECT_EQ(save[4], "PNG (*.png)");
    EXPECT_EQ(save[5], "WebP (*.webp)");
}

TEST(QtHostFiles, ClipboardRoundTrip) {
    // Unequal sides make a swap of width and height show up. PixelAt takes the row first.
    const TFastDIB pic = Gradient(17, 13);
    QtHostFiles::SetClipboardPicture(pic);
    ASSERT_TRUE(QtHostFiles::ClipboardHasPicture());
    TFastDIB back;
    ASSERT_TRUE(QtHostFiles::ClipboardPicture(back));
    ASSERT_EQ(back.Width(), 17);
    ASSERT_EQ(back.Height(), 13);
    for (int y = 0; y < 13; ++y)
        for (int x = 0; x < 17; ++x) ASSERT_EQ(back.PixelAt(y, x), pic.PixelAt(y, x));
}

// The type chosen in the save dialog decides the extension of a name typed
// without one; the first, combined type keeps the default "jpg".
TEST(QtHostFiles, TheChosenSaveTypeGivesATypedNameItsExtension) {
    const std::string folder = TempFolder();
    struct Case {
        const char* type;
        const char* typed;
        const char* saved;
    };
    // The last row types an extension that disagrees with the chosen type, and the typed one wins.
    const Case cases[] = {
        {"PNG (*.png)", "tile", "tile.png"},
        {"WebP (*.webp)", "tile", "tile.webp"},
        {"Bitmaps (*.bmp)", "tile", "tile.bmp"},
        {"JPG,BMP,GIF,PNG,WebP (*.jpg *.bmp *.gif *.png *.webp)", "tile", "tile.jpg"},
        {"PNG (*.png)", "tile.gif", "tile.gif"},
    };
    for (const Case& c : cases) {
        QTimer::singleShot(0, [&] {
            // AskSaveFileName creates the dialog itself, so the test has to find it as the active
            // modal widget.
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            auto* types = dialog->findChild<QComboBox*>("fileTypeCombo");
            auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
            // These object names belong to Qt's own widget dialog. If they are missing, the dialog
            // is rejected before the failure is reported, so that the blocked call can return.
            if (!types || !name) {
                dialog->reject();
                FAIL() << "not the widget-based dialog";
            }
            const int index = types->findText(c.type);
            EXPECT_GE(index, 0) << c.type;
            types->setCurrentIndex(index);
            // setCurrentIndex does not emit activated, a signal Qt keeps for the user's own
            // choice, so it is sent by hand.
            Q_EMIT types->activated(index);  // as a click on the list does
            Q_EMIT types->textActivated(types->itemText(index));
            name->setText(c.typed);
            // QFileDialog declares accept as protected, so it is called by name through the
            // meta-object.
            QMetaObject::invokeMethod(dialog, "accept");
        });
        const auto got = QtHostFiles::AskSaveFileName(nullptr, "Save As", folder, kSaveFilter, kSaveDefaultExtension);
        ASSERT_TRUE(got.has_value()) << c.type;
        EXPECT_EQ(*got, folder + "/" + c.saved) << c.type;
    }
}

// A name longer than the file list's name column is shortened in its
// middle (its start and its extension show) and is whole in its tip; a
// short one shows whole.
TEST(QtHostFiles, ALongFileNameIsShortenedInItsMiddleWithTheWholeInItsTip) {
    const std::string folder = TempFolder() + "/long names";
    std::filesystem::create_directories(folder);
    const QString longName =
        "a_really_long_file_name_for_a_seamless_tile_made_from_the_old_stone_bridge_near_the_mill_version_three.bmp";
    for (const QString& name : {longName, QString("brick.bmp")})
        ASSERT_TRUE(SaveImageFile(folder + "/" + StdText(name), Gradient(3, 3), nullptr));
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        auto* view = dialog->findChild<QTreeView*>("treeView");
        if (!view) {
            dialog->reject();
            FAIL() << "not the widget-based dialog";
        }
        // The folder is read on a thread of the toolkit's: until both files
        // are listed, with a minute's hang guard.
        QDeadlineTimer guard(60 * 1000);
        while (view->model()->rowCount(view->rootIndex()) < 2 && !guard.hasExpired())
            QApplication::processEvents(QEventLoop::AllEvents, 50);
        const QAbstractItemModel* model = view->model();
        ASSERT_EQ(model->rowCount(view->rootIndex()), 2);
        EXPECT_EQ(view->textElideMode(), Qt::ElideMiddle);
        bool sawLong = false;
        for (int row = 0; row < 2; ++row) {
            const QModelIndex name = model->index(row, 0, view->rootIndex());
            const QString shown = model->data(name, Qt::DisplayRole).toString();
            EXPECT_EQ(model->data(name, Qt::ToolTipRole).toString(), shown);
            if (shown == longName) {
                sawLong = true;
                EXPECT_GT(view->fontMetrics().horizontalAdvance(shown), view->columnWidth(0)) << "it is shortened";
            }
        }
        EXPECT_TRUE(sawLong);
        dialog->reject();
    });
    EXPECT_FALSE(QtHostFiles::AskOpenFileName(nullptr, "Open", folder, "Bitmaps|*.bmp").has_value());
}

// Saving a WebP file in the window opens the quality dialog with its
// "Lossless" box; what the user leaves there is what the file holds.
TEST(TfJPGComp, AsksForAWebpFileAndTheFileFollowsTheAnswer) {
    const std::string folder = TempFolder();
    QWidget owner;
    QtHost host(&owner);
    TfJPGComp dialog(&owner);
    host.jpegDialog = &dialog;
    Session doc(host);
    doc.TakeNewPicture(Gradient(9, 7));
    struct Case {
        bool lossless;
        const char* chunk;
    };
    for (const Case c : {Case{false, "VP8 "}, Case{true, "VP8L"}}) {
        QString title;
        bool qualityEnabled = true;
        QTimer::singleShot(0, [&] {
            ASSERT_EQ(QApplication::activeModalWidget(), &dialog);
            title = dialog.windowTitle();
            // Unchecked on the first save, checked again on the second.
            if (dialog.LosslessBox()->isChecked() != c.lossless) dialog.LosslessBox()->click();
            qualityEnabled = dialog.Slider()->isEnabled();
            dialog.Slider()->setValue(55);
            dialog.OkButton()->click();
        });
        const std::string file = folder + "/tile" + (c.lossless ? "l" : "y") + ".webp";
        ASSERT_TRUE(SaveDisplayAs(doc, doc.Files, file));
        EXPECT_EQ(title, "WebP Compression");
        EXPECT_EQ(qualityEnabled, !c.lossless) << "the quality counts only for a lossy file";
        EXPECT_EQ(ReadFile(file).substr(12, 4), c.chunk);
        EXPECT_EQ(doc.Files.JpegQuality, 55);
        EXPECT_EQ(doc.Files.JpegDialog.ConfirmedLossless(), c.lossless);
    }
    // From the Options menu the dialog is the JPEG one, the box kept.
    QString title;
    QTimer::singleShot(0, [&] {
        title = dialog.windowTitle();
        EXPECT_TRUE(dialog.LosslessBox()->isChecked());
        EXPECT_TRUE(dialog.Slider()->isEnabled());
        dialog.CancelButton()->click();
    });
    EXPECT_FALSE(SetJpegCompressionCommand(doc, doc.Files));
    EXPECT_EQ(title, "JPG Compression");
}
