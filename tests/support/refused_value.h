#pragma once
// The checks that a refused value or command changes nothing, for routines
// run on a LoggedDocument.

#include <cstdint>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "core/fast_dib.h"
#include "commands/session.h"
#include "support/logged_document.h"
#include "support/test_support.h"

// `set` puts a value the routine must refuse into the document.
struct RefusedValue {
    const char* what;
    std::function<void(Session&)> set;
    std::function<bool(Session&)> routine;
    const char* named;  // a part of the one error shown
};

// What a refused command leaves as it was: the picture, the display, the
// undo ring, the random generator and the log.
struct DocumentState {
    TFastDIB picture, display;
    int undo, redo;
    std::uint32_t seed;
    std::string log;
    explicit DocumentState(const LoggedDocument& f)
        : picture(f.doc.WorkImage),
          display(f.doc.Display),
          undo(f.doc.Undo.UndoCount()),
          redo(f.doc.Undo.RedoCount()),
          seed(f.doc.Random.Seed()),
          log(f.Log()) {}
};

// `f` is as it was in `before`, and showed no busy cursor since its
// busyCalls were last cleared.
inline void ExpectUnchanged(const LoggedDocument& f, const DocumentState& before, const std::string& what) {
    EXPECT_TRUE(SameImage(f.doc.WorkImage, before.picture)) << what;
    EXPECT_TRUE(SameImage(f.doc.Display, before.display)) << what;
    EXPECT_EQ(f.doc.Undo.UndoCount(), before.undo) << what;
    EXPECT_EQ(f.doc.Undo.RedoCount(), before.redo) << what;
    EXPECT_TRUE(f.host.busyCalls.empty()) << what;
    EXPECT_EQ(f.doc.Random.Seed(), before.seed) << what;
    EXPECT_EQ(f.Log(), before.log) << what;
}

// Sets the value in `f` and runs the routine: it answers false and shows one
// error naming the value (and its "Range" when `namesRange`), and leaves
// everything as it was (ExpectUnchanged).
inline void ExpectRefusedValueChangesNothing(LoggedDocument& f, const RefusedValue& c, bool namesRange) {
    c.set(f.doc);
    const DocumentState before(f);
    f.host.busyCalls.clear();
    f.host.errors.clear();
    EXPECT_FALSE(c.routine(f.doc)) << c.what;
    ExpectUnchanged(f, before, c.what);
    ASSERT_EQ(f.host.errors.size(), 1u) << c.what;
    EXPECT_NE(f.host.errors[0].find(c.named), std::string::npos) << c.what << ": " << f.host.errors[0];
    if (namesRange) {
        EXPECT_NE(f.host.errors[0].find("Range"), std::string::npos) << c.what << ": " << f.host.errors[0];
    }
}
