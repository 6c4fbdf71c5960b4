#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <filesystem>

#include "effects/colour.h"
#include "effects/texture_model.h"
#include "io/image_files.h"
#include "support/test_support.h"
#include "ui/panel_widgets.h"
#include "ui/texture_dialog.h"

namespace {

QPushButton* Button(TfTexture& dlg, const char* name) { return dlg.findChild<QPushButton*>(name); }

}  // namespace

TEST(TfTexture, UseBufferThenOk) {
    TfTexture dlg;
    EXPECT_EQ(dlg.windowTitle(), "Map Texture");
    TextureModel model;
    TFastDIB buffer = Gradient(7, 5);
    model.BeginRun(&buffer);  // the first run takes the buffer itself
    // The model was given the buffer's address, so Use Buffer must pick up this new 9 by 9 picture
    // and not the 7 by 5 one.
    buffer = Gradient(9, 9);
    QTimer::singleShot(0, &dlg, [&] {
        EXPECT_TRUE(dlg.BufferButton()->isEnabled());
        EXPECT_EQ(dlg.Picture()->size(), QSize(105, 105));
        dlg.BufferButton()->click();
        Button(dlg, "BitBtn1")->click();
    });
    EXPECT_TRUE(dlg.Run(model));
    GrayScale(buffer);
    EXPECT_TRUE(SameImage(model.Texture(), buffer));
    EXPECT_EQ(model.Source(), "Use Buffer");
}

TEST(TfTexture, LoadedFileStaysAfterCancel) {
    const std::string file = TempFolder() + "/tex.bmp";
    ASSERT_TRUE(SaveImageFile(file, Gradient(4, 6), nullptr));
    TfTexture dlg;
    QStringList errors;
    // The chooser below returns this variable by reference, so each click on Load sees the value
    // set just before it: a missing file, a real one, then an empty name.
    QString next = QString::fromStdString(file) + ".missing";
    dlg.chooseFile = [&](QWidget*) { return next; };
    dlg.showError = [&](QWidget*, const QString& text) { errors << text; };
    TextureModel model;
    model.BeginRun(nullptr);
    QTimer::singleShot(0, &dlg, [&] {
        EXPECT_FALSE(dlg.BufferButton()->isEnabled());
        dlg.LoadButton()->click();  // cannot be read: reported, texture kept
        next = QString::fromStdString(file);
        dlg.LoadButton()->click();
        next.clear();
        dlg.LoadButton()->click();  // chooser cancelled: nothing
        EXPECT_EQ(dlg.findChild<QLabel*>("lblSource")->text().toStdString(), "Use File " + file);
        Button(dlg, "BitBtn2")->click();
    });
    // Cancel makes Run return false but does not take back the loaded texture.
    EXPECT_FALSE(dlg.Run(model));
    EXPECT_EQ(errors.size(), 1);
    TFastDIB grey = Gradient(4, 6);
    GrayScale(grey);
    EXPECT_TRUE(SameImage(model.Texture(), grey));
    EXPECT_EQ(model.Source(), "Use File " + file);
}

// A texture from a deep folder with a long name: the source line is
// shortened in its middle, so the folder's start and the file's name both
// show, the whole is the tip, and the dialog, opened again with it, keeps
// the width it has with a short source.
TEST(TfTexture, ALongFileNameIsShortenedInItsMiddle) {
    const std::string folder = TempFolder() + "/holiday photographs from the summer of twenty twenty six/textures";
    std::filesystem::create_directories(folder);
    const std::string file = folder + "/weathered_sandstone_wall_with_moss_and_lichen_final.bmp";
    ASSERT_TRUE(SaveImageFile(file, Gradient(4, 6), nullptr));
    TextureModel model;
    model.BeginRun(nullptr);
    int shortWidth = 0;
    {
        TfTexture dlg;
        dlg.chooseFile = [&](QWidget*) { return QString::fromStdString(file); };
        QTimer::singleShot(0, &dlg, [&] {
            shortWidth = dlg.width();
            auto* source = dlg.findChild<ElidingLabel*>("lblSource");
            ASSERT_NE(source, nullptr);
            EXPECT_EQ(source->ShownText().toStdString(), "Use Current Texture") << "a short source shows whole";
            dlg.LoadButton()->click();
            Button(dlg, "BitBtn1")->click();
        });
        EXPECT_TRUE(dlg.Run(model));
    }
    ASSERT_EQ(model.Source(), "Use File " + file);
    TfTexture again;
    QTimer::singleShot(0, &again, [&] {
        auto* source = again.findChild<ElidingLabel*>("lblSource");
        ASSERT_NE(source, nullptr);
        const QString whole = QString::fromStdString("Use File " + file);
        EXPECT_EQ(source->text(), whole);
        EXPECT_EQ(source->toolTip(), whole);
        const QString shown = source->ShownText();
        EXPECT_TRUE(shown.startsWith("Use File " + QString::fromStdString(TempFolder()).left(4))) << shown.toStdString();
        EXPECT_TRUE(shown.endsWith("_final.bmp")) << shown.toStdString();
        EXPECT_TRUE(shown.contains(QChar(0x2026))) << shown.toStdString();
        EXPECT_LE(source->fontMetrics().horizontalAdvance(shown), source->contentsRect().width());
        EXPECT_EQ(again.width(), shortWidth) << "the dialog keeps its width";
        Button(again, "BitBtn2")->click();
    });
    EXPECT_FALSE(again.Run(model));
    EXPECT_GT(shortWidth, 0);
}
