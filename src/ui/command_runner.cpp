#include "ui/command_runner.h"

// oneTBB before Qt.
#include <tbb/task_arena.h>

#include <algorithm>
#include <type_traits>
#include <utility>

#include <QApplication>
#include <QCursor>

#include "core/fast_dib.h"
#include "ui/command_progress.h"

// --- MarshalledHost --------------------------------------------------------

template <class Ask>
auto MarshalledHost::AskWindow(Ask&& ask) -> decltype(ask()) {
    using Answer = decltype(ask());
    if (runner_.OnWindowThread()) return ask();
    // The program is ending: nobody is there to answer, and the command
    // takes an empty answer as Cancel.
    if (runner_.Ending()) return Answer();
    std::exception_ptr failure;
    runner_.AnswerComing();
    if constexpr (std::is_void_v<Answer>) {
        QMetaObject::invokeMethod(
            &runner_,
            [&] {
                runner_.BeginAnswer();
                try {
                    ask();
                } catch (...) {
                    failure = std::current_exception();
                }
                runner_.EndAnswer();
            },
            Qt::BlockingQueuedConnection);
        if (failure) std::rethrow_exception(failure);
    } else {
        Answer answer{};
        QMetaObject::invokeMethod(
            &runner_,
            [&] {
                runner_.BeginAnswer();
                try {
                    answer = ask();
                } catch (...) {
                    failure = std::current_exception();
                }
                runner_.EndAnswer();
            },
            Qt::BlockingQueuedConnection);
        if (failure) std::rethrow_exception(failure);
        return answer;
    }
}

void MarshalledHost::Tell(std::function<void()> tell) {
    if (runner_.OnWindowThread()) tell();
    else runner_.Keep(std::move(tell));
}

void MarshalledHost::SetBusy(bool busy) {
    if (busy && !runner_.OnWindowThread()) runner_.Working();
    Tell([this, busy] { window_.SetBusy(busy); });
}

void MarshalledHost::ShowPicture(const TFastDIB& picture) {
    if (runner_.OnWindowThread()) {
        window_.ShowPicture(picture);
        return;
    }
    // The document's display, shown as it is when the command ends.
    std::lock_guard lock(runner_.mutex_);
    runner_.pictureChanged_ = true;
}

void MarshalledHost::SetStatusText(int panel, std::string_view text) {
    Tell([this, panel, text = std::string(text)] { window_.SetStatusText(panel, text); });
}

void MarshalledHost::ReportOutcome(std::string_view text) {
    Tell([this, text = std::string(text)] { window_.ReportOutcome(text); });
}

void MarshalledHost::PictureSaved(std::string_view fileName) {
    Tell([this, fileName = std::string(fileName)] { window_.PictureSaved(fileName); });
}

void MarshalledHost::UndoAvailable(bool available) {
    Tell([this, available] { window_.UndoAvailable(available); });
}

void MarshalledHost::RedoAvailable(bool available) {
    Tell([this, available] { window_.RedoAvailable(available); });
}

void MarshalledHost::LoggingChanged(bool logging) {
    Tell([this, logging] { window_.LoggingChanged(logging); });
}

void MarshalledHost::BufferChanged() {
    Tell([this] { window_.BufferChanged(); });
}

void MarshalledHost::GradientReady(const TFastDIB& gradient, std::string_view hint) {
    if (runner_.OnWindowThread()) {
        window_.GradientReady(gradient, hint);
        return;
    }
    auto copy = std::make_shared<TFastDIB>(gradient);
    Tell([this, copy, hint = std::string(hint)] { window_.GradientReady(*copy, hint); });
}

void MarshalledHost::Inform(std::string_view text) {
    AskWindow([&] { window_.Inform(text); });
}

void MarshalledHost::ShowError(std::string_view text) {
    AskWindow([&] { window_.ShowError(text); });
}

