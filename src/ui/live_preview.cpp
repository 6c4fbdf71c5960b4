#include "ui/live_preview.h"

#include <algorithm>
#include <cstring>

#include <QCheckBox>
#include <QEvent>
#include <QKeyEvent>
#include <QWidget>

#include "commands/effect_preview.h"
#include "commands/session.h"
#include "ui/command_runner.h"
#include "ui/display_view.h"

namespace {

// Rows of `from` at (x, y), w x h, into `to` at the same place.
void CopyRect(const TFastDIB& from, TFastDIB& to, int x, int y, int w, int h, int fromX = -1, int fromY = -1) {
    if (fromX < 0) fromX = x, fromY = y;
    for (int r = 0; r < h; ++r)
        std::memcpy(to.Row(y + r) + 3 * x, from.Row(fromY + r) + 3 * fromX, static_cast<std::size_t>(3 * w));
}

}  // namespace

LivePreview::LivePreview(Session& doc, PanelModel& panel, CommandRunner& runner, DisplayView& view, QObject* parent)
    : QObject(parent), doc_(doc), panel_(panel), runner_(runner), view_(view) {
    view_.installEventFilter(this);
}

void LivePreview::UseBox(QCheckBox* box, std::vector<QWidget*> windows) {
    box_ = box;
    windows_ = std::move(windows);
    for (QWidget* w : windows_) w->installEventFilter(this);
    if (!box_) return;
    box_->setChecked(on_);
    connect(box_, &QCheckBox::toggled, this, [this](bool on) { SetOn(on); });
    MarkBox();
}

void LivePreview::SetOn(bool on) {
    if (on == on_) return;
    on_ = on;
    if (box_ && box_->isChecked() != on) box_->setChecked(on);
    if (on) Start();
    else Drop();
}

void LivePreview::ValuesChanged() {
    if (on_) Start();
}

void LivePreview::EffectChosen() {
    Drop();
    MarkBox();
    if (on_) Start();
}

// The box is greyed for the effects it cannot show (its tip says why).
void LivePreview::MarkBox() {
    if (!box_) return;
    const int n = doc_.CurrentEffect;
    const bool can = n < 0 || EffectPreviewInfo(n).kind != PreviewKind::None;
    const bool random = n >= 0 && EffectPreviewInfo(n).fixedClock;
    box_->setEnabled(can);
    box_->setToolTip(!can     ? "This effect asks something first: it has no preview"
                     : random ? "Show the chosen effect with these values before Apply.  The preview draws its "
                                "random pattern from a fixed clock; Apply draws a new one."
                              : "Show the chosen effect with these values before Apply");
}

void LivePreview::Drop() {
    generation_->fetch_add(1);
    if (!showing_) return;
    showing_ = false;
    view_.SetPicture(&doc_.Display);
    view_.update();
    if (onStatus) onStatus(QString());
}

void LivePreview::SetBlocked(bool blocked) {
    blocked_ = blocked;
    if (blocked) Drop();
}

void LivePreview::Start() {
    if (runner_.Running() || blocked_) return;
    const int n = doc_.CurrentEffect;
    if (n < 0 || EffectPreviewInfo(n).kind == PreviewKind::None) {
        Drop();
        return;
    }
    // The part of the picture the display shows.
    const DisplayViewport& v = view_.Viewport();
    PixelRect shown{0, 0, doc_.WorkImage.Width(), doc_.WorkImage.Height()};
    const QRect seen = view_.visibleRegion().boundingRect();
    if (!v.Tiled() && !seen.isEmpty()) {
        const ViewPoint a = v.ToPicture(seen.left(), seen.top());
        const ViewPoint b = v.ToPicture(seen.right(), seen.bottom());
        shown.x = std::clamp(a.x, 0, shown.width - 1);
        shown.y = std::clamp(a.y, 0, shown.height - 1);
        shown.width = std::clamp(b.x, shown.x, shown.width - 1) - shown.x + 1;
        shown.height = std::clamp(b.y, shown.y, shown.height - 1) - shown.y + 1;
    }
    std::shared_ptr<EffectPreviewJob> job = EffectPreviewJob::Prepare(doc_, panel_, n, shown);
    if (!job) return;
    const int generation = generation_->fetch_add(1) + 1;
    runner_.Post([this, job, generation, counter = generation_] {
        const auto current = [&] { return counter->load() == generation; };
        if (!current() || !job->Run(current)) return;
        QMetaObject::invokeMethod(
            this, [this, job, generation] { Show(job, generation); }, Qt::QueuedConnection);
    });
}

void LivePreview::Show(const std::shared_ptr<EffectPreviewJob>& job, int generation) {
    if (generation != generation_->load() || !on_ || blocked_ || runner_.Running() ||
        job->Effect() != doc_.CurrentEffect)
        return;
    const TFastDIB& result = job->Result();
    const PixelRect place = job->Place();
    const TFastDIB& base = doc_.Display;
    if (job->Whole() && (place.width != base.Width() || place.height != base.Height())) {
        // The effect changed the picture's size: the preview is the whole.
        shown_ = result;
        shownW_ = 0;
    } else {
        if (!showing_ || shown_.Width() != base.Width() || shown_.Height() != base.Height()) {
            CopySurface(base, shown_);
        } else if (shownW_ > 0) {
            CopyRect(base, shown_, shownX_, shownY_, shownW_, shownH_);  // the last part back
        }
        CopyRect(result, shown_, place.x, place.y, place.width, place.height, 0, 0);
        shownX_ = place.x, shownY_ = place.y, shownW_ = place.width, shownH_ = place.height;
    }
    showing_ = true;
    view_.SetPicture(&shown_);
    view_.update();
    if (onStatus) onStatus(job->FixedClock() ? kFixedClockStatusText : kStatusText);
    if (onShown) onShown();
}

bool LivePreview::eventFilter(QObject* watched, QEvent* event) {
    if (!showing_) return false;
    if (watched == &view_ && event->type() == QEvent::MouseButtonPress) {
        Drop();  // the tools work on the picture itself
        return false;
    }
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        Drop();
        return true;
    }
    return false;
}
