#include "document/command_guard.h"

#include <exception>
#include <new>
#include <string>

#include "document/working_document.h"

bool RunCommandSafely(WorkingDocument& doc, const std::function<void()>& command) {
    const unsigned long long snapshotsBefore = doc.SnapshotsTaken;
    std::string message;
    try {
        command();
        return true;
    } catch (const std::bad_alloc&) {
        message = kOutOfMemoryMessage;
    } catch (const std::exception& e) {
        // Other failures of the system, such as a worker thread that cannot
        // be started when memory is short, end the command the same way.
        message = "The command could not be finished (" + std::string(e.what()) + "). The picture was left as it was.";
    }
    Host& host = doc.host();
    host.SetBusy(false);
    // The memory the command held is free again, so putting the old picture
    // back normally succeeds; if even that fails, the message still goes out.
    try {
        if (doc.SnapshotsTaken != snapshotsBefore) {
            if (doc.Undo.RestoreSnapshot(doc.WorkImage)) host.UndoAvailable(!doc.Undo.UndoEmpty());
        } else if (doc.WorkImage.Empty() && !doc.ShownPicture().Empty()) {
            // The command had no snapshot; the display still shows the picture.
            CopySurface(doc.ShownPicture(), doc.WorkImage);
        }
        doc.RefreshDisplay(doc.WorkImage);
    } catch (const std::bad_alloc&) {}
    host.ShowError(message);
    return false;
}
