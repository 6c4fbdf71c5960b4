/*
 * Gives the default clock reading for reseeding, which starts again from 0 at midnight UTC.
 */
#include "core/random.h"

#include <chrono>

std::uint32_t TRandom::SystemMillisecondsSinceMidnight() {
    using namespace std::chrono;
    const auto now = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    return static_cast<std::uint32_t>(now % (24LL * 60 * 60 * 1000));
}
