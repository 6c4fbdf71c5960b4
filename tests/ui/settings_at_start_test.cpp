// The window starts and ends cleanly with any settings file: absurd
// positions and sizes are brought onto the screen, and a file the program
// could not read is reported once and left as it is.

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>

#include "document/ini_file.h"
#include "support/test_support.h"
#include "ui/tool_box.h"
#include "ui/vorn_tile.h"

namespace {

// TESSELLOR_HOME must be set, since a std::string cannot be built from a null pointer.
std::string SettingsPath() { return std::string(std::getenv("TESSELLOR_HOME")) + "/VornTile.ini"; }

void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Shows the window and runs its start, answering every message box it
// shows with OK (counted in `boxes`, the last text in `said`); false when the
// start has not ended within a minute, a hang guard only.  The timers go with
// the window, so none fires on it once it is gone.
bool StartAnsweringMessages(TfVornTile& w, int& boxes, QString& said) {
    std::function<void()> dismiss = [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            ++boxes;
            said = box->text();
            box->button(QMessageBox::Ok)->click();
        }
        if (!w.DeferredStartDone()) QTimer::singleShot(10, &w, dismiss);
    };
    QTimer::singleShot(10, &w, dismiss);
    w.show();
    QElapsedTimer guard;
    guard.start();
    while (!w.DeferredStartDone() && guard.elapsed() < 60000) QApplication::processEvents(QEventLoop::AllEvents, 20);
    return w.DeferredStartDone();
}

}  // namespace

// Each file is written before the window is built, because the window reads it while starting. The
// window then ends with the inner block, which writes the settings back for the second half of the
// checks.
TEST(SettingsAtStart, AbsurdGeometryIsBroughtOntoTheScreen) {
    // The first text uses the limits of a 32-bit integer, the second a negative and a zero size
    // and no ToolBox section at all.
    const char* const files[] = {
        "[EffectVals]\nEffectVals6=250\n[MainForm]\nTop=2147483647\nLeft=2147483647\nWidth=2147483647\n"
        "Height=2147483647\n[ToolBox]\nTop=2147483647\nLeft=-2147483648\n",
        "[EffectVals]\nEffectVals6=250\n[MainForm]\nTop=-2147483648\nLeft=-2147483648\nWidth=-5\nHeight=0\n",
    };
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    for (const char* text : files) {
        WriteBytes(SettingsPath(), text);
        {
            TfVornTile w;
            EXPECT_TRUE(screen.contains(w.geometry())) << text;
            ASSERT_NE(w.findChild<TfToolBox*>(), nullptr);
            EXPECT_TRUE(screen.contains(w.findChild<TfToolBox*>()->geometry())) << text;
        }
        // What is written back is on the screen too.
        IniFile back;
        ASSERT_EQ(back.Load(SettingsPath()), IniFile::LoadStatus::Loaded);
        // A missing key reads as -1, so an absent Left or Top falls outside a screen that starts
        // at (0, 0).
        const QRect saved(back.ReadInteger("MainForm", "Left", -1), back.ReadInteger("MainForm", "Top", -1),
                          back.ReadInteger("MainForm", "Width", -1), back.ReadInteger("MainForm", "Height", -1));
        EXPECT_TRUE(screen.contains(saved)) << text;
        EXPECT_TRUE(screen.contains(
            QPoint(back.ReadInteger("ToolBox", "Left", -1), back.ReadInteger("ToolBox", "Top", -1))))
            << text;
    }
    // Later tests must not start from this file.
    std::filesystem::remove(SettingsPath());
}

TEST(SettingsAtStart, AnOversizedFileIsReportedOnceAndKept) {
    std::string text = "[EffectVals]\nEffectVals6=250\n[Mine]\npad=";
    text += std::string(IniFile::kMaxFileSize, 'x') + "\n";
    WriteBytes(SettingsPath(), text);
    int boxes = 0;
    QString said;
    {
        TfVornTile w;
        ASSERT_TRUE(StartAnsweringMessages(w, boxes, said));
    }
    EXPECT_EQ(boxes, 1);
    EXPECT_TRUE(said.contains("larger than 16 MiB")) << said.toStdString();
    EXPECT_EQ(std::filesystem::file_size(SettingsPath()), text.size());
    std::filesystem::remove(SettingsPath());
}

// A stored value outside its range is refused at start with Apply's
// message, once, and goes back to its default; the rest of the file is kept.
TEST(SettingsAtStart, AValueOutsideItsRangeIsRefusedWithThePanelsMessage) {
    WriteBytes(SettingsPath(), "[EffectVals]\nEffectVals6=120\nEffectVals60=2147483647\nSBlurReps=7\n");
    int boxes = 0;
    QString said;
    {
        TfVornTile w;
        ASSERT_TRUE(StartAnsweringMessages(w, boxes, said));
        EXPECT_EQ(w.Document().Params.EffectVals[60], 3);
        EXPECT_EQ(w.Document().Params.EffectVals[6], 120);
        EXPECT_EQ(w.Document().Params.Get("SBlurReps"), 7);
    }
    EXPECT_EQ(boxes, 1);
    EXPECT_EQ(said.toStdString(),
              "Split Gauss: Blur Amount 2147483647 cannot be used (Range: at most 100; advised: 0 - 100).");
    std::filesystem::remove(SettingsPath());
}
