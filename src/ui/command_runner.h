#pragma once
// The window's commands run on one worker thread, so that the interface
// thread is free to paint, to show how far a long command has come and to
// take Cancel and Esc.  The engine does not know: it talks to its Host as
// always, and MarshalledHost carries each call to the interface thread.
//
// While a command runs the window shows the picture from before it (the
// display paints a copy of its own), the menus, the tool bar, the left panel
// and the tool box are disabled, and no input reaches the window but Esc and
// the Cancel button.  What the command tells the window (the picture, the
// status texts, the undo and redo buttons, the buffer's thumbnail) is told
// when it ends, so the window changes once, as it did when the command ran
// on the interface thread.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <QObject>

#include "document/host.h"

class CommandRunner;

// The document's host in the window.  Called on the interface thread, every
// call goes straight to the window's host.  Called from the worker:
// - a call that needs an answer (a message, a question, a dialog, the
//   clipboard, printing, a program) is carried to the interface thread and
//   waits there for its answer;
// - a call that only tells the window something is kept and told, in its
//   order, when the command ends (the picture only once, as it is then);
// - a progress report sets what the interface thread shows next and answers
//   whether Esc or Cancel asked the command to stop.
class MarshalledHost : public Host {
public:
    MarshalledHost(Host& window, CommandRunner& runner) : window_(window), runner_(runner) {}

    void SetBusy(bool busy) override;
    void ShowPicture(const TFastDIB& picture) override;
    void SetStatusText(int panel, std::string_view text) override;
    void ReportOutcome(std::string_view text) override;
    void PictureSaved(std::string_view fileName) override;
    void UndoAvailable(bool available) override;
    void RedoAvailable(bool available) override;
    void LoggingChanged(bool logging) override;
    void Inform(std::string_view text) override;
    void ShowError(std::string_view text) override;
    bool Confirm(std::string_view text) override;
    bool ConfirmOkCancel(std::string_view text) override;
    std::optional<std::string> AskText(std::string_view caption, std::string_view prompt,
                                       std::string_view preset) override;
    std::optional<TColor> ChooseColour(TColor initial) override;
    bool RunFilterDialog(FilterModel& model) override;
    bool RunSizeDialog(SizerModel& model) override;
    std::optional<std::string> AskSaveTextFileName(std::string_view caption, std::string_view folder,
                                                   std::string_view filter, std::string_view defaultExt) override;
    std::optional<std::string> AskOpenFileName(std::string_view caption, std::string_view folder,
                                               std::string_view filter) override;
    std::optional<std::string> AskSaveFileName(std::string_view caption, std::string_view folder,
                                               std::string_view filter, std::string_view defaultExtension) override;
    bool ClipboardHasPicture() override;
    bool ClipboardPicture(TFastDIB& picture) override;
    void SetClipboardPicture(const TFastDIB& picture) override;
    void BufferChanged() override;
    bool RunGifDialog(GifTransparencyModel& model) override;
    bool RunJpegDialog(JpegQualityModel& model) override;
    bool RunPrintDialog(PrintModel& model, const PixelSize& image) override;
    bool PrintPicture(const TFastDIB& picture, const PrintRequest& request, std::string* error) override;
    bool RunProgram(const std::string& program, const std::vector<std::string>& args, std::string* output) override;
    bool RunTextureDialog(TextureModel& model) override;
    bool RunGradientDialog(GradientDesigner& designer, const std::function<void()>& paste) override;
    void GradientReady(const TFastDIB& gradient, std::string_view hint) override;
    bool RunMultiGradientDialog(MultiGradientModel& model) override;
    int RunSelectDialog() override;
    bool RunTransparentDialog(TransparentPasteModel& model) override;
    bool RunTextDialog(TextDialogModel& model) override;
    bool Progress(std::string_view command, int percent) override;
    void ProgressDone() override;
    // True while the caller is not the interface thread: the reports then
    // only set what the window shows next.
    bool ProgressFromAnyThread() const override;

private:
    // `tell` on the interface thread: now, or when the command ends.
    void Tell(std::function<void()> tell);
    // `ask` on the interface thread, waiting for its answer.
    template <class Ask>
    auto AskWindow(Ask&& ask) -> decltype(ask());

    Host& window_;
    CommandRunner& runner_;
};

class CommandRunner : public QObject {
public:
    // `window` is the window's own host (real dialogs); `progress` gives the
    // status bar's progress (it may be made after the runner).
    CommandRunner(Host& window, std::function<class CommandProgress*()> progress, QObject* parent = nullptr);
    ~CommandRunner() override;

