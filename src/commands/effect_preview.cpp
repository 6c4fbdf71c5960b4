#include "commands/effect_preview.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "commands/dispatch.h"
#include "commands/session.h"
#include "core/pixel_math.h"
#include "core/row_progress.h"
#include "effects/effect_numbers.h"

namespace {

// The effects that ask a question before they change anything: the custom
// filter's dialog, Circular's confirmation on a picture that is not
// 256 x 256, the texture dialog, Tint's colour dialog, the size dialog of the
// resizes.  Scroll has no routine (its scroll bars move the picture).
bool AsksOrHasNoRoutine(int n) {
    switch (n) {
        case kEffectDesignYourOwn:
        case kEffectCircular:
        case kEffectMapTexture:
        case kEffectTint:
        case kEffectReSizeFast:
        case kEffectReSizeSmooth:
        case kEffectScroll: return true;
        default: return false;
    }
}

// Every output pixel reads its own pixel and its eight neighbours at most,
// and no random draw: the part shown, with a margin, gives the very pixels
// the whole picture gives there.
bool ReadsOnlyNeighbours(int n) {
    if (n >= 0 && n <= 12) return n != kEffectDesignYourOwn;  // the 3 x 3 filters
    switch (n) {
        case kEffectColorRotate:
        case kEffectNegative:
        case kEffectBrighten:
        case kEffectLighten:
        case kEffectGrayScale:
        case kEffectEraseToBlack:
        case kEffectExchangeColor: return true;
        default: return false;
    }
}

// Every output pixel samples an unchanged copy of the picture (or the
// picture before the loop that writes a copy), in loops over the picture's
// rows or the warps' tiles.
bool SamplesAnUnchangedCopy(int n) {
    switch (n) {
        case kEffectSineWaveUD:
        case kEffectSineWaveLR:
        case kEffectSineWaveBoth:
        case kEffectTwist:
        case kEffectFishEye:
        case kEffectRippleTooth:
        case kEffectWaves:
        case kEffectWhirlPinch: return true;
        default: return false;
    }
}

constexpr int kMargin = 2;

// A host that answers nothing and shows nothing: a preview never asks, and
// a refused value simply gives no preview.
class PreviewHost : public Host {
public:
    void Inform(std::string_view) override {}
    void ShowError(std::string_view) override {}
    bool Confirm(std::string_view) override { return false; }
    bool Progress(std::string_view, int) override { return !keepGoing || keepGoing(); }
    bool ProgressFromAnyThread() const override { return true; }
    std::function<bool()> keepGoing;
};

// Rows y0 .. y0 + h - 1 and columns x0 .. x0 + w - 1 of `from`, both taken
// round the picture's edges, into `to` (w x h).
void CopyWrapped(const TFastDIB& from, int x0, int y0, int w, int h, TFastDIB& to) {
    to.Allocate(w, h);
    const int W = from.Width(), H = from.Height();
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* src = from.Row(static_cast<int>(Wrap64(y0 + y, H)));
        std::uint8_t* dst = to.Row(y);
        int x = 0;
        while (x < w) {
            const int sx = static_cast<int>(Wrap64(x0 + x, W));
            const int run = std::min(w - x, W - sx);
            std::memcpy(dst + 3 * x, src + 3 * sx, static_cast<std::size_t>(3 * run));
            x += run;
        }
    }
}

}  // namespace

PreviewInfo EffectPreviewInfo(int n) {
    if (n < 0 || n >= EffectCount() || AsksOrHasNoRoutine(n) || !EffectAvailable(n)) return {};
    PreviewInfo info;
    info.kind = ReadsOnlyNeighbours(n) ? PreviewKind::Part : PreviewKind::Whole;
    info.shownPixelsOnly = SamplesAnUnchangedCopy(n);
    // Marble builds its fields with the plasma generator.
    info.fixedClock = n == kEffectPlasmaCloud || n == kEffectMarble || n == kEffectSuperNova;
    return info;
}

struct EffectPreviewJob::Copy {
    PreviewHost host;
    Session doc{host};
    PanelModel panel{doc};
};

EffectPreviewJob::EffectPreviewJob() = default;
EffectPreviewJob::~EffectPreviewJob() = default;

