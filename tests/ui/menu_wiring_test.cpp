// The window's menus against what their items name: every effect once in
// its sub-menu and running its own routine, the Pen menu's captions choosing
// their raster operations, the other menu items doing what the command
// line's command of the same meaning does, with the same log lines; every
// command table row's item, button and handler in place and doing what its
// routine does; the help page's lists made from the table.

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QColor>
#include <QGuiApplication>
#include <QImage>
#include <QKeySequence>
#include <QTextBrowser>
#include <QDialog>
#include <QTimer>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <array>
#include <cstdio>
#include <gtest/gtest.h>
#include <map>
#include <sstream>
#include <utility>
#include <vector>

#include "commands/command_table.h"
#include "document/undo_ring.h"
#include "commands/session_commands.h"
#include "commands/catalogue.h"
#include "commands/dispatch.h"
#include "gradients/gradient_designer.h"
#include "io/image_files.h"
#include "support/cli_run.h"
#include "support/test_support.h"
#include "tools/drawing_tools.h"
#include "ui/panel_widgets.h"
#include "core/qt_text.h"
#include "ui/vorn_tile.h"

namespace {

std::vector<int> g_ran;

template <int N>
bool Record(Session&, EffectArgs) {
    g_ran.push_back(N);
    return false;  // "cancelled": nothing changes, nothing is logged
}

template <int... N>
std::array<EffectRoutine, sizeof...(N)> Recorders(std::integer_sequence<int, N...>) {
    return {&Record<N>...};
}

// Every effect's routine replaced by one that records its number, for the
// life of the object.  (Recorders are made for up to 128 effects.)
class RecordedRoutines {
public:
    RecordedRoutines() {
        static const auto recorders = Recorders(std::make_integer_sequence<int, 128>{});
        EXPECT_LE(std::size_t(EffectCount()), recorders.size()) << "make more recorders";
        for (int n = 0; n < EffectCount() && n < int(recorders.size()); ++n)
            saved_.push_back(ReplaceEffectRoutine(n, recorders[static_cast<std::size_t>(n)]));
        g_ran.clear();
    }
    ~RecordedRoutines() {
        for (std::size_t n = 0; n < saved_.size(); ++n) ReplaceEffectRoutine(static_cast<int>(n), saved_[n]);
    }

private:
    std::vector<EffectRoutine> saved_;
};

// Closes any modal dialog the commands open and remembers its title, so a
// test that should meet none fails instead of waiting for a user.
class ModalGuard {
public:
    ModalGuard() {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                const auto* box = qobject_cast<QMessageBox*>(d);
                shown.push_back((box ? box->text() : d->windowTitle()).toStdString());
                d->reject();
            }
        });
        timer_.start(20);
    }
    std::vector<std::string> shown;

private:
    QTimer timer_;
};

// menu item name -> the sub-menus it stands in.
std::multimap<QString, QString> ItemsUnder(QMenu* menu) {
    std::multimap<QString, QString> items;
    for (QAction* a : menu->actions()) {
        if (QMenu* sub = a->menu()) {
            for (QAction* b : sub->actions())
                if (!b->menu() && !b->isSeparator()) items.emplace(b->objectName(), sub->objectName());
        } else if (!a->isSeparator()) {
            items.emplace(a->objectName(), menu->objectName());
        }
    }
    return items;
}

}  // namespace

TEST(MenuWiring, EveryEffectStandsOnceInItsOwnSubMenuUnderItsName) {
    TfVornTile w;
    QMenu* effects = w.findChild<QMenu*>("Effects1");
    ASSERT_NE(effects, nullptr);
    const auto items = ItemsUnder(effects);
    EXPECT_EQ(items.size(), std::size_t(EffectCount()));
    for (const EffectInfo& e : EffectTable()) {
        SCOPED_TRACE(std::string(e.name));
        const QString item = QText(e.menuItem);
        ASSERT_EQ(items.count(item), 1u);
        EXPECT_EQ(items.find(item)->second, QText(GroupInfo(e.group).menuItem));
        QString caption = w.Action(item)->text().remove('&');
        if (caption.endsWith("...")) caption.chop(3);
        EXPECT_EQ(caption, QText(e.name));
    }
}

