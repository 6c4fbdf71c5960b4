#pragma once
// The program-wide pseudo-random generator: seed := seed * 134775813 + 1;
// a draw below n is the high 32 bits of seed * n.  The seed is 0 at start and
// is reseeded from the clock only where an effect asks for it; the clock can
// be replaced (tests, the command line's --clock).

#include <cstdint>
#include <functional>

class TRandom {
public:
    using Clock = std::function<std::uint32_t()>;  // milliseconds since midnight, UTC

    std::uint32_t Seed() const { return seed_; }
    void SetSeed(std::uint32_t seed) { seed_ = seed; }

    // A draw in 0 .. n - 1 (0 for n <= 0, after the seed step as always).
    std::int32_t Below(std::int32_t n) {
        Step();
        return static_cast<std::int32_t>((static_cast<std::uint64_t>(seed_) * static_cast<std::uint32_t>(n)) >> 32);
    }
    // A draw in [0, 1): seed / 2^32.
    double Unit() {
        Step();
        return static_cast<double>(seed_) / 4294967296.0;
    }
    // The state `n` draws further on, as if drawn one by one.
    void Skip(std::uint64_t n) {
        std::uint32_t a = 134775813u, c = 1u, mulAll = 1u, addAll = 0u;
        for (; n != 0; n >>= 1) {
            if (n & 1) {
                mulAll *= a;
                addAll = addAll * a + c;
            }
            c = c * (a + 1u);
            a *= a;
        }
        seed_ = seed_ * mulAll + addAll;
    }
    // Reseeds from the clock.
    void Randomize() { seed_ = clock_ ? clock_() : SystemMillisecondsSinceMidnight(); }
    void SetClock(Clock clock) { clock_ = std::move(clock); }

    static std::uint32_t SystemMillisecondsSinceMidnight();

private:
    void Step() { seed_ = seed_ * 134775813u + 1u; }
    std::uint32_t seed_ = 0;
    Clock clock_;
};
