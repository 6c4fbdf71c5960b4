#pragma once
// The window's side of a long command's progress reports (Host::Progress).
// Nothing shows for the first 150 ms; then the status bar shows a progress
// bar ("42% StretchBlur with Self") and a Cancel button, and every report
// lets the window repaint and answer.  Meanwhile the window takes no other
// input: mouse and keys go nowhere but to Esc (stop) and the Cancel button,
// so no second command can start before the first one ends.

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
    // Reports before the bar shows (150 ms by default).
    void SetDelayMs(int ms) { delayMs_ = ms; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Show();

    QPointer<QStatusBar> bar_;
    QProgressBar* progress_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QElapsedTimer running_;
    QElapsedTimer lastEvents_;
    bool active_ = false;
    bool shown_ = false;
    bool stop_ = false;
    int delayMs_ = 150;
};
