#include "document/working_document.h"

#include <cmath>
#include <utility>

#include "core/number_format.h"
#include "core/pixel_block.h"
#include "core/pixel_math.h"

bool Refused(WorkingDocument& doc, const std::optional<std::string>& error) {
    if (!error) return false;
    doc.host().ShowError(*error);
    return true;
}

std::array<std::uint16_t, 256> BuildLightenTable() {
    std::array<std::uint16_t, 256> t{};
    // The power below 1 lifts the middle and leaves both ends alone: 0 stays 0, 255 stays 255, and
    // 128 gives 141.94, stored as 142.
    for (int i = 0; i < 256; ++i)
        t[static_cast<std::size_t>(i)] =
            static_cast<std::uint16_t>(RoundHalfEven(255.0L * std::pow(i / 255.0L, 0.85L)));
    return t;
}

std::array<float, 256> BuildSineTable() {
    std::array<float, 256> t{};
    // The angle is in radians and runs from 0 to 1, not over a full wave, so the entries climb
    // from 0 to about 1.515.
    for (int i = 0; i < 256; ++i) t[static_cast<std::size_t>(i)] = static_cast<float>(std::sin(i / 255.0L) * 1.8L);
    return t;
}

// The host is already called from here through RefreshDisplay, so it must be ready to show a
// picture before the document is built.
WorkingDocument::WorkingDocument(Host& host) : host_(&host) {
    WorkImage.Allocate(256, 256);
    WorkImage.Fill(MakePixel(0, 0, 0));
    CopySurface(WorkImage, PreviewImage);
    CopySurface(WorkImage, BufferImage);
    RefreshDisplay(WorkImage);
    CopySurface(WorkImage, LoadedImage);
    Params.SetDefaults();
    SineTable = BuildSineTable();
    LightenTable = BuildLightenTable();
    CurrentEffect = -1;
}

WorkingDocument::~WorkingDocument() {
    WorkImage.Allocate(0, 0);
    BufferImage.Allocate(0, 0);
    PreviewImage.Allocate(0, 0);
    LoadedImage.Allocate(0, 0);
    Log.Close();
}

void WorkingDocument::BeginChange() {
    host_->SetBusy(true);
    PushSnapshot();
}

void WorkingDocument::PushSnapshot() {
    if (holding_) {
        // Only the first snapshot of a held command counts; a later one would keep a half-changed
        // picture.
        if (heldTaken_ || heldPushed_) return;
        CopySurface(WorkImage, held_);
        if (held_.Width() == WorkImage.Width() && held_.Height() == WorkImage.Height()) {
            heldTaken_ = true;
            return;
        }
        // No memory to keep it aside: the ring takes it now, and a stop
        // takes it back from there.
        heldPushed_ = true;
    }
    // Asked before the push, because the push empties the redo stack.
    const bool couldRedo = !Undo.RedoEmpty();
    Undo.PushSnapshot(WorkImage);
    ++SnapshotsTaken;
    host_->UndoAvailable(true);
    if (couldRedo) host_->RedoAvailable(false);
}

void WorkingDocument::HoldChanges() {
    holding_ = true;
    heldTaken_ = heldPushed_ = false;
}

void WorkingDocument::ReleaseHeldChanges(bool stopped) {
    if (!holding_) return;
    holding_ = false;
    if (stopped) {
        if (heldTaken_) {
            // Swapping avoids a copy and leaves the discarded result in held_.
            std::swap(WorkImage, held_);
            RefreshDisplay(WorkImage);
        } else if (heldPushed_) {
            // RestoreSnapshot and not StepBack, so the abandoned picture doesn't become something
            // to redo.
            Undo.RestoreSnapshot(WorkImage);
            host_->UndoAvailable(!Undo.UndoEmpty());
            RefreshDisplay(WorkImage);
        }
    } else if (heldTaken_) {
        const bool couldRedo = !Undo.RedoEmpty();
        try {
            Undo.PushSnapshot(held_);
        } catch (...) {
            // No room in the ring (which a refusal leaves as it was): the
            // command is undone here, so the boundary finds nothing changed.
            std::swap(WorkImage, held_);
            // After the swap held_ holds the abandoned result, which must no longer pass for the
            // kept picture.
            heldTaken_ = false;
            throw;
        }
        ++SnapshotsTaken;
        host_->UndoAvailable(true);
        if (couldRedo) host_->RedoAvailable(false);
    }
    heldTaken_ = heldPushed_ = false;
}