TEST(MenuWiring, EveryEffectMenuItemRunsItsOwnEffect) {
    TfVornTile w;
    w.Document().TakeNewPicture(Gradient(5, 5));
    RecordedRoutines recorded;
    for (const EffectInfo& e : EffectTable()) {
        SCOPED_TRACE(std::string(e.name));
        g_ran.clear();
        QAction* a = w.Action(QText(e.menuItem));
        ASSERT_NE(a, nullptr);
        ASSERT_TRUE(a->isEnabled());
        a->trigger();
        if (e.number == 45) {  // Scroll stores its values and runs nothing
            EXPECT_TRUE(g_ran.empty());
            EXPECT_EQ(w.Document().CurrentEffect, 45);
        } else {
            EXPECT_EQ(g_ran, std::vector<int>{e.number});
        }
    }
}

TEST(MenuWiring, OtherMenuItemsThatRunAnEffectRunTheRightOne) {
    const struct {
        const char* item;
        int effect;
    } cases[] = {{"Resize1", 39}, {"MergeBufferWithImage1", 50}};
    TfVornTile w;
    w.Document().TakeNewPicture(Gradient(5, 5));
    w.Document().BufferImage = Gradient(5, 5);
    w.Document().BufferFilled = true;
    RecordedRoutines recorded;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        g_ran.clear();
        ASSERT_NE(w.Action(c.item), nullptr);
        w.Action(c.item)->trigger();
        EXPECT_EQ(g_ran, std::vector<int>{c.effect});
    }
}

TEST(MenuWiring, PenMenuCaptionsChooseTheirRasterOperations) {
    const std::map<QString, RasterOp> byCaption = {
        {"Normal", RasterOp::CopyPen},          {"Mask Not Pen", RasterOp::MaskNotPen},
        {"Mask Pen", RasterOp::MaskPen},        {"Mask Pen Not", RasterOp::MaskPenNot},
        {"Merge Not Pen", RasterOp::MergeNotPen}, {"Merge Pen", RasterOp::MergePen},
        {"Merge Pen Not", RasterOp::MergePenNot}, {"Not Copy Pen", RasterOp::NotCopyPen},
        {"Not Mask Pen", RasterOp::NotMaskPen}, {"Not Merge Pen", RasterOp::NotMergePen},
        {"Not XOR Pen", RasterOp::NotXorPen},   {"XOR Pen", RasterOp::XorPen},
    };
    TfVornTile w;
    QMenu* pen = nullptr;
    for (QAction* a : w.menuBar()->actions())
        if (a->text().remove('&') == "Pen") pen = a->menu();
    ASSERT_NE(pen, nullptr);
    std::size_t modes = 0;
    for (QAction* a : pen->actions()) {
        const auto it = byCaption.find(a->text().remove('&'));
        if (it == byCaption.end()) continue;  // not a pen mode
        SCOPED_TRACE(a->text().toStdString());
        ++modes;
        a->trigger();
        EXPECT_EQ(PenModeAt(w.Drawing().PenMode()).op, it->second);
    }
    EXPECT_EQ(modes, byCaption.size());
}

