#include "document/undo_ring.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <new>
#include <system_error>

namespace {
// Spare bytes a slot may keep beyond twice what its snapshot needs.
constexpr std::size_t kKeepSlack = std::size_t{4} << 20;
}  // namespace

std::string MemoryBudgetText(std::size_t bytes) {
    char text[32];
    const double mib = static_cast<double>(bytes) / (1024.0 * 1024.0);
    if (mib < 1024) std::snprintf(text, sizeof text, "%.0f MiB", mib);
    else std::snprintf(text, sizeof text, "%.1f GiB", mib / 1024);
    return text;
}

UndoRing::~UndoRing() { TakeSpare(); }

std::size_t UndoRing::DefaultMemoryBudget() {
    static const std::size_t budget = [] {
        const long pages = ::sysconf(_SC_PHYS_PAGES), pageSize = ::sysconf(_SC_PAGESIZE);
        // Unknown: no limit beyond the slots' count.
        if (pages <= 0 || pageSize <= 0) return ~std::size_t{0};
        return static_cast<std::size_t>(pages) / 3 * static_cast<std::size_t>(pageSize);
    }();
    return budget;
}

void UndoRing::KeepWithinBudget(std::size_t bytes) {
    for (;;) {
        bool overwrite = false;
        const int next = NextSlot(overwrite);
        // What the slots would hold after the push: the filled one at least
        // the snapshot's bytes.
        std::size_t total = 0;
        for (int i = 0; i < maxUndo_; ++i) {
            const std::size_t held = slots_[static_cast<std::size_t>(i)].pixels.Capacity();
            total += i == next ? std::max(held, bytes) : held;
        }
        if (total <= budget_) return;
        bool freed = false;
        for (int i = 0; i < maxUndo_; ++i) {
            Slot& slot = slots_[static_cast<std::size_t>(i)];
            if (i == next || slot.pixels.Capacity() == 0 || std::find(order_.begin(), order_.end(), i) != order_.end())
                continue;
            slot.pixels.Release();
            freed = true;
        }
        if (freed) continue;
        if (order_.empty()) return;
        // The oldest snapshot goes, and its memory with it.
        Slot& oldest = slots_[static_cast<std::size_t>(order_.front())];
        oldest.pixels.Release();
        oldest.width = oldest.height = 0;
        order_.erase(order_.begin());
        full_ = false;
        empty_ = order_.empty();
    }
}

void UndoRing::Reset(int maxUndo) {
    TakeSpare();
    maxUndo_ = std::max(1, maxUndo);
    slots_.clear();
    slots_.resize(static_cast<std::size_t>(maxUndo_));
    order_.clear();
    full_ = false;
    empty_ = true;
    redo_.clear();
}

void UndoRing::PushSnapshot(const TFastDIB& work) {
    DropRedo();
    const std::size_t rowBytes = 3 * static_cast<std::size_t>(work.Width());
    const std::size_t bytes = rowBytes * static_cast<std::size_t>(work.Height());
    KeepWithinBudget(bytes);
    // The slot this push fills: the oldest one when the ring is full.
    bool overwrite = false;
    const int slotNumber = NextSlot(overwrite);
    Slot& slot = slots_[static_cast<std::size_t>(slotNumber)];
    // The block readied in the background, when it is needed and ready: a
    // push never waits for it (a command right after the last one would),
    // but copies into fresh memory over the cores, which then take the
    // first touch of the pages between them; the block still being readied
    // serves a later push.
    if (!overwrite && slot.pixels.Capacity() < bytes) {
        PixelBlock spare = TakeSpareIfReady();
        if (spare.Capacity() >= bytes && spare.Capacity() <= 2 * bytes + kKeepSlack) slot.pixels = std::move(spare);
    }
    // Find the memory first, so a refusal (std::bad_alloc) changes nothing.
    // A block far larger than needed (the picture shrank) is given back.
    if (slot.pixels.Capacity() < bytes || slot.pixels.Capacity() > 2 * bytes + kKeepSlack) {
        if (overwrite) {
            PixelBlock fresh;
            fresh.Reserve(bytes);
            slot.pixels = std::move(fresh);
        } else {
            slot.pixels.Release();
            slot.pixels.Reserve(bytes);
        }
    }

    int count = UndoCount() + 1;
    if (count > maxUndo_) {
        full_ = true;
        --count;
        // The oldest slot becomes the newest and is overwritten below.
        std::rotate(order_.begin(), order_.begin() + 1, order_.end());
    }
    if (!full_) {
        order_.push_back(slotNumber);
        empty_ = false;
    }
    slot.width = work.Width();
    slot.height = work.Height();
    if (work.Empty()) return;
    if (work.RowPadding() == 0) {
        CopyBlock(slot.pixels.Data(), work.Bits(), bytes);
    } else {
        for (int y = 0; y < work.Height(); ++y) std::memcpy(slot.pixels.Data() + rowBytes * y, work.Row(y), rowBytes);
    }
    PrepareNextSlot(bytes);
}

