// One libFuzzer target; TESSELLOR_FUZZ_ENTRY names its function.
#include "fuzz_entries.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return TESSELLOR_FUZZ_ENTRY(data, size);
}
