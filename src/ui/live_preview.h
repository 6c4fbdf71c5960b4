#pragma once
// The tool box's "Preview" box.  While it is ticked, every change of a
// panel value (and the choice of an effect) runs the chosen effect with the
// panel's values on a copy of what the display shows, on the commands'
// worker thread, and the display shows the result, marked in the status bar
// ("Preview: Apply keeps").  A newer change drops a preview still being
// made.  Apply commits through the normal apply cycle (the document was
// never touched); Esc, another command, a press on the picture or unticking
// the box drops the preview.  Effects that ask a question have no preview:
// the box says so.

#include <atomic>
#include <functional>
#include <memory>

#include <QObject>
#include <QString>

#include "core/fast_dib.h"

class CommandRunner;
class DisplayView;
class EffectPreviewJob;
class PanelModel;
class QCheckBox;
class QWidget;
class Session;

class LivePreview : public QObject {
public:
    // Short enough for the status bar's effect panel at the window's
    // designed size.  The effects that draw from the clock are previewed
    // with a fixed one, so Apply's picture varies from the preview; the
    // box's tip says so at length.
    static constexpr const char* kStatusText = "Preview: Apply keeps";
    static constexpr const char* kFixedClockStatusText = "Preview: Apply varies";

    LivePreview(Session& doc, PanelModel& panel, CommandRunner& runner, DisplayView& view, QObject* parent);

    // The box: `box` is ticked or not by the person (and its state kept by
    // the window).  Esc over `windows` drops a preview.
    void UseBox(QCheckBox* box, std::vector<QWidget*> windows);
    bool On() const { return on_; }
    void SetOn(bool on);

    // A panel value changed, or another effect was chosen.
    void ValuesChanged();
    void EffectChosen();
    // While blocked (the colour sliders' own preview is waiting for its
    // answer) no preview is made.
    void SetBlocked(bool blocked);
    // Back to the document's picture; a preview being made is dropped.
    void Drop();
    bool Showing() const { return showing_; }
    const TFastDIB& Shown() const { return shown_; }

    // The status bar's effect panel: the preview's mark, or, with an empty
    // text, back to what it showed.
    std::function<void(const QString&)> onStatus;
    // A preview is on screen (tests, the benchmark).
    std::function<void()> onShown;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Start();
    void Show(const std::shared_ptr<EffectPreviewJob>& job, int generation);
    void MarkBox();

    Session& doc_;
    PanelModel& panel_;
    CommandRunner& runner_;
    DisplayView& view_;
    QCheckBox* box_ = nullptr;
    std::vector<QWidget*> windows_;
    bool on_ = false;
    bool blocked_ = false;
    bool showing_ = false;
    // Counts the previews asked for: a job whose number is no longer the
    // latest stops, and its result is not shown.
    std::shared_ptr<std::atomic<int>> generation_ = std::make_shared<std::atomic<int>>(0);
    TFastDIB shown_;
    int shownX_ = 0, shownY_ = 0, shownW_ = 0, shownH_ = 0;
};
