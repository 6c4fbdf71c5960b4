#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "commands/catalogue.h"
#include "commands/dispatch.h"
#include "commands/effect_preview.h"
#include "commands/effect_table.h"
#include "effects/effect_numbers.h"
#include "support/logged_document.h"

namespace {

// 17 x 13: odd width and row padding; a buffer of its own for the effects
// that read it; a gradient designed so the gradient effects have one.
std::unique_ptr<LoggedDocument> Prepared(int n) {
    auto d = std::make_unique<LoggedDocument>(Gradient(17, 13));
    d->doc.BufferImage = Gradient(17, 13, 200, 90, 40);
    d->doc.BufferFilled = true;
    d->doc.Random.SetSeed(12345);
    d->doc.Random.SetClock([] { return 4321u; });
    d->doc.CurrentEffect = n;
    d->doc.EffectLogName = std::string(EffectTable()[static_cast<std::size_t>(n)].name);
    d->panel.ConfigurePanel(n, d->doc.EffectLogName);
    return d;
}

// The part of `picture` at `place`.
TFastDIB Part(const TFastDIB& picture, PixelRect place) {
    TFastDIB part;
    part.Allocate(place.width, place.height);
    for (int y = 0; y < place.height; ++y)
        for (int x = 0; x < place.width; ++x) part.PutPixel(y, x, picture.PixelAt(place.y + y, place.x + x));
    return part;
}

}  // namespace

// For every effect the panel can preview: preview, then Apply, gives the
// very picture, undo step, log line and generator state that Apply alone
// gives; and the preview shows what Apply then makes (on the part shown, or
// the whole picture), except where the effect reads the clock.
TEST(EffectPreview, PreviewThenApplyIsApplyAloneForEveryEffect) {
    int previewed = 0;
    for (int n = 0; n < EffectCount(); ++n) {
        const PreviewInfo info = EffectPreviewInfo(n);
        if (info.kind == PreviewKind::None) continue;
        ++previewed;
        const std::string what = std::to_string(n) + " " + std::string(EffectTable()[static_cast<std::size_t>(n)].name);
        auto alone = Prepared(n);
        auto previewedFirst = Prepared(n);
        const PixelRect shown{3, 2, 7, 5};
        auto job = EffectPreviewJob::Prepare(previewedFirst->doc, previewedFirst->panel, n, shown);
        ASSERT_NE(job, nullptr) << what;
        const bool ran = job->Run(nullptr);
        EXPECT_EQ(previewedFirst->doc.Undo.UndoCount(), 0) << what;
        EXPECT_TRUE(previewedFirst->host.errors.empty()) << what;
        const EffectOutcome a = Apply(alone->doc, alone->panel);
        const EffectOutcome b = Apply(previewedFirst->doc, previewedFirst->panel);
        EXPECT_EQ(a, b) << what;
        EXPECT_EQ(ran, a == EffectOutcome::Done) << what;
        EXPECT_TRUE(SameImage(alone->doc.WorkImage, previewedFirst->doc.WorkImage)) << what;
        EXPECT_TRUE(SameImage(alone->doc.Display, previewedFirst->doc.Display)) << what;
        EXPECT_EQ(alone->doc.Undo.UndoCount(), previewedFirst->doc.Undo.UndoCount()) << what;
        EXPECT_EQ(alone->doc.Random.Seed(), previewedFirst->doc.Random.Seed()) << what;
        EXPECT_EQ(alone->LogText(), previewedFirst->LogText()) << what;
        if (!ran || info.fixedClock) continue;
        const PixelRect place = job->Place();
        if (info.kind == PreviewKind::Part || info.shownPixelsOnly) {
            EXPECT_TRUE(SameImage(job->Result(), Part(alone->doc.WorkImage, place))) << what;
            EXPECT_EQ(place.width * place.height, 7 * 5) << what;
        } else {
            EXPECT_TRUE(SameImage(job->Result(), alone->doc.WorkImage)) << what;
        }
    }
    EXPECT_GT(previewed, 50);
}

// A part that reaches the picture's edge, or nearly fills an axis, is still
// exact: the margin wraps round the picture as the effects do.
TEST(EffectPreview, APartAtTheEdgeWrapsAsTheWholePicture) {
    const PixelRect parts[] = {{0, 0, 4, 4}, {13, 9, 4, 4}, {0, 5, 16, 3}, {2, 0, 5, 13}};
    for (const int n : {int(kEffectSharpen), int(kEffectFindEdges), int(kEffectClassicEmboss), int(kEffectGrayScale)}) {
        for (const PixelRect& shown : parts) {
            auto alone = Prepared(n);
            auto job = EffectPreviewJob::Prepare(alone->doc, alone->panel, n, shown);
            ASSERT_NE(job, nullptr);
            ASSERT_TRUE(job->Run(nullptr));
            ASSERT_EQ(Apply(alone->doc, alone->panel), EffectOutcome::Done);
            EXPECT_TRUE(SameImage(job->Result(), Part(alone->doc.WorkImage, job->Place())))
                << n << " at " << shown.x << "," << shown.y;
        }
    }
}

// Effects that ask a question are not previewed; the clock's two are, with
// a fixed clock; a preview asked to stop gives nothing.
TEST(EffectPreview, QuestionsAreNotPreviewedAndAStopGivesNothing) {
    for (const int n : {int(kEffectDesignYourOwn), int(kEffectTint), int(kEffectMapTexture), int(kEffectReSizeFast),
                        int(kEffectReSizeSmooth), int(kEffectCircular), int(kEffectScroll), -1, int(EffectCount())})
        EXPECT_EQ(EffectPreviewInfo(n).kind, PreviewKind::None) << n;
    EXPECT_TRUE(EffectPreviewInfo(kEffectPlasmaCloud).fixedClock);
    EXPECT_TRUE(EffectPreviewInfo(kEffectSuperNova).fixedClock);
    EXPECT_TRUE(EffectPreviewInfo(kEffectMarble).fixedClock);
    EXPECT_FALSE(EffectPreviewInfo(kEffectTwist).fixedClock);
    EXPECT_EQ(EffectPreviewInfo(kEffectTwist).kind, PreviewKind::Whole);
    EXPECT_EQ(EffectPreviewInfo(kEffectNegative).kind, PreviewKind::Part);

    auto d = Prepared(kEffectAstroid);
    auto job = EffectPreviewJob::Prepare(d->doc, d->panel, kEffectAstroid, {0, 0, 17, 13});
    ASSERT_NE(job, nullptr);
    EXPECT_FALSE(job->Run([] { return false; }));
    EXPECT_TRUE(SameImage(d->doc.WorkImage, Gradient(17, 13)));
}