// Each menu item runs on a 33 x 20 picture in the window and the command of
// the same meaning runs on the same picture from the command line: the
// pictures and the log lines are the same.
TEST(MenuWiring, MenuItemsMatchTheirCommandLineCommands) {
    const struct {
        const char* item;
        const char* command;
    } cases[] = {
        {"N1161", "edge-merge-16"}, {"N181", "edge-merge-8"},       {"N141", "edge-merge-4"},
        {"N4WayFlip1", "four-way-flip"}, {"ColorWheel1", "color-wheel"}, {"Rainbow1", "rainbow"},
        {"New1", "new-image"},      {"MakeSeamless1", "make-seamless"},
    };
    const TFastDIB start = Gradient(33, 20);
    const std::string input = TempFolder() + "/menu_in.bmp";
    ASSERT_TRUE(SaveImageFile(input, start, nullptr));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        TfVornTile w;
        w.Document().TakeNewPicture(TFastDIB(start));
        const std::string windowLog = TempFolder() + "/menu_window.txt";
        std::string error;
        ASSERT_TRUE(w.Document().Log.StartNew(windowLog, &error)) << error;
        ASSERT_NE(w.Action(c.item), nullptr);
        ModalGuard guard;
        w.Action(c.item)->trigger();
        EXPECT_TRUE(guard.shown.empty()) << (guard.shown.empty() ? "" : guard.shown.front());
        w.Document().Log.Close();

        const std::string output = TempFolder() + "/menu_out.bmp";
        const std::string cliLog = TempFolder() + "/menu_cli.txt";
        std::remove(cliLog.c_str());
        std::string err;
        ASSERT_EQ(Cli({"apply", input, output, c.command, "--log", cliLog}, &err), 0) << err;
        TFastDIB fromCli;
        ASSERT_TRUE(LoadImageFile(output, fromCli, &error)) << error;

        EXPECT_TRUE(SameImage(w.Document().WorkImage, fromCli));
        EXPECT_FALSE(ReadFile(cliLog).empty());
        EXPECT_EQ(ReadFile(windowLog), LoggedLines(cliLog));
    }
}

// The Draw Gradient line names the designer's gradient in both front ends
// without either having to connect anything first.
TEST(MenuWiring, DrawGradientLogsTheDesignersGradientInBothFrontEnds) {
    const std::string cliLog = TempFolder() + "/gradient_cli.txt";
    std::remove(cliLog.c_str());
    std::string err;
    ASSERT_EQ(Cli({"apply", "black:256x256", TempFolder() + "/gradient_out.bmp", "48", "--gradient",
                   "2,FF0000,0000FF,45", "--log", cliLog},
                  &err),
              0)
        << err;
    const std::string cliText = LoggedLines(cliLog);
    EXPECT_NE(cliText.find("Angle 45"), std::string::npos) << cliText;

    TfVornTile w;
    GradientChoice choice;
    ASSERT_TRUE(ParseGradientOption("2,FF0000,0000FF,45", choice, &err)) << err;
    ApplyGradientChoice(w.Document().Gradient, choice);
    const std::string windowLog = TempFolder() + "/gradient_window.txt";
    ASSERT_TRUE(w.Document().Log.StartNew(windowLog, &err)) << err;
    ModalGuard guard;  // the window shows the designer first; closing it keeps its settings
    w.Action(QText(EffectTable()[48].menuItem))->trigger();
    w.Document().Log.Close();
    EXPECT_EQ(ReadFile(windowLog), cliText);
}

// Every menu item, pop-up item and tool bar button of the command table
// stands where its row puts it, with its caption, keys and hint.
TEST(MenuWiring, EveryCommandTableRowHasItsItemAndButton) {
    TfVornTile w;
    for (const CommandRow& r : CommandRows()) {
        SCOPED_TRACE(std::string(r.name));
        if (!r.menu.empty()) {
            QAction* a = w.Action(QText(r.name));
            ASSERT_NE(a, nullptr);
            EXPECT_EQ(a->text(), QText(r.caption));
            EXPECT_EQ(a->shortcut(), QKeySequence(QText(r.shortcut), QKeySequence::PortableText));
            ASSERT_EQ(a->associatedObjects().size(), 1);
            auto* menu = qobject_cast<QMenu*>(a->associatedObjects().front());
            ASSERT_NE(menu, nullptr);
            EXPECT_EQ(menu->objectName(), QText(r.menu));
        }
        if (!r.button.empty()) {
            QAction* b = w.Action(QText(r.button));
            ASSERT_NE(b, nullptr);
            EXPECT_EQ(b->toolTip(), QText(r.hint));
        }
    }
}

TEST(MenuWiring, EveryRowThatNeedsTheWindowsHandlerHasOne) {
    TfVornTile w;
    for (const CommandRow& r : CommandRows()) {
        if (!r.windowHook) continue;
        EXPECT_TRUE(w.HandlesRow(r.name)) << r.name;
    }
}

