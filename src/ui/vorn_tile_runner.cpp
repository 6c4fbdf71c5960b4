#include "ui/vorn_tile.h"

// The window's side of the command runner: the commands run on its worker
// thread while the display paints the picture from before the command and
// the menus, the tool bar, the left panel and the tool box are disabled.

#include <QMenuBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolBar>

#include "core/qt_text.h"
#include "document/command_guard.h"
#include "ui/command_runner.h"
#include "ui/display_view.h"
#include "ui/live_preview.h"
#include "ui/tool_box.h"

void TfVornTile::SetUpRunner() {
    runner_->onStart = [this] {
        if (preview_) preview_->Drop();
        // The worker may change the display's picture at any time from now
        // on: the view paints a copy of its own until the command ends.
        CopySurface(doc_->Display, shownPicture_);
        imSine_->SetPicture(&shownPicture_);
    };
    runner_->onBusy = [this] {
        disabledWhileRunning_.clear();
        std::vector<QWidget*> parts{menuBar(), toolBox_, findChild<QWidget*>("Panel1")};
        for (QToolBar* bar : findChildren<QToolBar*>()) parts.push_back(bar);
        for (QWidget* w : parts) {
            if (!w || !w->isEnabled()) continue;
            disabledWhileRunning_.emplace_back(w);
            w->setEnabled(false);
        }
    };
    runner_->onEnd = [this](bool) {
        imSine_->SetPicture(&doc_->Display);
        imSine_->update();
        for (const QPointer<QWidget>& w : disabledWhileRunning_)
            if (w) w->setEnabled(true);
        disabledWhileRunning_.clear();
    };
    runner_->onPictureChanged = [this] { ShowPicture(doc_->Display); };
}

void TfVornTile::RunOnWorker(std::string_view name, const std::function<void()>& command) {
    runner_->Run(name, [this, &command] { RunCommandSafely(*doc_, command); });
}

bool TfVornTile::CommandRunning() const { return runner_ && runner_->Running(); }

void TfVornTile::SetUpPreview() {
    preview_ = new LivePreview(*doc_, *panel_, *runner_, *imSine_, this);
    preview_->UseBox(toolBox_->PreviewBox(), {this, toolBox_});
    preview_->SetOn(toolBoxSettings_.Preview);
    toolBox_->onValuesChanged = [this] { preview_->ValuesChanged(); };
    // The colour sliders' own preview owns the display while it waits.
    toolBox_->onPreviewPending = [this, pending = toolBox_->onPreviewPending](bool waiting) {
        preview_->SetBlocked(waiting);
        if (pending) pending(waiting);
    };
    // Scrolling shows another part: a preview follows it.
    for (QScrollBar* bar : {ScrollBox1_->horizontalScrollBar(), ScrollBox1_->verticalScrollBar()})
        connect(bar, &QScrollBar::valueChanged, preview_, [this] {
            if (preview_->Showing()) preview_->ValuesChanged();
        });
    preview_->onStatus = [this](const QString& text) {
        if (!text.isEmpty()) SetStatus(4, text);
        else SetStatus(4, doc_->EffectLogName.empty() ? QString("Idle...") : QText(doc_->EffectLogName));
    };
}