bool MarshalledHost::Confirm(std::string_view text) {
    return AskWindow([&] { return window_.Confirm(text); });
}

bool MarshalledHost::ConfirmOkCancel(std::string_view text) {
    return AskWindow([&] { return window_.ConfirmOkCancel(text); });
}

std::optional<std::string> MarshalledHost::AskText(std::string_view caption, std::string_view prompt,
                                                   std::string_view preset) {
    return AskWindow([&] { return window_.AskText(caption, prompt, preset); });
}

std::optional<TColor> MarshalledHost::ChooseColour(TColor initial) {
    return AskWindow([&] { return window_.ChooseColour(initial); });
}

bool MarshalledHost::RunFilterDialog(FilterModel& model) {
    return AskWindow([&] { return window_.RunFilterDialog(model); });
}

bool MarshalledHost::RunSizeDialog(SizerModel& model) {
    return AskWindow([&] { return window_.RunSizeDialog(model); });
}

std::optional<std::string> MarshalledHost::AskSaveTextFileName(std::string_view caption, std::string_view folder,
                                                               std::string_view filter, std::string_view defaultExt) {
    return AskWindow([&] { return window_.AskSaveTextFileName(caption, folder, filter, defaultExt); });
}

std::optional<std::string> MarshalledHost::AskOpenFileName(std::string_view caption, std::string_view folder,
                                                           std::string_view filter) {
    return AskWindow([&] { return window_.AskOpenFileName(caption, folder, filter); });
}

std::optional<std::string> MarshalledHost::AskSaveFileName(std::string_view caption, std::string_view folder,
                                                           std::string_view filter, std::string_view defaultExtension) {
    return AskWindow([&] { return window_.AskSaveFileName(caption, folder, filter, defaultExtension); });
}

bool MarshalledHost::ClipboardHasPicture() {
    return AskWindow([&] { return window_.ClipboardHasPicture(); });
}

bool MarshalledHost::ClipboardPicture(TFastDIB& picture) {
    return AskWindow([&] { return window_.ClipboardPicture(picture); });
}

void MarshalledHost::SetClipboardPicture(const TFastDIB& picture) {
    AskWindow([&] { window_.SetClipboardPicture(picture); });
}

bool MarshalledHost::RunGifDialog(GifTransparencyModel& model) {
    return AskWindow([&] { return window_.RunGifDialog(model); });
}

bool MarshalledHost::RunJpegDialog(JpegQualityModel& model) {
    return AskWindow([&] { return window_.RunJpegDialog(model); });
}

bool MarshalledHost::RunPrintDialog(PrintModel& model, const PixelSize& image) {
    return AskWindow([&] { return window_.RunPrintDialog(model, image); });
}

bool MarshalledHost::PrintPicture(const TFastDIB& picture, const PrintRequest& request, std::string* error) {
    return AskWindow([&] { return window_.PrintPicture(picture, request, error); });
}

bool MarshalledHost::RunProgram(const std::string& program, const std::vector<std::string>& args, std::string* output) {
    return AskWindow([&] { return window_.RunProgram(program, args, output); });
}

bool MarshalledHost::RunTextureDialog(TextureModel& model) {
    return AskWindow([&] { return window_.RunTextureDialog(model); });
}

bool MarshalledHost::RunGradientDialog(GradientDesigner& designer, const std::function<void()>& paste) {
    // The dialog's Paste button runs `paste` on the interface thread while
    // the worker waits here for the dialog to close.
    return AskWindow([&] { return window_.RunGradientDialog(designer, paste); });
}

bool MarshalledHost::RunMultiGradientDialog(MultiGradientModel& model) {
    return AskWindow([&] { return window_.RunMultiGradientDialog(model); });
}

int MarshalledHost::RunSelectDialog() {
    // Cancel is 2, not the empty answer.
    if (runner_.Ending() && !runner_.OnWindowThread()) return 2;
    return AskWindow([&] { return window_.RunSelectDialog(); });
}