// Each row with a routine: its menu item (or its button) in one window and
// the routine run directly on a second window's document, both from the
// same 16 x 16 picture, buffer and clipboard, give the same picture, buffer,
// log and dialogs (which are closed at once).
TEST(MenuWiring, EveryTableCommandsItemDoesWhatItsRoutineDoes) {
    const TFastDIB start = Gradient(16, 16);
    for (const CommandRow& r : CommandRows()) {
        // Setting the wallpaper runs the desktop's programs.
        if (!r.run || r.windowHook || r.name == "SetAsWallpaper1") continue;
        if (r.menu.empty() && r.button.empty()) continue;  // the command line's own
        SCOPED_TRACE(std::string(r.name));
        struct Outcome {
            TFastDIB picture, buffer;
            std::string log;
            std::vector<std::string> dialogs;
            bool showGifDialog = false;
        };
        auto run = [&](bool throughItem) {
            TfVornTile w;
            w.Document().TakeNewPicture(TFastDIB(start));
            w.Document().BufferImage = Gradient(16, 16, 40, 50, 60);
            w.Document().BufferFilled = true;
            QImage clip(3, 3, QImage::Format_RGB32);
            clip.fill(QColor(200, 100, 50));
            QGuiApplication::clipboard()->setImage(clip);
            const std::string log = TempFolder() + "/row_log.txt";
            std::string error;
            EXPECT_TRUE(w.Document().Log.StartNew(log, &error)) << error;
            Outcome o;
            {
                ModalGuard guard;
                if (throughItem) {
                    QAction* a = w.Action(QText(r.menu.empty() ? r.button : r.name));
                    EXPECT_NE(a, nullptr);
                    if (a) {
                        a->setEnabled(true);
                        a->trigger();
                    }
                } else {
                    std::ostringstream err;
                    RunCommandRow(r, w.Document(), w.Panel(), nullptr, err);
                }
                o.dialogs = guard.shown;
            }
            w.Document().Log.Close();
            o.log = ReadFile(log);
            o.picture = TFastDIB(w.Document().WorkImage);
            o.buffer = TFastDIB(w.Document().BufferImage);
            o.showGifDialog = w.Document().Files.ShowGifDialog;
            return o;
        };
        const Outcome item = run(true), direct = run(false);
        EXPECT_TRUE(SameImage(item.picture, direct.picture));
        EXPECT_TRUE(SameImage(item.buffer, direct.buffer));
        EXPECT_EQ(item.log, direct.log);
        EXPECT_EQ(item.dialogs, direct.dialogs);
        EXPECT_EQ(item.showGifDialog, direct.showGifDialog);
    }
}

TEST(MenuWiring, TheHelpPageListsTheMenusKeysAndTheNamedCommands) {
    TfVornTile w;
    w.Action("Contents1")->trigger();
    auto* help = w.findChild<QTextBrowser*>("HelpWindow");
    ASSERT_NE(help, nullptr);
    const QString page = help->toPlainText();
    for (const std::string& keys : ShortcutKeyTexts()) EXPECT_TRUE(page.contains(QText(keys))) << keys;
    // A table row's cells stand on lines of their own in the plain text.
    for (const CommandRow* r : CommandLineRows())
        EXPECT_TRUE(page.contains(QText(r->cliName) + "\n" + QText(r->cliHelp) + "\n")) << r->cliName;
    // The undo history's memory budget, in this machine's figure.
    EXPECT_TRUE(page.contains("keeps within " + QText(MemoryBudgetText(UndoRing::DefaultMemoryBudget())) + " (a third"))
        << MemoryBudgetText(UndoRing::DefaultMemoryBudget());
    help->close();
}

// The help page says where each file lives and what the desktop commands do.
TEST(MenuWiring, TheHelpPageSaysWhereTheFilesLive) {
    TfVornTile w;
    w.Action("Contents1")->trigger();
    auto* help = w.findChild<QTextBrowser*>("HelpWindow");
    ASSERT_NE(help, nullptr);
    const QString page = help->toPlainText();
    for (const char* text : {"~/.config/tessellor99", "~/.local/state/tessellor99", "~/.local/share/tessellor99",
                             "TESSELLOR_HOME", "portable install", "Set as Wallpaper (Tiled)", "96 pixels per inch",
                             "--format bmp|png|jpg|gif|webp", "tessellor info [--json] FILE"})
        EXPECT_TRUE(page.contains(QString::fromUtf8(text))) << text;
    help->close();
}

