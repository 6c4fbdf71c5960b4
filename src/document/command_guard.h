#pragma once
// The boundary of a command: whatever it does, running out of memory on the
// way (a surface, a snapshot, a buffer of bytes) ends it with a clear
// message instead of an abort, and the picture is put back as it was before
// the command began.

#include <functional>
#include <string_view>

class WorkingDocument;

inline constexpr std::string_view kOutOfMemoryMessage =
    "There is not enough memory to finish this command. The picture was left as it was.";

// Runs `command`.  When it throws std::bad_alloc: the busy cursor goes, a
// snapshot the command took is put back into the work image (and dropped),
// the display is redrawn, the host shows kOutOfMemoryMessage, and the result
// is false.  Any other std::exception (a worker thread that could not be
// started) is handled the same way with its own text in the message.  True
// when the command ran to its end (whatever it returned).
bool RunCommandSafely(WorkingDocument& doc, const std::function<void()>& command);
