// Every input kept in tests/fuzz/regressions/<target>/ (crash reproducers
// and hand-made hostile files) runs through its fuzz target's code; the
// test passes when none of them crashes, trips a sanitizer or breaks an
// invariant the target checks.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "fuzz/fuzz_entries.h"

TEST(FuzzRegressions, EveryKeptInputRunsCleanly) {
    int files = 0;
    for (const FuzzTarget& t : kFuzzTargets) {
        const std::filesystem::path dir = std::filesystem::path(TESSELLOR_FUZZ_REGRESSIONS) / std::string(t.name);
        if (!std::filesystem::is_directory(dir)) continue;
        for (const auto& entry : std::filesystem::directory_iterator(dir)) {
            std::ifstream in(entry.path(), std::ios::binary);
            const std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
            SCOPED_TRACE(entry.path().string());
            EXPECT_EQ(t.run(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), 0);
            ++files;
        }
    }
    EXPECT_GT(files, 0) << "no kept inputs found in " << TESSELLOR_FUZZ_REGRESSIONS;
}