// The gradient thumbnail's double click is Gradient > Paste to Image, and
// does nothing while there is no gradient yet.
TEST(MenuWiring, TheGradientThumbnailsDoubleClickPastesTheGradient) {
    TfVornTile w;
    w.Document().TakeNewPicture(Gradient(5, 5));
    auto* thumbnail = w.findChild<Thumbnail*>("imGrad");
    ASSERT_NE(thumbnail, nullptr);
    Q_EMIT thumbnail->DoubleClicked();
    EXPECT_TRUE(SameImage(w.Document().WorkImage, Gradient(5, 5)));

    w.show();
    for (int i = 0; i < 20 && !w.DeferredStartDone(); ++i) QApplication::processEvents();
    ASSERT_TRUE(w.Action("PasteToImage1")->isEnabled());
    const std::string log = TempFolder() + "/thumbnail_log.txt";
    std::string error;
    ASSERT_TRUE(w.Document().Log.StartNew(log, &error)) << error;
    Q_EMIT thumbnail->DoubleClicked();
    w.Document().Log.Close();
    EXPECT_TRUE(SameImage(w.Document().WorkImage, CurrentGradient(w.Document())));
    EXPECT_EQ(ReadFile(log), "Paste Gradient to Image\r\n");
}

// A file dropped on the window (dropEvent hands it to OpenFile) runs the
// Open row with the file: the picture, one undo step and the row's line, as
// File > Open gives.
TEST(MenuWiring, ADroppedFileRunsTheOpenRowAndLogsItsLine) {
    TfVornTile w;
    w.show();
    for (int i = 0; i < 20 && !w.DeferredStartDone(); ++i) QApplication::processEvents();
    w.Document().TakeNewPicture(Gradient(5, 5));
    const std::string folder = TempFolder();
    const std::string file = folder + "/dropped.bmp";
    ASSERT_TRUE(SaveImageFile(file, Gradient(7, 3, 10, 20, 30), nullptr));
    const std::string log = folder + "/drop_log.txt";
    std::string error;
    ASSERT_TRUE(w.Document().Log.StartNew(log, &error)) << error;
    w.OpenFile(QText(file));
    w.Document().Log.Close();
    EXPECT_TRUE(SameImage(w.Document().WorkImage, Gradient(7, 3, 10, 20, 30)));
    EXPECT_EQ(ReadFile(log), "Open File " + file + "\r\n");
    ASSERT_TRUE(w.Document().UndoCommand()) << "the open is one undo step";
    EXPECT_TRUE(SameImage(w.Document().WorkImage, Gradient(5, 5)));
}

// The rows that ask something first: each item opens its own dialog (the
// first one shown, by its title, or a message box's text).
TEST(MenuWiring, EachAskingItemOpensItsOwnDialog) {
    const struct {
        const char* item;
        const char* dialog;
    } cases[] = {
        {"Open1", "Open"},
        {"SaveAs1", "Save As"},
        {"Print1", "Print"},
        {"CloseLog1", "Log already Closed"},
        {"ReplayLog1", "Replay Log"},
        {"Transparent1", "Paste Transparent"},
        {"Design1", "Design Gradient"},
        {"LoadBufferfromFile1", "Open"},
        {"SetJPGCompression2", "JPG Compression"},
        {"ChangeUndoQuantity1", "Change Number of Undo"},
        {"PrintShortcutKeyList1", "Print Shortcut Key List"},
        {"About1", "About Tessellor 99"},
        {"MultiGradient1", "Multi Gradient"},
        {"Resize1", "Image Size"},
    };
    QImage clip(3, 3, QImage::Format_RGB32);  // for the transparent paste
    clip.fill(QColor(200, 100, 50));
    QGuiApplication::clipboard()->setImage(clip);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        TfVornTile w;
        w.Document().TakeNewPicture(Gradient(16, 16));
        ModalGuard guard;
        ASSERT_NE(w.Action(c.item), nullptr);
        w.Action(c.item)->trigger();
        ASSERT_FALSE(guard.shown.empty());
        EXPECT_EQ(guard.shown.front(), c.dialog);
    }
}
