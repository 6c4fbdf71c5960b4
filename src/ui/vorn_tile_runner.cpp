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
#include "ui/guarded_application.h"
#include "ui/live_preview.h"
#include "ui/recovery_copy.h"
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

// A termination signal (a logout, a service manager, Ctrl+C in a terminal)
// ends the program as Exit does, but without a question: nobody is there to
// answer one.  A running command is asked to stop first, as Cancel asks it
// (a file it is writing is finished first: the signal waited for that), so
// nothing it did stays; then the picture is kept in the recovery copy,
// which the next start offers back, the settings and the log are written
// and the program ends with 128 + the signal's number.  When the running
// command waits for a dialog, the worker is doing nothing and has changed
// nothing yet that stays: the program ends at once, keeping the picture
// shown, which is the one from before the command.  The program never
// goes back into a dialog that is open meanwhile (its answer would be
// taken as the user's): the end comes from inside it.
void TfVornTile::EndOnSignal(int signal) {
    quitting_ = true;
    const auto end = [this, signal] {
        std::string error;
        // Before the deferred start has ended the picture is the one the
        // program began with or the file it opened: nothing to keep, and a
        // copy of it would be offered at the next start in place of the one
        // a crashed session left (whose question may be open now).
        if (recovery_ && !deferredStartDone_) recovery_->Discard();
        else if (recovery_ && !recovery_->KeepNow(&error))
            qWarning("The picture could not be kept: %s", error.c_str());
        FinishForExit();
        EndAfterSignal(signal);
    };
    if (CommandRunning() && !runner_->Answering()) {
        runner_->StopForEnd(end);
        return;
    }
    end();
}
