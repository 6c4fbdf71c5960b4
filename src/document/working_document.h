#pragma once
// The working document: the work image and its companions, the display copy,
// the undo ring, the parameter store, the log, the shared random generator,
// and the apply cycle every change goes through:
//
//   read parameters -> BeginChange (busy, one snapshot) -> change WorkImage
//   -> EndChange (display and size panels, normal cursor) -> log line.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/colour.h"
#include "core/fast_dib.h"
#include "core/random.h"
#include "document/host.h"
#include "document/undo_ring.h"
#include "document/effect_store.h"
#include "document/activity_log.h"

class WorkingDocument {
public:
    explicit WorkingDocument(Host& host);
    WorkingDocument(const WorkingDocument&) = delete;
    WorkingDocument& operator=(const WorkingDocument&) = delete;
    ~WorkingDocument();

    Host& host() { return *host_; }

    // Surfaces.  The display is a second copy of the work image that the
    // drawing tools paint on; saving and copying read it.
    TFastDIB WorkImage;
    TFastDIB BufferImage;
    TFastDIB PreviewImage;
    TFastDIB LoadedImage;
    TFastDIB Display;

    // Computed once, never changed.
    std::array<float, 256> SineTable{};
    std::array<std::uint16_t, 256> LightenTable{};

    UndoRing Undo;
    // Snapshots pushed so far, so that a command that failed half way can
    // tell whether it took one (RunCommandSafely).
    unsigned long long SnapshotsTaken = 0;
    EffectStore Params;
    ActivityLog Log;
    TRandom Random;

    int CurrentEffect = -1;
    std::string EffectLogName;
    TColor PenColor = RGBColour(0, 0, 0);
    TColor BrushColor = RGBColour(255, 255, 255);
    // The folder the log file lives in (the program folder).
    std::string ProgramFolder = ".";

    // Tool box state the effects read: the sine waves' "Use Peaks" and wrap
    // check boxes (both checked at start).
    bool UsePeaks = true;
    bool WrapAround = true;

    // The buffer counts as empty until a command fills it; the buffer menu
    // items follow this.  Copy Image to Buffer alone raises its label.
    bool BufferFilled = false;
    bool BufferLabelRaised = false;

    // The Pen menu's choice (0 Normal .. 11 XOR Pen): how free-hand strokes
    // and lines combine the pen with the picture.  Another value, which only
    // a settings file can give, checks no item and draws as Normal.
    int PenMode = 0;
    // Pen > Wrap Tools: the drawing tools, the floating paste and the text
    // stamp paint across the picture's edges, as on a tile (off at start).
    bool WrapTools = false;

    // The families' own state (dialogs, designers, the floating paste) lives
    // beside the document, in the session (commands/session.h).

    // --- The apply cycle -------------------------------------------------
    // Busy cursor and one undo snapshot, before the first pixel changes.
    void BeginChange();
    // Only the snapshot (commands that show no busy cursor).
    void PushSnapshot();
    // Display and size panels from WorkImage, normal cursor.
    void EndChange();
    // Shows a surface in the display (size, panels 0 and 1, pixels).
    void RefreshDisplay(const TFastDIB& surface);

    // The command line shows no picture.  With copies on demand, showing
    // the work image gives the display its size but copies no pixels:
    // saving, the clipboard and the buffer read the work image through
    // ShownPicture instead, and turning copies on demand off makes the copy.
    // The window keeps the display a copy of its own, which the drawing
    // tools paint on.
    void SetCopiesOnDemand(bool on);
    // The picture the display shows, for reading: the work image itself
    // while the display's copy has not been made.
    const TFastDIB& ShownPicture() const { return displayBehind_ ? WorkImage : Display; }
    // Whether TakeNewPicture keeps a copy of the new picture for Reset (on
    // at start; the command line turns it off when no command resets).
    bool KeepLoadedPicture = true;

    // A command that can be stopped: between HoldChanges and
    // ReleaseHeldChanges, BeginChange and PushSnapshot keep the picture
    // aside instead of pushing it on the undo ring, so the ring and what can
    // be redone stay as they are meanwhile.  ReleaseHeldChanges(false) pushes
    // the picture kept (the command ran to its end, as BeginChange would
    // have); ReleaseHeldChanges(true) puts it back into WorkImage and the
    // display, so the command has changed nothing.  The memory kept aside
    // stays for the next such command.
    void HoldChanges();
    void ReleaseHeldChanges(bool stopped);

    // --- Document commands ----------------------------------------------
    // The Undo command: newest snapshot back; true when there was one.  The
    // display is refreshed also when there was nothing to undo.  (The
    // command's row writes its log line.)
    bool UndoCommand();
    // The Redo command: takes back the last Undo; true when there was one.
    // Any new change drops what can be redone.  The display is refreshed
    // also when there was nothing to redo.
    bool RedoCommand();
    // Reset1: snapshot, LoadedImage back, display.
    void ResetImage();
    // Puts a decoded picture into the document as a whole new picture.
    void TakeNewPicture(TFastDIB&& picture);
    // Asks for a new undo maximum and rebuilds the ring.
    void ChangeUndoQuantity();

    // --- Log ------------------------------------------------------------
    bool Logging() const { return Log.Logging(); }
    // Appends a line when logging is on; an I/O error reaches the host.
    void WriteLogLine(std::string_view line);
    std::string LogFilePath() const;

private:
    Host* host_;
    bool copiesOnDemand_ = false;
    // The display has the work image's size but not yet its pixels.
    bool displayBehind_ = false;
    bool holding_ = false;
    // What the held command's first snapshot would have pushed, and
    // whether it has been taken (or, when there was no memory for it,
    // pushed after all).
    TFastDIB held_;
    bool heldTaken_ = false;
    bool heldPushed_ = false;
};

// A routine's check before any pixel changes: shows the message through the
// host and returns true when there is one (the value is refused).
bool Refused(WorkingDocument& doc, const std::optional<std::string>& error);

// Entry i = Round(255 * (i / 255)^0.85), halves to even.
std::array<std::uint16_t, 256> BuildLightenTable();
// Entry i = sin(i / 255) * 1.8 in extended precision, stored as float.
std::array<float, 256> BuildSineTable();