void WorkingDocument::EndChange() {
    RefreshDisplay(WorkImage);
    host_->SetBusy(false);
}

void WorkingDocument::RefreshDisplay(const TFastDIB& surface) {
    // A display of a new size is fresh memory the system supplies on first
    // touch, so giving it the size costs next to nothing.
    Display.Allocate(surface.Width(), surface.Height());
    host_->SetStatusText(0, "Width: " + std::to_string(Display.Width()));
    host_->SetStatusText(1, "Height: " + std::to_string(Display.Height()));
    if (copiesOnDemand_ && &surface == &WorkImage) {
        displayBehind_ = true;
        return;
    }
    displayBehind_ = false;
    // The same size is the same layout: one block, over the cores.
    if (&surface != &Display && Display.Stride() == surface.Stride() && Display.Height() == surface.Height())
        CopyBlock(Display.Bits(), surface.Bits(), static_cast<std::size_t>(surface.ImageBytes()));
    else surface.PaintTo(Display, 0, 0);
    host_->ShowPicture(Display);
}

void WorkingDocument::SetCopiesOnDemand(bool on) {
    copiesOnDemand_ = on;
    if (!on && displayBehind_) RefreshDisplay(WorkImage);
}

bool WorkingDocument::UndoCommand() {
    const bool stepped = Undo.StepBack(WorkImage);
    if (stepped) {
        host_->UndoAvailable(!Undo.UndoEmpty());
        host_->RedoAvailable(true);
    }
    RefreshDisplay(WorkImage);
    return stepped;
}

bool WorkingDocument::RedoCommand() {
    const bool stepped = Undo.StepForward(WorkImage);
    if (stepped) {
        host_->UndoAvailable(true);
        host_->RedoAvailable(!Undo.RedoEmpty());
    }
    RefreshDisplay(WorkImage);
    return stepped;
}

void WorkingDocument::ResetImage() {
    PushSnapshot();
    CopySurface(LoadedImage, WorkImage);
    RefreshDisplay(WorkImage);
}

void WorkingDocument::TakeNewPicture(TFastDIB&& picture) {
    WorkImage = std::move(picture);
    if (KeepLoadedPicture) CopySurface(WorkImage, LoadedImage);
    else LoadedImage = TFastDIB();
    PreviewImage.Allocate(WorkImage.Width(), WorkImage.Height());
    RefreshDisplay(WorkImage);
}

void WorkingDocument::ChangeUndoQuantity() {
    const auto answer =
        host_->AskText("Change Number of Undo", "Enter a New Maximum Undo: ", std::to_string(Undo.MaxUndo()));
    if (!answer) return;
    const auto value = ParseInt32(*answer);
    if (!value) {
        host_->ShowError(InvalidIntegerMessage(*answer));
        return;
    }
    // Leaving here spares the history, which Reset would drop even for an unchanged maximum.
    if (*value == Undo.MaxUndo()) return;
    if (*value < 1) {
        host_->ShowError("The number of undo levels must be at least 1 (you entered " + std::to_string(*value) + ").");
        return;
    }
    if (!host_->Confirm(" This will clear current Undo buffers \rand reset all pointers.  Continue with "
                        "\r          Undo modification?"))
        return;
    Undo.Reset(*value);
    host_->UndoAvailable(false);
    host_->RedoAvailable(false);
}

void WorkingDocument::WriteLogLine(std::string_view line) {
    if (!Log.Logging()) return;
    std::string error;
    if (!Log.Write(line, &error)) host_->ShowError(error);
}

std::string WorkingDocument::LogFilePath() const { return ProgramFolder + "/VornLog.txt"; }