bool MarshalledHost::RunTransparentDialog(TransparentPasteModel& model) {
    return AskWindow([&] { return window_.RunTransparentDialog(model); });
}

bool MarshalledHost::RunTextDialog(TextDialogModel& model) {
    return AskWindow([&] { return window_.RunTextDialog(model); });
}

bool MarshalledHost::Progress(std::string_view command, int percent) {
    if (runner_.OnWindowThread()) return window_.Progress(command, percent);
    runner_.Report(command, percent);
    return !runner_.StopAsked();
}

bool MarshalledHost::ProgressFromAnyThread() const { return !runner_.OnWindowThread(); }

void MarshalledHost::ProgressDone() {
    if (runner_.OnWindowThread()) window_.ProgressDone();
    else runner_.ReportsDone();
}

// --- CommandRunner ---------------------------------------------------------

CommandRunner::CommandRunner(Host& window, std::function<CommandProgress*()> progress, QObject* parent)
    : QObject(parent), host_(window, *this), progress_(std::move(progress)), windowId_(std::this_thread::get_id()) {
    worker_ = std::thread([this] { WorkerLoop(); });
    workerId_ = worker_.get_id();
}

CommandRunner::~CommandRunner() {
    {
        std::lock_guard lock(mutex_);
        quit_ = true;
    }
    workerWake_.notify_all();
    worker_.join();
}

void CommandRunner::WorkerLoop() {
    // The commands' parallel loops leave one core to the interface thread,
    // so it repaints and answers at once even while every other core works.
    tbb::task_arena arena(std::max(1, tbb::this_task_arena::max_concurrency() - 1));
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(mutex_);
            workerWake_.wait(lock, [this] { return quit_ || !jobs_.empty(); });
            if (jobs_.empty()) return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
            busyJob_ = true;
        }
        arena.execute([&] { job(); });
        {
            std::lock_guard lock(mutex_);
            busyJob_ = false;
        }
        windowWake_.notify_all();
    }
}

void CommandRunner::Post(std::function<void()> job) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    workerWake_.notify_all();
}

void CommandRunner::Drain() {
    std::unique_lock lock(mutex_);
    windowWake_.wait(lock, [this] { return jobs_.empty() && !busyJob_; });
}

void CommandRunner::Wake() { windowWake_.notify_all(); }

void CommandRunner::AnswerComing() {
    answerComing_.store(true);
    Wake();
}

void CommandRunner::Working() {
    working_.store(true);
    Wake();
}

void CommandRunner::BeginAnswer() {
    answerComing_.store(false);
    answering_ = true;
    if (cursorShown_) QApplication::restoreOverrideCursor();
    if (CommandProgress* p = progress_ ? progress_() : nullptr) p->HoldInput(false);
}

void CommandRunner::EndAnswer() {
    answering_ = false;
    lastAnswer_ = Clock::now();
    working_.store(false);
    if (cursorShown_) QApplication::setOverrideCursor(Qt::WaitCursor);
    if (CommandProgress* p = progress_ ? progress_() : nullptr) p->HoldInput(true);
}

void CommandRunner::Keep(std::function<void()> tell) {
    std::lock_guard lock(mutex_);
    if (running_) {
        kept_.push_back(std::move(tell));
        return;
    }
    // Not inside a command (a job of its own): told as soon as the window
    // gets to it.
    QMetaObject::invokeMethod(this, std::move(tell), Qt::QueuedConnection);
}

void CommandRunner::StopForEnd(std::function<void()> then) {
    afterEnd_ = std::move(then);
    ending_.store(true);
    stop_.store(true);
}

void CommandRunner::Report(std::string_view command, int percent) {
    {
        std::lock_guard lock(mutex_);
        if (reportName_ != command) reportName_ = std::string(command);
    }
    percent_.store(percent, std::memory_order_relaxed);
    reporting_.store(true, std::memory_order_relaxed);
    if (!working_.exchange(true)) Wake();
}

