#pragma once
// A reusable block of raw bytes for whole-picture copies (undo snapshots).
// Growing gives uninitialised bytes; shrinking keeps the memory, so a block
// that is filled again with a picture of the same size costs no allocation
// and no fresh page faults.  Large blocks are mapped with a huge-page hint,
// which turns tens of thousands of first-touch faults into a few dozen.

#include <cstddef>
#include <cstdint>

class PixelBlock {
public:
    PixelBlock() = default;
    PixelBlock(const PixelBlock&) = delete;
    PixelBlock& operator=(const PixelBlock&) = delete;
    PixelBlock(PixelBlock&& other) noexcept;
    PixelBlock& operator=(PixelBlock&& other) noexcept;
    ~PixelBlock() { Release(); }

    // Makes room for `bytes` bytes (the contents are not kept when the block
    // grows).  Throws std::bad_alloc when the memory cannot be had.
    void Reserve(std::size_t bytes);
    // Gives the memory back to the system.
    void Release();

    std::uint8_t* Data() { return data_; }
    const std::uint8_t* Data() const { return data_; }
    std::size_t Capacity() const { return capacity_; }

private:
    std::uint8_t* data_ = nullptr;
    std::size_t capacity_ = 0;
    bool mapped_ = false;
};

// memcpy of `bytes` bytes, split over the cores for whole-picture sizes.
void CopyBlock(void* target, const void* source, std::size_t bytes);
