#pragma once
// The check that a refused value changes nothing, for routines run on a
// LoggedDocument.

#include <cstdint>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "core/fast_dib.h"
#include "document/working_document.h"
#include "support/logged_document.h"
#include "support/test_support.h"

// `set` puts a value the routine must refuse into the document.
struct RefusedValue {
    const char* what;
    std::function<void(WorkingDocument&)> set;
    bool (*routine)(WorkingDocument&);
    const char* named;  // a part of the one error shown
};

// Sets the value in `f` and runs the routine: it answers false and shows one
// error naming the value (and its "Range" when `namesRange`), and the
// picture, the display, the undo ring, the busy cursor, the random generator
// and the log are as they were.
inline void ExpectRefusedValueChangesNothing(LoggedDocument& f, const RefusedValue& c, bool namesRange) {
    c.set(f.doc);
    const TFastDIB picture = f.doc.WorkImage, display = f.doc.Display;
    const int undo = f.doc.Undo.UndoCount(), redo = f.doc.Undo.RedoCount();
    const std::uint32_t seed = f.doc.Random.Seed();
    const std::string log = f.Log();
    f.host.busyCalls.clear();
    f.host.errors.clear();
    EXPECT_FALSE(c.routine(f.doc)) << c.what;
    EXPECT_TRUE(SameImage(f.doc.WorkImage, picture)) << c.what;
    EXPECT_TRUE(SameImage(f.doc.Display, display)) << c.what;
    EXPECT_EQ(f.doc.Undo.UndoCount(), undo) << c.what;
    EXPECT_EQ(f.doc.Undo.RedoCount(), redo) << c.what;
    EXPECT_TRUE(f.host.busyCalls.empty()) << c.what;
    EXPECT_EQ(f.doc.Random.Seed(), seed) << c.what;
    EXPECT_EQ(f.Log(), log) << c.what;
    ASSERT_EQ(f.host.errors.size(), 1u) << c.what;
    EXPECT_NE(f.host.errors[0].find(c.named), std::string::npos) << c.what << ": " << f.host.errors[0];
    if (namesRange) {
        EXPECT_NE(f.host.errors[0].find("Range"), std::string::npos) << c.what << ": " << f.host.errors[0];
    }
}
