#include <QAction>
#include <QApplication>
#include <QImage>
#include <QMenuBar>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

#include "commands/dispatch.h"
#include "commands/session.h"
#include "effects/effect_numbers.h"
#include "support/test_support.h"
#include "ui/command_progress.h"
#include "ui/command_runner.h"
#include "ui/display_view.h"
#include "ui/tool_box.h"
#include "ui/vorn_tile.h"

namespace {

// A hand-over between the command on the worker and the test on the
// interface thread; the deadline only guards against a hang.
struct Handshake {
    std::mutex mutex;
    std::condition_variable changed;
    bool commandWaiting = false;
    bool windowAnswered = false;
    bool commandOnInterfaceThread = true;
    bool timedOut = false;
};
Handshake* g_hand = nullptr;
QThread* g_interface = nullptr;

// Paints the picture red, shows it, then waits until the window has
// answered an event, as a long effect keeps the worker busy.
bool RedWhileTheWindowAnswers(Session& doc, EffectArgs) {
    g_hand->commandOnInterfaceThread = QThread::currentThread() == g_interface;
    doc.BeginChange();
    doc.WorkImage.Fill(MakePixel(255, 0, 0));
    doc.EndChange();
    std::unique_lock lock(g_hand->mutex);
    g_hand->commandWaiting = true;
    g_hand->changed.notify_all();
    g_hand->timedOut = !g_hand->changed.wait_for(lock, std::chrono::seconds(60), [] { return g_hand->windowAnswered; });
    return true;
}

// Waits (60 s hang guard) until the window has seen `stage`.
bool WaitForWindow(int stage);
std::atomic<int> g_windowSaw{0};
std::mutex g_stageMutex;
std::condition_variable g_stageChanged;
bool WaitForWindow(int stage) {
    std::unique_lock lock(g_stageMutex);
    return g_stageChanged.wait_for(lock, std::chrono::seconds(60), [stage] { return g_windowSaw.load() >= stage; });
}

// Busy at once; then a report half way; the window looks at its bar after
// each step.
bool g_sawMoving = false, g_sawReport = false;
bool ReportsHalfWay(Session& doc, EffectArgs) {
    doc.BeginChange();
    g_sawMoving = WaitForWindow(1);
    doc.host().Progress("Half Way", 40);
    g_sawReport = WaitForWindow(2);
    doc.host().ProgressDone();
    doc.EndChange();
    return true;
}

std::string g_answerSeen;
bool AskFromTheWorker(Session& doc, EffectArgs) {
    g_hand->commandOnInterfaceThread = QThread::currentThread() == g_interface;
    g_answerSeen = doc.host().Confirm("Go on?") ? "Yes" : "No";
    return true;
}

class SwappedRoutine {
public:
    SwappedRoutine(int n, EffectRoutine routine) : n_(n), saved_(ReplaceEffectRoutine(n, routine)) {}
    ~SwappedRoutine() { ReplaceEffectRoutine(n_, saved_); }

private:
    int n_;
    EffectRoutine saved_;
};

}  // namespace

// While a command works on the worker, the interface thread answers a
// posted event; meanwhile the display still shows the picture from before
// the command, the menus and the tool box are disabled, and the window
// hears of the new undo step only once the command has ended.
TEST(CommandRunner, TheWindowAnswersWhileACommandRuns) {
    Handshake hand;
    g_hand = &hand;
    g_interface = QThread::currentThread();
    TfVornTile w;
    w.show();
    w.Document().TakeNewPicture(Flat(8, 6, MakePixel(0, 0, 255)));
    const SwappedRoutine swap(kEffectNegative, &RedWhileTheWindowAnswers);
    QImage shownMeanwhile;
    bool menusMeanwhile = true, toolBoxMeanwhile = true, runningMeanwhile = false;
    bool undoButtonMeanwhile = true;
    QObject receiver;
    // Posted once the command waits: only a window that answers events
    // while the worker is busy ever runs it.
    w.Runner().onEventRound = [&] {
        {
            std::lock_guard lock(hand.mutex);
            if (!hand.commandWaiting) return;
        }
        w.Runner().onEventRound = nullptr;
        QMetaObject::invokeMethod(
            &receiver,
            [&] {
                runningMeanwhile = w.CommandRunning();
                shownMeanwhile = w.Display()->grab().toImage();
                menusMeanwhile = w.menuBar()->isEnabled();
                toolBoxMeanwhile = w.ToolBox()->isEnabled();
                undoButtonMeanwhile = w.Action("bUndo")->isEnabled();
                std::lock_guard lock(hand.mutex);
                hand.windowAnswered = true;
                hand.changed.notify_all();
            },
            Qt::QueuedConnection);
    };
    w.Action("Negative1")->trigger();
    EXPECT_FALSE(hand.timedOut) << "the interface thread never answered";
    EXPECT_FALSE(hand.commandOnInterfaceThread);
    EXPECT_TRUE(runningMeanwhile);
    ASSERT_FALSE(shownMeanwhile.isNull());
    EXPECT_EQ(shownMeanwhile.pixelColor(3, 3), QColor(0, 0, 255)) << "the old picture until the command ends";
    EXPECT_FALSE(menusMeanwhile);
    EXPECT_FALSE(toolBoxMeanwhile);
    EXPECT_FALSE(undoButtonMeanwhile) << "the window hears of the snapshot when the command ends";
    // Ended: the new picture shows and everything answers again.
    EXPECT_FALSE(w.CommandRunning());
    EXPECT_EQ(w.Display()->grab().toImage().pixelColor(3, 3), QColor(255, 0, 0));
    EXPECT_TRUE(w.menuBar()->isEnabled());
    EXPECT_TRUE(w.ToolBox()->isEnabled());
    EXPECT_EQ(w.Document().Undo.UndoCount(), 1);
    EXPECT_TRUE(w.Action("bUndo")->isEnabled());
    g_hand = nullptr;
}