    // The host to give the document.
    Host& DocumentHost() { return host_; }

    // Runs `command` on the worker and returns once it has ended, the window
    // brought up to date.  Meanwhile this thread paints, shows the busy
    // cursor and (after a short delay) a progress bar named `name`, and
    // takes Esc and Cancel.  Called while a command runs (from a dialog the
    // command opened, when the worker waits for it), `command` runs here at
    // once.  An exception from `command` is thrown again here.
    void Run(std::string_view name, const std::function<void()>& command);
    bool Running() const { return running_; }
    // Whether the running command waits for a dialog's answer (the dialog
    // is open on this thread).
    bool Answering() const { return answering_; }

    // The program is ending (a termination signal): the running command is
    // asked to stop as Cancel asks it, its questions from now on are
    // answered Cancel (or No, or nothing) without a dialog, and `then` runs here once it
    // has ended and the window is up to date, before Run returns.  Called
    // on the interface thread while a command runs.
    void StopForEnd(std::function<void()> then);

    // Puts `job` after whatever the worker is doing, and returns at once
    // (the live preview).  Jobs run one at a time, in order, each on the
    // same worker thread as the commands.
    void Post(std::function<void()> job);
    // Waits until the worker has finished every job posted so far.
    void Drain();

    // What the window does as a command starts (the display paints a copy
    // of its own), once it shows the command running (the menus and the tool
    // box disabled), and when it has ended (the display's picture back,
    // everything enabled as it was; `busyShown` says whether onBusy ran).
    std::function<void()> onStart;
    std::function<void()> onBusy;
    std::function<void(bool busyShown)> onEnd;
    // The command told the window that the picture changed.
    std::function<void()> onPictureChanged;

    // When the progress bar (a moving bar until the first report) and the
    // busy cursor show, in milliseconds after the command begins.
    static constexpr int kBarDelayMs = 100;
    // How long a command that has told nothing (no busy cursor, no report)
    // may run before the window answers events: a command asks its questions
    // first, and until then events stay queued for the dialogs.
    static constexpr int kQuietMs = 100;
    // At most this long between two rounds of events while a command runs.
    static constexpr int kEventsEveryMs = 15;

    // For tests and the benchmark: called on the interface thread after
    // each round of events while a command runs.
    std::function<void()> onEventRound;

private:
    friend class MarshalledHost;
    using Clock = std::chrono::steady_clock;

    bool OnWorker() const { return std::this_thread::get_id() == workerId_; }
    // Made on the interface thread; a plain id, so that the threads of the
    // row loops, which report too, are never adopted by Qt.
    bool OnWindowThread() const { return std::this_thread::get_id() == windowId_; }
    void WorkerLoop();
    void Wake();
    // From the worker: a call that needs an answer is on its way, or the
    // command has begun its long part (busy cursor, a report).
    void AnswerComing();
    void Working();
    // On the interface thread, around an answered call.
    void BeginAnswer();
    void EndAnswer();
    void Keep(std::function<void()> tell);
    void Report(std::string_view command, int percent);
    void ReportsDone();
    bool StopAsked() const { return stop_.load(std::memory_order_relaxed); }
    bool Ending() const { return ending_.load(); }
    void ShowFeedback(Clock::time_point started);

    MarshalledHost host_;
    std::function<class CommandProgress*()> progress_;

    std::thread worker_;
    std::thread::id workerId_;
    std::thread::id windowId_;
    std::mutex mutex_;
    std::condition_variable workerWake_;
    std::condition_variable windowWake_;
    std::deque<std::function<void()>> jobs_;
    bool busyJob_ = false;
    bool quit_ = false;

    // The running command's state, shared with the worker.
    bool running_ = false;
    bool commandDone_ = false;
    std::exception_ptr failure_;
    std::atomic<bool> answerComing_{false};
    std::atomic<bool> working_{false};
    std::atomic<bool> stop_{false};
    std::atomic<bool> ending_{false};  // for good: the program is ending
    std::function<void()> afterEnd_;   // StopForEnd's `then`
    std::atomic<int> percent_{-1};
    std::atomic<bool> reporting_{false};
    std::string reportName_;                   // under mutex_
    std::vector<std::function<void()>> kept_;  // under mutex_
    bool pictureChanged_ = false;              // under mutex_

    // Interface-thread state of the running command.
    bool answering_ = false;
    bool cursorShown_ = false;
    bool begun_ = false;
    Clock::time_point lastAnswer_;
};
