#include "ui/command_progress.h"

#include "core/qt_text.h"

#include <QApplication>
#include <QKeyEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>

CommandProgress::CommandProgress(QStatusBar* bar) : QObject(bar), bar_(bar) {}

CommandProgress::~CommandProgress() { Filter(false); }

void CommandProgress::Filter(bool on) {
    if (on == filtering_) return;
    filtering_ = on;
    if (on) qApp->installEventFilter(this);
    else qApp->removeEventFilter(this);
}

bool CommandProgress::Showing() const { return shown_; }

void CommandProgress::Show() {
    if (!bar_) return;
    if (!progress_) {
        progress_ = new QProgressBar(bar_);
        progress_->setObjectName("commandProgress");
        progress_->setRange(0, 100);
        progress_->setMinimumWidth(220);
        cancel_ = new QPushButton(QObject::tr("Cancel"), bar_);
        cancel_->setObjectName("commandCancel");
        QObject::connect(cancel_, &QPushButton::clicked, this, [this] { stop_ = true; });
        bar_->addPermanentWidget(progress_);
        bar_->addPermanentWidget(cancel_);
    }
    progress_->show();
    cancel_->show();
    Filter(true);
    shown_ = true;
}

void CommandProgress::BeginCommand() {
    active_ = true;
    stop_ = false;
    Filter(true);
}

void CommandProgress::ShowRunning(std::string_view command, int percent, bool canStop) {
    if (!shown_) Show();
    if (percent < 0) {
        progress_->setRange(0, 0);  // moves by itself
        progress_->setFormat(QText(command));
    } else {
        progress_->setRange(0, 100);
        progress_->setValue(percent);
        progress_->setFormat(QString("%p% ") + QText(command));
    }
    cancel_->setVisible(canStop);
}

void CommandProgress::HoldInput(bool hold) {
    if (active_) Filter(hold);
}

bool CommandProgress::Step(std::string_view command, int percent) {
    if (!active_) {
        active_ = true;
        stop_ = false;
        running_.start();
        lastEvents_.start();
    }
    if (!shown_ && running_.elapsed() >= delayMs_) Show();
    if (shown_) {
        progress_->setValue(percent);
        progress_->setFormat(QString("%p% ") + QText(command));
        // Repaint and answer, at most every 30 ms so the command keeps most
        // of its time.
        if (lastEvents_.elapsed() >= 30 || stop_) {
            // Esc and Cancel are handled inside this call, so a stop made here is already in the
            // result of the same Step.
            QApplication::processEvents();
            lastEvents_.restart();
        }
    }
    return !stop_;
}

void CommandProgress::Done() {
    Filter(false);
    if (shown_) {
        progress_->setRange(0, 100);
        progress_->hide();
        cancel_->hide();
    }
    shown_ = false;
    active_ = false;
    stop_ = false;
}

bool CommandProgress::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::KeyPress:
            if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) stop_ = true;
            return true;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
            // Only the Cancel button takes a click (the window's own object
            // passes it on to the widget under the mouse, which is filtered then).
            if (!watched->isWidgetType()) return false;
            return watched != cancel_;
        case QEvent::KeyRelease:
        case QEvent::Shortcut:
        case QEvent::ShortcutOverride:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
        case QEvent::Drop:
        // Swallowing Close keeps a window from being closed while the command is still running.
        case QEvent::Close: return true;
        default: return false;
    }
}