// A question the command asks on the worker is shown on the interface
// thread, and its answer goes back to the command.
TEST(CommandRunner, AQuestionFromTheWorkerIsAskedOnTheInterfaceThread) {
    Handshake hand;
    g_hand = &hand;
    g_interface = QThread::currentThread();
    TfVornTile w;
    const SwappedRoutine swap(kEffectNegative, &AskFromTheWorker);
    for (const auto button : {QMessageBox::No, QMessageBox::Yes}) {
        bool askedHere = false;
        QString text;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            askedHere = QThread::currentThread() == g_interface;
            text = box->text();
            box->button(button)->click();
        });
        w.Action("Negative1")->trigger();
        EXPECT_FALSE(hand.commandOnInterfaceThread);
        EXPECT_TRUE(askedHere);
        EXPECT_EQ(text, "Go on?");
        EXPECT_EQ(g_answerSeen, button == QMessageBox::Yes ? "Yes" : "No");
    }
    g_hand = nullptr;
}

// Until the first report the bar moves by itself and offers no Cancel; a
// report shows its percent and the command's name, and Cancel.
TEST(CommandRunner, TheBarMovesByItselfUntilTheFirstReport) {
    TfVornTile w;
    w.show();
    w.HostForDialogs().progress->SetDelayMs(0);
    g_windowSaw = 0;
    const SwappedRoutine swap(kEffectNegative, &ReportsHalfWay);
    QString movingFormat, reportFormat;
    int movingMax = -1, reportValue = -1;
    bool cancelWhileMoving = true, cancelWithReport = false;
    w.Runner().onEventRound = [&] {
        auto* bar = w.statusBar()->findChild<QProgressBar*>("commandProgress");
        auto* cancel = w.statusBar()->findChild<QPushButton*>("commandCancel");
        if (!bar || !bar->isVisible()) return;
        const int saw = g_windowSaw.load();
        if (saw == 0 && bar->maximum() == 0) {
            movingMax = bar->maximum();
            movingFormat = bar->format();
            cancelWhileMoving = cancel && cancel->isVisible();
        } else if (saw == 1 && bar->maximum() == 100) {
            reportValue = bar->value();
            reportFormat = bar->format();
            cancelWithReport = cancel && cancel->isVisible();
        } else {
            return;
        }
        std::lock_guard lock(g_stageMutex);
        g_windowSaw = saw + 1;
        g_stageChanged.notify_all();
    };
    w.Action("Negative1")->trigger();
    w.Runner().onEventRound = nullptr;
    EXPECT_TRUE(g_sawMoving);
    EXPECT_TRUE(g_sawReport);
    EXPECT_EQ(movingMax, 0) << "a bar that moves by itself";
    EXPECT_EQ(movingFormat, "Negative");
    EXPECT_FALSE(cancelWhileMoving);
    EXPECT_EQ(reportValue, 40);
    EXPECT_EQ(reportFormat, "%p% Half Way");
    EXPECT_TRUE(cancelWithReport);
    EXPECT_FALSE(w.HostForDialogs().progress->Showing());
}

// The program is ending (a termination signal): the running command sees
// the stop at its next report, as after Cancel; a question it asks then
// gets Cancel without reaching the window, and what was to follow the end
// runs once the command has ended and the window has been told what it
// told.
TEST(CommandRunner, StopForEndStopsTheCommandAndRunsTheEndAfterIt) {
    ScriptedHost window;
    window.confirmAnswers = {true};
    window.textAnswers = {std::string("typed")};
    window.selectAnswers = {6};
    CommandRunner runner(window, [] { return nullptr; });
    Host& host = runner.DocumentHost();
    std::vector<std::string> order;
    bool asked = false, stopped = false, answer = true;
    std::optional<std::string> text;
    int choice = 0;
    runner.onEventRound = [&] {
        if (asked) return;
        asked = true;
        runner.StopForEnd([&] { order.push_back("end"); });
    };
    runner.onEnd = [&](bool) { order.push_back("window up to date"); };
    runner.Run("Long", [&] {
        host.SetBusy(true);  // the long part begins: the window answers events
        const auto guard = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (std::chrono::steady_clock::now() < guard)
            if (!host.Progress("Long", 1)) {
                stopped = true;
                break;
            }
        answer = host.Confirm("Go on?");
        text = host.AskText("Text", "Name?", "");
        choice = host.RunSelectDialog();
        host.Inform("Done.");
        host.SetBusy(false);
    });
    EXPECT_TRUE(stopped);
    EXPECT_FALSE(answer);
    EXPECT_FALSE(text);
    EXPECT_EQ(choice, 2);  // Cancel
    EXPECT_TRUE(window.confirms.empty());
    EXPECT_TRUE(window.prompts.empty());
    EXPECT_TRUE(window.informs.empty());
    EXPECT_EQ(window.selectDialogShowings, 0);
    EXPECT_EQ(order, (std::vector<std::string>{"window up to date", "end"}));
    EXPECT_EQ(window.busyCalls, (std::vector<bool>{true, false}));
}
