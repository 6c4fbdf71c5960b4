#include "ui/vorn_tile.h"

// The File menu's own handlers (the log's viewer, editor and replay, Exit),
// and the pictures opened by name: dropped on the window or given at start.

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>

#include "commands/command_table.h"
#include "commands/session_commands.h"
#include "io/file_commands.h"
#include "log/log_commands.h"
#include "commands/log_replay.h"
#include "tools/text_tool.h"
#include "ui/log_editor.h"
#include "ui/log_viewer.h"
#include "core/qt_text.h"

void TfVornTile::AddFileMenuHooks(Hooks& hooks) {
    hooks["ViewLog1"] = [this] {
        if (ViewLog1Click(*doc_)) logViewer_->ShowLog();
    };
    hooks["EditLog1"] = [this] {
        if (EditLog1Click(*doc_)) logEditor_->Run();
    };
    hooks["ReplayLog1"] = [this] {
        ReplayOptions options;
        options.textAlignment = textTool_ ? textTool_->Dialog.Alignment : 0;
        ReplayLogCommand(*doc_, options);
    };
    hooks["Exit1"] = [this] { close(); };
}

void TfVornTile::dragEnterEvent(QDragEnterEvent* event) {
    // value(0) gives an empty QUrl for an empty list, which is no local file, so such a drag is
    // not accepted.
    if (event->mimeData()->hasUrls() && event->mimeData()->urls().value(0).isLocalFile()) event->acceptProposedAction();
}

void TfVornTile::dropEvent(QDropEvent* event) {
    const QList<QUrl> urls = event->mimeData()->urls();
    if (urls.isEmpty() || !urls.first().isLocalFile()) return;
    event->acceptProposedAction();
    OpenFile(urls.first().toLocalFile());
}

// A dropped file runs the Open row with the file as its line's text, so the
// row writes "Open File" with the full name as the menu item's Open does.
void TfVornTile::OpenFile(const QString& name) {
    const std::vector<std::string> line{StdText(name)};
    if (const CommandRow* open = FindCommandRow("Open1")) RunRow(*open, &line);
}
