#pragma once
// Runs over the cores against runs on one thread: the bytes must not depend
// on how the rows were shared out.

#include <tbb/global_control.h>

#include <string>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

#include "core/fast_dib.h"
#include "support/test_support.h"

// Runs `run()` while TBB may use one thread only, and gives its answer.
template <class Run>
auto OnOneThread(Run&& run) {
    tbb::global_control one(tbb::global_control::max_allowed_parallelism, 1);
    if constexpr (std::is_void_v<decltype(run())>)
        run();
    else
        return run();
}

inline void ExpectSamePictures(const TFastDIB& a, const TFastDIB& b, const std::string& what) {
    EXPECT_TRUE(SameImage(a, b)) << what;
}
inline void ExpectSamePictures(const std::vector<TFastDIB>& a, const std::vector<TFastDIB>& b,
                               const std::string& what) {
    ASSERT_EQ(a.size(), b.size()) << what;
    EXPECT_FALSE(a.empty()) << what;
    for (std::size_t i = 0; i < a.size(); ++i) EXPECT_TRUE(SameImage(a[i], b[i])) << what << " picture " << i;
}

// `run()` (giving a picture or a list of pictures) gives the same bytes over
// the cores as on one thread.
template <class Run>
void ExpectSameOnOneThread(Run&& run, const std::string& what = {}) {
    const auto overTheCores = run();
    const auto onOne = OnOneThread(run);
    ExpectSamePictures(overTheCores, onOne, what);
}
