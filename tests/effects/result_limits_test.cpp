// Commands that make a new size obey the limits of an opened picture, so the
// program never makes a picture it then refuses to open; the checks never
// overflow, whatever the numbers.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "core/picture_limits.h"
#include "commands/session_commands.h"
#include "effects/geometry.h"
#include "effects/geometry_commands.h"
#include "effects/seamless_commands.h"
#include "io/sizer_model.h"
#include "support/logged_document.h"
#include "support/refused_value.h"

namespace {

// The size dialog's answer as the command line gives it (--size WxH).
std::function<bool(SizerModel&)> GiveSize(int w, int h) {
    // The lambda copies w and h, because the resize routine calls it only after GiveSize has
    // returned.
    return [=](SizerModel& m) {
        m.SetCustomResult({w, h});
        return true;
    };
}

}  // namespace

TEST(PictureLimits, SizesAtAndPastTheLimits) {
    constexpr std::int64_t big = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t i32 = std::numeric_limits<std::int32_t>::max();
    struct Case {
        std::int64_t w, h;
        bool ok;
    };
    const Case cases[] = {
        {1, 1, true},           {16384, 4096, true},  {8192, 8192, true},   {16385, 1, false},
        {1, 16385, false},      {8193, 8192, true},  {0, 5, false},        {5, -1, false},
        {i32, i32, false},      {big, big, false},    {-big, 3, false},     {16384, 16384, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CheckPictureSize(c.w, c.h).empty(), c.ok) << c.w << " x " << c.h;
    EXPECT_NE(CheckPictureSize(16385, 1).find("16384 pixels a side"), std::string::npos);
    // Twice each side, without overflow for any value.
    EXPECT_TRUE(CheckScaledPictureSize(8192, 2048, 2).empty());
    EXPECT_FALSE(CheckScaledPictureSize(8193, 1, 2).empty());
    EXPECT_FALSE(CheckScaledPictureSize(8193, 4097, 2).empty());  // 16386 x 8194 passes the side
    EXPECT_TRUE(CheckScaledPictureSize(8192, 8192, 2).empty());  // 16384 x 16384, 256 megapixels
    EXPECT_FALSE(CheckScaledPictureSize(big, big, 2).empty());
    EXPECT_FALSE(CheckScaledPictureSize(-big, 1, 2).empty());
}

TEST(PictureLimits, ANewSizeOfAnyValueIsCheckedWithoutOverflow) {
    constexpr int i32 = std::numeric_limits<int>::max();
    for (const auto& [w, h] : {std::pair{i32, i32}, {16385, 1}, {16384, 16385}, {i32, 1}, {1, i32}}) {
        const auto error = NewSizeError(w, h);
        ASSERT_TRUE(error) << w << " x " << h;
        EXPECT_NE(error->find("too large"), std::string::npos) << *error;
    }
    EXPECT_FALSE(NewSizeError(16384, 4096));
}

TEST(PictureLimits, ResizingPastTheLimitIsRefusedAndChangesNothing) {
    bool (*const routines[])(Session&) = {ReSizeFastRoutine, ReSizeSmoothRoutine};
    for (const auto routine : routines) {
        constexpr int i32 = std::numeric_limits<int>::max();
        for (const auto& [w, h] : {std::pair{16385, 1}, {16384, 16385}, {26000, 26000}, {i32, i32}}) {
            LoggedDocument f(Gradient(5, 5));
            const DocumentState before(f);
            f.host.sizeDialogAnswers.push_back(GiveSize(w, h));
            EXPECT_FALSE(routine(f.doc)) << w << " x " << h;
            ExpectUnchanged(f, before, std::to_string(w) + " x " + std::to_string(h));
            EXPECT_EQ(f.doc.Undo.UndoCount(), 0);
            ASSERT_EQ(f.host.errors.size(), 1u) << w << " x " << h;
            EXPECT_NE(f.host.errors[0].find("The limit is"), std::string::npos) << f.host.errors[0];
            EXPECT_EQ(f.Log(), "");
        }
    }
}

TEST(PictureLimits, FourWayFlipPastTheLimitIsRefused) {
    LoggedDocument f(Gradient(8193, 1));
    const TFastDIB before = f.doc.WorkImage;
    EXPECT_FALSE(FourWayFlipCommand(f.doc));
    EXPECT_TRUE(SameImage(f.doc.WorkImage, before));
    EXPECT_EQ(f.doc.Undo.UndoCount(), 0);
    ASSERT_EQ(f.host.errors.size(), 1u);
    EXPECT_NE(f.host.errors[0].find("16386 x 2"), std::string::npos) << f.host.errors[0];
    EXPECT_EQ(f.Log(), "");
    // At the limit it is done.
    LoggedDocument g(Gradient(8192, 1));
    EXPECT_TRUE(RunRowNamed(g.doc, "N4WayFlip1"));
    EXPECT_EQ(g.doc.WorkImage.Width(), 16384);
    EXPECT_EQ(g.Log(), "4 Way Flip\r\n");
}