void CommandRunner::ReportsDone() {
    reporting_.store(false, std::memory_order_relaxed);
    percent_.store(-1, std::memory_order_relaxed);
}

void CommandRunner::ShowFeedback(Clock::time_point started) {
    if (!cursorShown_) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        cursorShown_ = true;
    }
    CommandProgress* progress = progress_ ? progress_() : nullptr;
    if (!progress) return;
    const int delay = std::min(progress->DelayMs(), kBarDelayMs);
    if (Clock::now() - started < std::chrono::milliseconds(delay)) return;
    std::string name;
    {
        std::lock_guard lock(mutex_);
        name = reportName_;
    }
    const bool reporting = reporting_.load(std::memory_order_relaxed);
    progress->ShowRunning(name, reporting ? percent_.load(std::memory_order_relaxed) : -1, reporting);
}

void CommandRunner::Run(std::string_view name, const std::function<void()>& command) {
    // A dialog of the running command runs this command (the worker waits
    // for the dialog meanwhile), or a job on the worker does.
    if (running_ || OnWorker() || !OnWindowThread()) {
        command();
        return;
    }
    {
        std::lock_guard lock(mutex_);
        running_ = true;
        commandDone_ = false;
        kept_.clear();
        pictureChanged_ = false;
        reportName_ = std::string(name);
    }
    failure_ = nullptr;
    answerComing_ = false;
    working_ = false;
    stop_ = false;
    percent_ = -1;
    reporting_ = false;
    begun_ = false;
    cursorShown_ = false;
    answering_ = false;
    if (onStart) onStart();
    const Clock::time_point started = Clock::now();
    lastAnswer_ = started;
    Post([this, &command] {
        try {
            command();
        } catch (...) {
            failure_ = std::current_exception();
        }
        {
            std::lock_guard lock(mutex_);
            commandDone_ = true;
        }
        Wake();
    });
    CommandProgress* progress = progress_ ? progress_() : nullptr;
    Clock::time_point lastEvents = started;
    for (;;) {
        {
            std::unique_lock lock(mutex_);
            windowWake_.wait_for(lock, std::chrono::milliseconds(5),
                                 [this] { return commandDone_ || answerComing_.load(); });
            if (commandDone_) break;
        }
        if (answerComing_.load()) {
            // Only the worker's question is answered here: what else waits
            // in the queue (a test's answer to that very dialog) waits for
            // the dialog.
            QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
            std::this_thread::yield();
            continue;
        }
        const Clock::time_point now = Clock::now();
        if (!working_.load() && now - lastAnswer_ < std::chrono::milliseconds(kQuietMs)) continue;
        if (!begun_) {
            begun_ = true;
            if (progress) progress->BeginCommand();
            if (onBusy) onBusy();
        }
        ShowFeedback(started);
        if (now - lastEvents >= std::chrono::milliseconds(kEventsEveryMs)) {
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            lastEvents = Clock::now();
            if (progress && progress->StopRequested()) stop_.store(true);
            // A copy: the hook may replace itself.
            if (const auto round = onEventRound) round();
        }
    }
    // The worker has finished the command.
    if (cursorShown_) QApplication::restoreOverrideCursor();
    cursorShown_ = false;
    if (progress && begun_) progress->EndCommand();
    std::vector<std::function<void()>> kept;
    bool pictureChanged = false;
    {
        std::lock_guard lock(mutex_);
        kept.swap(kept_);
        pictureChanged = pictureChanged_;
        running_ = false;
    }
    if (onEnd) onEnd(begun_);
    if (pictureChanged && onPictureChanged) onPictureChanged();
    for (const auto& tell : kept) tell();
    if (const auto then = std::exchange(afterEnd_, nullptr)) then();
    if (failure_) std::rethrow_exception(std::exchange(failure_, nullptr));
}
