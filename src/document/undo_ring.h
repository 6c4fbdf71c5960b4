#pragma once
// The undo history: a ring of numbered slots holding the most recent
// snapshots of the work image, newest last in `Order()`.  A snapshot keeps the
// pixels packed at 3 bytes each (no row padding), copied in one block per
// direction when the rows have no padding and one block per row otherwise.
// A slot keeps its memory when its snapshot is dropped or overwritten, so
// once the ring has held a picture of a size, further snapshots of that size
// are one copy each, with no allocation and no fresh page faults.  While the
// ring fills, the memory of the next slot is had and touched on a helper
// thread after each snapshot of a large picture, so the next command finds
// it ready instead of waiting for the system to supply fresh pages.

#include <cstdint>
#include <future>
#include <string>
#include <vector>

#include "core/fast_dib.h"
#include "core/pixel_block.h"

// A memory budget as the help page shows it: "7.8 GiB", "512 MiB".
std::string MemoryBudgetText(std::size_t bytes);

class UndoRing {
public:
    static constexpr int kDefaultMaxUndo = 15;

    explicit UndoRing(int maxUndo = kDefaultMaxUndo) { Reset(maxUndo); }
    UndoRing(const UndoRing&) = delete;
    UndoRing& operator=(const UndoRing&) = delete;
    ~UndoRing();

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
    // Whether a snapshot of a large picture readies the next slot's memory
    // on a helper thread while the ring fills (on at start).  The command
    // line turns it off for its last command, which no other follows.
    void SetReadyAhead(bool on) { readyAhead_ = on; }
    // The most memory the ring's slots may hold.  A snapshot that would
    // take them past it first frees the memory slots keep without a
    // snapshot, then gives up the oldest snapshots, one by one; the new
    // snapshot itself is always taken.  At start a third of the machine's
    // physical memory (DefaultMemoryBudget), so that the history never
    // drives the system into swapping, however large the picture.
    void SetMemoryBudget(std::size_t bytes) { budget_ = bytes; }
    std::size_t MemoryBudget() const { return budget_; }
    static std::size_t DefaultMemoryBudget();
    // Whether memory for the next slot is being readied (or ready).
    bool NextSlotReadying() const { return spare_.valid(); }
    // Bytes held by the snapshots (for the memory figures).
    std::size_t BytesHeld() const;
    // Bytes the slots keep for reuse, snapshots held or not.
    std::size_t BytesReserved() const;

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
    // The slot the next push fills, and whether it overwrites a snapshot.
    int NextSlot(bool& overwrite) const;
    // Frees slot memory and gives up the oldest snapshots until a snapshot
    // of `bytes` fits the budget (or no snapshot is left to give up).
    void KeepWithinBudget(std::size_t bytes);
    // Starts making the next slot's memory ready when the ring still fills.
    void PrepareNextSlot(std::size_t bytes);
    // The block made ready in the background, if any (waits for it).
    PixelBlock TakeSpare();
    // The same, but only when it is ready already (else it stays pending).
    PixelBlock TakeSpareIfReady();

    struct Slot {
        int width = 0;
        int height = 0;
        PixelBlock pixels;  // width * height * 3 used, rows packed
        std::size_t Bytes() const { return 3 * static_cast<std::size_t>(width) * height; }
    };
    int maxUndo_ = kDefaultMaxUndo;
    std::vector<Slot> slots_;
    std::vector<int> order_;
    bool full_ = false;
    bool empty_ = true;
    bool readyAhead_ = true;
    std::size_t budget_ = DefaultMemoryBudget();
    std::future<PixelBlock> spare_;
    // The pictures StepBack replaced, newest last.
    std::vector<Slot> redo_;
    static void Pack(const TFastDIB& work, Slot& slot);
    static void Unpack(const Slot& slot, TFastDIB& work);
};
