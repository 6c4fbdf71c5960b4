#pragma once
// The live preview of an effect: the chosen effect with the panel's values,
// run as Apply runs it but on a copy, never on the document.  The document,
// its undo ring, its log and its random generator are untouched, so Apply
// afterwards gives the very bytes it gives without a preview.
//
// An effect whose every output pixel reads only its own pixel and its
// neighbours (the 3 x 3 filters, the colour effects) is previewed on the part
// of the picture the display shows, with a margin round it so the part's
// edge pixels are exact (at the picture's edge: on the whole picture, whose
// row loops make only the part's rows); the warps on the whole picture with
// only the shown pixels made; any other effect on the whole picture.
// Effects that ask a question (a dialog, a confirmation) are not previewed;
// the ones that reseed the generator from the clock (the plasma, Marble
// and SuperNova) are previewed with a fixed clock, which the window says.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "commands/panel_model.h"
#include "core/fast_dib.h"

class Session;

enum class PreviewKind {
    None,   // not previewable: it asks a question, or has no routine
    Part,   // the shown part, with a margin
    Whole,  // the whole picture
};

struct PreviewInfo {
    PreviewKind kind = PreviewKind::None;
    bool fixedClock = false;  // reseeds from the clock: previewed with a fixed one
    // A Whole effect whose every output pixel reads an unchanged copy of the
    // picture (the warps): only the shown part's pixels are made
    // (RowWindow), from the whole picture.
    bool shownPixelsOnly = false;
};
PreviewInfo EffectPreviewInfo(int n);

// A rectangle of picture pixels.
struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
};

// One preview, prepared on the document's thread and run on any thread.
class EffectPreviewJob {
public:
    ~EffectPreviewJob();
    EffectPreviewJob(const EffectPreviewJob&) = delete;
    EffectPreviewJob& operator=(const EffectPreviewJob&) = delete;

    // Copies what effect `n` needs from `doc` and `panel` (the fields as
    // typed, the check boxes, the stored values, the pen and brush, the
    // buffer, the families' state, the generator's seed).  `shown` is the part
    // of the picture the display shows (clipped to the picture).  Nothing
    // when the effect cannot be previewed.
    static std::unique_ptr<EffectPreviewJob> Prepare(const Session& doc, const PanelModel& panel, int n,
                                                     PixelRect shown);

    // Runs the effect on the copy.  `keepGoing` is asked now and then (by the
    // effects that can be stopped) and from any thread; false stops it.  True
    // when the effect ran to its end and the result is ready.
    bool Run(const std::function<bool()>& keepGoing);

    int Effect() const { return effect_; }
    bool FixedClock() const { return info_.fixedClock; }
    // Where Result() goes in the picture: the shown part for a Part effect
    // or one that makes only the shown pixels, else the whole picture (whose
    // size the effect may have changed).
    PixelRect Place() const { return place_; }
    const TFastDIB& Result() const { return result_; }
    // The result is the whole picture (which the effect may have resized).
    bool Whole() const { return info_.kind == PreviewKind::Whole && !windowed_; }

private:
    EffectPreviewJob();
    struct Copy;
    std::unique_ptr<Copy> copy_;
    int effect_ = -1;
    PreviewInfo info_;
    PixelRect place_;
    int marginX_ = 0, marginY_ = 0;
    // Made on the whole picture with only `window_`'s pixels made (RowWindow).
    bool windowed_ = false;
    PixelRect window_;
    TFastDIB result_;
};
