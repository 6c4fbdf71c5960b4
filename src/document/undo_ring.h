#pragma once
// The undo history: a ring of numbered slots holding the most recent
// snapshots of the work image, newest last in `Order()`.  A snapshot keeps the
// pixels packed at 3 bytes each (no row padding), copied in one block per
// direction when the rows have no padding and one block per row otherwise.

#include <cstdint>
#include <vector>

#include "core/fast_dib.h"

class UndoRing {
public:
    static constexpr int kDefaultMaxUndo = 15;

    explicit UndoRing(int maxUndo = kDefaultMaxUndo) { Reset(maxUndo); }

    // Drops every snapshot and gives the ring `maxUndo` slots (at least 1).
    void Reset(int maxUndo);

    void PushSnapshot(const TFastDIB& work);
    // Puts the newest snapshot back into `work` and drops it; false when the
    // ring is empty (nothing changes).
    bool RestoreSnapshot(TFastDIB& work);

    int MaxUndo() const { return maxUndo_; }
    int UndoCount() const { return static_cast<int>(order_.size()); }
    bool UndoFull() const { return full_; }
    bool UndoEmpty() const { return empty_; }
    const std::vector<int>& Order() const { return order_; }
    // Bytes held by the snapshots (for the memory figures).
    std::size_t BytesHeld() const;

    // --- Redo ---------------------------------------------------------
    // Undo that can be taken back: keeps `work` as it stands on the redo
    // stack, then restores the newest snapshot.  False (and nothing kept)
    // when the ring is empty.
    bool StepBack(TFastDIB& work);
    // Takes back the last StepBack: `work` becomes the newest snapshot again
    // and the newest redo picture goes back into `work`.  False when there
    // is nothing to redo.
    bool StepForward(TFastDIB& work);
    // Any new change (PushSnapshot, Reset) drops what can be redone.
    void DropRedo() { redo_.clear(); }
    int RedoCount() const { return static_cast<int>(redo_.size()); }
    bool RedoEmpty() const { return redo_.empty(); }
    // Undo and redo pictures share the MaxUndo slots:
    // UndoCount() + RedoCount() never exceeds MaxUndo().

private:
    struct Slot {
        int width = 0;
        int height = 0;
        std::vector<std::uint8_t> pixels;  // width * height * 3, rows packed
    };
    int maxUndo_ = kDefaultMaxUndo;
    std::vector<Slot> slots_;
    std::vector<int> order_;
    bool full_ = false;
    bool empty_ = true;
    // The pictures StepBack replaced, newest last.
    std::vector<Slot> redo_;
    static void Pack(const TFastDIB& work, Slot& slot);
    static void Unpack(const Slot& slot, TFastDIB& work);
};
