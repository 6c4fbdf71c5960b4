#pragma once
// The window's side of a long command's progress reports (Host::Progress).
// Nothing shows for the first 100 ms; then the status bar shows a progress
// bar ("42% StretchBlur with Self") and a Cancel button.  Meanwhile the
// window takes no other input: mouse and keys go nowhere but to Esc (stop)
// and the Cancel button, so no second command can start before the first
// one ends.
//
// Two ways to drive it: a command on the interface thread calls Step with
// each report (every report then lets the window repaint and answer); the
// command runner (ui/command_runner.h), whose commands run on the worker,
// calls BeginCommand, ShowRunning and EndCommand from the interface thread
// and reads StopRequested.

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <string_view>

class QProgressBar;
class QPushButton;
class QStatusBar;

class CommandProgress : public QObject {
public:
    explicit CommandProgress(QStatusBar* bar);
    ~CommandProgress() override;

    // A report; false when the person asked to stop.
    bool Step(std::string_view command, int percent);
    // The command ended (done or stopped): the bar goes away.
    void Done();

    // For the tests: whether the bar is showing, and the stop request.
    bool Showing() const;
    void RequestStop() { stop_ = true; }
    // Reports before the bar shows (100 ms by default).
    void SetDelayMs(int ms) { delayMs_ = ms; }
    int DelayMs() const { return delayMs_; }

    // The runner's side.  BeginCommand: from now on only Esc and Cancel
    // reach the window.  ShowRunning: the bar named `command`, at `percent`,
    // or moving by itself while `percent` is below 0; the Cancel button only
    // while the command can stop.  HoldInput(false) lets a dialog the
    // command opened take input, HoldInput(true) takes it back.
    void BeginCommand();
    void ShowRunning(std::string_view command, int percent, bool canStop);
    void HoldInput(bool hold);
    bool StopRequested() const { return stop_; }
    void EndCommand() { Done(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Show();
    void Filter(bool on);

    QPointer<QStatusBar> bar_;
    QProgressBar* progress_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QElapsedTimer running_;
    QElapsedTimer lastEvents_;
    bool active_ = false;
    bool shown_ = false;
    bool stop_ = false;
    bool filtering_ = false;
    int delayMs_ = 100;
};