std::unique_ptr<EffectPreviewJob> EffectPreviewJob::Prepare(const Session& doc, const PanelModel& panel, int n,
                                                            PixelRect shown) {
    const PreviewInfo info = EffectPreviewInfo(n);
    if (info.kind == PreviewKind::None || doc.WorkImage.Empty()) return nullptr;
    std::unique_ptr<EffectPreviewJob> job(new EffectPreviewJob);
    job->effect_ = n;
    job->info_ = info;
    job->copy_ = std::make_unique<Copy>();
    Session& c = job->copy_->doc;
    const int W = doc.WorkImage.Width(), H = doc.WorkImage.Height();
    shown.x = std::clamp(shown.x, 0, W - 1);
    shown.y = std::clamp(shown.y, 0, H - 1);
    shown.width = std::clamp(shown.width, 1, W - shown.x);
    shown.height = std::clamp(shown.height, 1, H - shown.y);
    const bool marginFits = shown.x >= kMargin && shown.x + shown.width + kMargin <= W && shown.y >= kMargin &&
                            shown.y + shown.height + kMargin <= H;
    if (info.kind == PreviewKind::Part && marginFits) {
        // The part with its margin, taken as it stands.
        job->marginX_ = job->marginY_ = kMargin;
        job->place_ = shown;
        const int x0 = shown.x - kMargin, y0 = shown.y - kMargin;
        const int w = shown.width + 2 * kMargin, h = shown.height + 2 * kMargin;
        CopyWrapped(doc.WorkImage, x0, y0, w, h, c.WorkImage);
        // Some effects read the scratch picture as it stands.
        if (doc.PreviewImage.Width() == W && doc.PreviewImage.Height() == H)
            CopyWrapped(doc.PreviewImage, x0, y0, w, h, c.PreviewImage);
        else c.PreviewImage = doc.PreviewImage;
    } else {
        c.WorkImage = doc.WorkImage;
        c.PreviewImage = doc.PreviewImage;
        job->place_ = {0, 0, W, H};
        if (info.kind == PreviewKind::Part) {
            // A part at the picture's edge: the whole picture, whose row loops
            // make only the part's rows and a margin's (the effects treat
            // their edges each in their own way, and some run two passes).
            job->windowed_ = true;
            job->place_ = shown;
            job->window_ = {0, std::max(0, shown.y - kMargin), W,
                            std::min(H, shown.y + shown.height + kMargin) - std::max(0, shown.y - kMargin)};
        } else if (info.shownPixelsOnly) {
            job->windowed_ = true;
            job->place_ = shown;
            job->window_ = shown;
        }
    }
    c.BufferImage = doc.BufferImage;
    c.BufferFilled = doc.BufferFilled;
    c.Params = doc.Params;
    c.CurrentEffect = n;
    c.EffectLogName = doc.EffectLogName;
    c.PenColor = doc.PenColor;
    c.BrushColor = doc.BrushColor;
    c.PenMode = doc.PenMode;
    c.WrapTools = doc.WrapTools;
    c.UsePeaks = doc.UsePeaks;
    c.WrapAround = doc.WrapAround;
    c.CustomFilter = doc.CustomFilter;
    c.TintColour = doc.TintColour;
    c.Texture = doc.Texture;
    c.Gradient = doc.Gradient;
    c.Random.SetSeed(doc.Random.Seed());
    if (info.fixedClock) c.Random.SetClock([] { return 0u; });
    PanelModel& p = job->copy_->panel;
    p.SetDecimalSeparator(panel.DecimalSeparator());
    p.lblEffect = panel.lblEffect;
    p.eAmtMain = panel.eAmtMain;
    p.eAmtSecond = panel.eAmtSecond;
    p.ePeaks2 = panel.ePeaks2;
    p.eHeight2 = panel.eHeight2;
    p.eYPos = panel.eYPos;
    p.ckbxPeaksVisible = panel.ckbxPeaksVisible;
    p.ckbxWrapVisible = panel.ckbxWrapVisible;
    p.cbBump = panel.cbBump;
    p.sbLR = panel.sbLR;
    p.sbUD = panel.sbUD;
    return job;
}

bool EffectPreviewJob::Run(const std::function<bool()>& keepGoing) {
    if (!copy_ || (keepGoing && !keepGoing())) return false;
    copy_->host.keepGoing = keepGoing;
    Session& c = copy_->doc;
    {
        std::optional<RowWindow> window;
        if (windowed_)
            window.emplace(c.WorkImage.Height(), window_.y, window_.y + window_.height - 1, window_.x,
                           window_.x + window_.width - 1);
        if (Apply(c, copy_->panel) != EffectOutcome::Done) return false;
    }
    if (keepGoing && !keepGoing()) return false;
    if (windowed_) {
        if (c.WorkImage.Width() < place_.x + place_.width || c.WorkImage.Height() < place_.y + place_.height)
            return false;
        CopyWrapped(c.WorkImage, place_.x, place_.y, place_.width, place_.height, result_);
        return true;
    }
    if (info_.kind == PreviewKind::Whole) {
        result_ = std::move(c.WorkImage);
        place_ = {0, 0, result_.Width(), result_.Height()};
        return true;
    }
    if (c.WorkImage.Width() != place_.width + 2 * marginX_ || c.WorkImage.Height() != place_.height + 2 * marginY_)
        return false;
    CopyWrapped(c.WorkImage, marginX_, marginY_, place_.width, place_.height, result_);
    return true;
}
