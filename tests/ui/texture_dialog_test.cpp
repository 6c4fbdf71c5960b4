/*
 * Runs the texture dialog against its model, once with the shared buffer and once with files. A
 * zero timer presses the buttons inside the dialog's event loop, and the stored texture is then
 * compared with a greyscale copy of the source, since the model holds it in grey. The file chooser
 * and the error report are replaced by callbacks, so no real dialog opens.
 */
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include "effects/colour.h"
#include "effects/texture_model.h"
#include "io/image_files.h"
#include "support/test_support.h"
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