int UndoRing::NextSlot(bool& overwrite) const {
    overwrite = UndoCount() + 1 > maxUndo_;
    if (overwrite) return order_.front();
    if (empty_) return 0;
    return order_.back() + 1 > maxUndo_ - 1 ? 0 : order_.back() + 1;
}

void UndoRing::PrepareNextSlot(std::size_t bytes) {
    // Only worth a thread for large pictures, and only while slots are new.
    constexpr std::size_t kWorthIt = std::size_t{4} << 20;
    if (bytes < kWorthIt || !readyAhead_) return;
    bool overwrite = false;
    const Slot& next = slots_[static_cast<std::size_t>(NextSlot(overwrite))];
    if (overwrite || next.pixels.Capacity() >= bytes || BytesReserved() + bytes > budget_ || spare_.valid()) return;
    try {
        spare_ = std::async(std::launch::async, [bytes] {
            PixelBlock block;
            block.Reserve(bytes);
            std::memset(block.Data(), 0, bytes);  // the first touch of every page
            return block;
        });
    } catch (const std::system_error&) {
        // No thread to be had: the next push takes its memory itself.
    }
}

PixelBlock UndoRing::TakeSpareIfReady() {
    if (!spare_.valid() || spare_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return {};
    return TakeSpare();
}

PixelBlock UndoRing::TakeSpare() {
    if (!spare_.valid()) return {};
    try {
        return spare_.get();
    } catch (const std::bad_alloc&) {
        return {};  // the next push asks again, and reports a refusal itself
    }
}

bool UndoRing::RestoreSnapshot(TFastDIB& work) {
    if (empty_) return false;
    Slot& slot = slots_[static_cast<std::size_t>(order_.back())];
    work.Allocate(slot.width, slot.height);
    if (!work.Empty()) {
        const std::size_t rowBytes = 3 * static_cast<std::size_t>(work.Width());
        if (work.RowPadding() == 0) {
            CopyBlock(work.Bits(), slot.pixels.Data(), slot.Bytes());
        } else {
            for (int y = 0; y < work.Height(); ++y)
                std::memcpy(work.Row(y), slot.pixels.Data() + rowBytes * y, rowBytes);
        }
    }
    slot.width = slot.height = 0;  // the memory stays for the next snapshot
    order_.pop_back();
    full_ = false;
    if (order_.empty()) empty_ = true;
    return true;
}

std::size_t UndoRing::BytesHeld() const {
    std::size_t n = 0;
    for (const Slot& s : slots_) n += s.Bytes();
    for (const Slot& s : redo_) n += s.Bytes();
    return n;
}

std::size_t UndoRing::BytesReserved() const {
    std::size_t n = 0;
    for (const Slot& s : slots_) n += s.pixels.Capacity();
    for (const Slot& s : redo_) n += s.pixels.Capacity();
    return n;
}

void UndoRing::Pack(const TFastDIB& work, Slot& slot) {
    const std::size_t rowBytes = 3 * static_cast<std::size_t>(work.Width());
    slot.pixels.Reserve(rowBytes * static_cast<std::size_t>(work.Height()));
    slot.width = work.Width();
    slot.height = work.Height();
    if (rowBytes == 0) return;
    for (int y = 0; y < work.Height(); ++y)
        std::memcpy(slot.pixels.Data() + rowBytes * static_cast<std::size_t>(y), work.Row(y), rowBytes);
}

void UndoRing::Unpack(const Slot& slot, TFastDIB& work) {
    work.Allocate(slot.width, slot.height);
    const std::size_t rowBytes = 3 * static_cast<std::size_t>(work.Width());
    if (rowBytes == 0 || slot.Bytes() == 0) return;
    for (int y = 0; y < work.Height(); ++y)
        std::memcpy(work.Row(y), slot.pixels.Data() + rowBytes * static_cast<std::size_t>(y), rowBytes);
}

bool UndoRing::StepBack(TFastDIB& work) {
    if (empty_) return false;
    // The picture moves from the undo side to the redo side, so the count of
    // pictures held stays within the slots.
    Slot kept;
    Pack(work, kept);
    redo_.push_back(std::move(kept));
    const int freed = order_.back();
    RestoreSnapshot(work);
    // The picture now lives on the redo side: the freed slot does not keep
    // a second block for it.
    slots_[static_cast<std::size_t>(freed)].pixels.Release();
    return true;
}

bool UndoRing::StepForward(TFastDIB& work) {
    if (redo_.empty()) return false;
    Slot next = std::move(redo_.back());
    redo_.pop_back();
    std::vector<Slot> rest = std::move(redo_);
    PushSnapshot(work);  // drops the (now empty) redo stack
    redo_ = std::move(rest);
    Unpack(next, work);
    return true;
}
