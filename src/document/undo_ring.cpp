#include "document/undo_ring.h"

#include <algorithm>
#include <cstring>

void UndoRing::Reset(int maxUndo) {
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
    int count = UndoCount() + 1;
    if (count > maxUndo_) {
        full_ = true;
        --count;
        // The oldest slot becomes the newest and is overwritten below.
        std::rotate(order_.begin(), order_.begin() + 1, order_.end());
    }
    if (!full_) {
        if (empty_) {
            order_.push_back(0);
            empty_ = false;
        } else {
            int next = order_.back() + 1;
            if (next > maxUndo_ - 1) next = 0;
            order_.push_back(next);
        }
    }
    Slot& slot = slots_[static_cast<std::size_t>(order_.back())];
    slot.width = work.Width();
    slot.height = work.Height();
    const std::size_t rowBytes = 3 * static_cast<std::size_t>(work.Width());
    slot.pixels.resize(rowBytes * static_cast<std::size_t>(work.Height()));
    slot.pixels.shrink_to_fit();
    if (work.Empty()) return;
    if (work.RowPadding() == 0) {
        std::memcpy(slot.pixels.data(), work.Bits(), slot.pixels.size());
    } else {
        for (int y = 0; y < work.Height(); ++y)
            std::memcpy(slot.pixels.data() + rowBytes * y, work.Row(y), rowBytes);
    }
}

bool UndoRing::RestoreSnapshot(TFastDIB& work) {
    if (empty_) return false;
    Slot& slot = slots_[static_cast<std::size_t>(order_.back())];
    work.Allocate(slot.width, slot.height);
    if (!work.Empty()) {
        const std::size_t rowBytes = 3 * static_cast<std::size_t>(work.Width());
        if (work.RowPadding() == 0) {
            std::memcpy(work.Bits(), slot.pixels.data(), slot.pixels.size());
        } else {
            for (int y = 0; y < work.Height(); ++y)
                std::memcpy(work.Row(y), slot.pixels.data() + rowBytes * y, rowBytes);
        }
    }
    slot = Slot{};
    order_.pop_back();
    full_ = false;
    if (order_.empty()) empty_ = true;
    return true;
}

std::size_t UndoRing::BytesHeld() const {
    std::size_t n = 0;
    for (const Slot& s : slots_) n += s.pixels.size();
    for (const Slot& s : redo_) n += s.pixels.size();
    return n;
}

void UndoRing::Pack(const TFastDIB& work, Slot& slot) {
    slot.width = work.Width();
    slot.height = work.Height();
    const std::size_t rowBytes = 3 * static_cast<std::size_t>(work.Width());
    slot.pixels.resize(rowBytes * static_cast<std::size_t>(work.Height()));
    if (rowBytes == 0) return;
    for (int y = 0; y < work.Height(); ++y)
        std::memcpy(slot.pixels.data() + rowBytes * static_cast<std::size_t>(y), work.Row(y), rowBytes);
}

void UndoRing::Unpack(const Slot& slot, TFastDIB& work) {
    work.Allocate(slot.width, slot.height);
    const std::size_t rowBytes = 3 * static_cast<std::size_t>(work.Width());
    if (rowBytes == 0 || slot.pixels.empty()) return;
    for (int y = 0; y < work.Height(); ++y)
        std::memcpy(work.Row(y), slot.pixels.data() + rowBytes * static_cast<std::size_t>(y), rowBytes);
}

bool UndoRing::StepBack(TFastDIB& work) {
    if (empty_) return false;
    // The picture moves from the undo side to the redo side, so the count of
    // pictures held stays within the slots.
    Slot kept;
    Pack(work, kept);
    redo_.push_back(std::move(kept));
    return RestoreSnapshot(work);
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
