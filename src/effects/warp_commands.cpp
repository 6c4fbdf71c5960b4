/*
 * Runs the wave and warp distortions on the document's working picture. Settings come from
 * doc.Params, and where a check or question applies it is settled before BeginChange, so an early
 * return can't leave a change open. The pixel work then runs between BeginChange and EndChange.
 * Twist, FishEye and Circular also need an unchanged source, for which PreviewImage is overwritten
 * with a copy of WorkImage.
 */
#include "effects/warp_commands.h"

#include "document/working_document.h"
#include "effects/warp.h"
#include "effects/effect_numbers.h"

bool SineWaveUDRoutine(WorkingDocument& doc) {
    const EffectStore& p = doc.Params;
    const std::int32_t height = p.EffectVals[kEffectSineWaveUD];
    // The two settings have different units: 3 peaks on a 256-wide picture give b = 256 / pi / 3,
    // about 27.2, while a wave value of 3 is b itself.
    const float value = doc.UsePeaks ? p.UDPeakVal : p.UDWavVal;
    if (Refused(doc,
                SineWaveError("SineWave Up/Down", height, value, doc.UsePeaks, doc.WrapAround, doc.WorkImage.Height())))
        return false;
    doc.BeginChange();
    SineWaveUD(doc.WorkImage, height, value, doc.UsePeaks, doc.WrapAround);
    doc.EndChange();
    return true;
}

bool SineWaveLRRoutine(WorkingDocument& doc) {
    const EffectStore& p = doc.Params;
    const std::int32_t height = p.EffectVals[kEffectSineWaveLR];
    const float value = doc.UsePeaks ? p.LRPeakVal : p.LRWavVal;
    // Rows move sideways here, so the limit is the width, where the Up/Down routine passes the
    // height.
    if (Refused(doc, SineWaveError("SineWave Left/Right", height, value, doc.UsePeaks, doc.WrapAround,
                                   doc.WorkImage.Width())))
        return false;
    doc.BeginChange();
    SineWaveLR(doc.WorkImage, height, value, doc.UsePeaks, doc.WrapAround);
    doc.EndChange();
    return true;
}

bool SineWaveBothRoutine(WorkingDocument& doc) {
    const EffectStore& p = doc.Params;
    // UsePeaks and WrapAround play no part here. The || stops at the first refusal, so if both
    // values are bad only the U/D one is reported.
    if (Refused(doc, PeaksError("SineWave Both", "Peaks U/D", p.UDPeakVal)) ||
        Refused(doc, PeaksError("SineWave Both", "Peaks L/R", p.LRPeakVal)))
        return false;
    doc.BeginChange();
    SineWaveBoth(doc.WorkImage, p.EffectVals[kEffectSineWaveUD], p.EffectVals[kEffectSineWaveLR], p.UDPeakVal,
                 p.LRPeakVal);
    doc.EndChange();
    return true;
}

bool WavesRoutine(WorkingDocument& doc) {
    const EffectStore& p = doc.Params;
    if (Refused(doc, WavesError(p.WvLenVal))) return false;
    doc.BeginChange();
    Waves(doc.WorkImage, p.EffectVals[kEffectWaves], p.WvLenVal, p.WvPhsVal, p.WvRflVal);
    doc.EndChange();
    return true;
}

bool WhirlPinchRoutine(WorkingDocument& doc) {
    const EffectStore& p = doc.Params;
    // No refusal step, because WhirlPinch limits pinch and radius itself; a radius of 0 still runs
    // the whole cycle and returns true.
    doc.BeginChange();
    WhirlPinch(doc.WorkImage, p.EffectVals[kEffectWhirlPinch], p.WhPchVal, p.WhRadVal);
    doc.EndChange();
    return true;
}

bool TwistRoutine(WorkingDocument& doc) {
    const std::int32_t looseness = doc.Params.EffectVals[kEffectTwist];
    if (Refused(doc, TwistError(looseness))) return false;
    doc.BeginChange();
    // The copy must come before Twist, which would otherwise sample pixels it had already moved.
    CopySurface(doc.WorkImage, doc.PreviewImage);
    Twist(doc.WorkImage, doc.PreviewImage, looseness);
    doc.EndChange();
    return true;
}

bool FishEyeRoutine(WorkingDocument& doc) {
    const float magnification = doc.Params.FishVal;
    if (Refused(doc, FishEyeError(magnification))) return false;
    doc.BeginChange();
    CopySurface(doc.WorkImage, doc.PreviewImage);
    FishEye(doc.WorkImage, doc.PreviewImage, magnification);
    doc.EndChange();
    return true;
}

bool CircularRoutine(WorkingDocument& doc) {
    // The question appears if either side differs from 256: 256 x 128 asks, 256 x 256 goes
    // straight on.
    if ((doc.WorkImage.Width() != 256 || doc.WorkImage.Height() != 256) &&
        !doc.host().ConfirmOkCancel("Circular only works correctly with a 256 x 256 image. OK?"))
        return false;
    doc.BeginChange();
    CopySurface(doc.WorkImage, doc.PreviewImage);
    Circular(doc.WorkImage, doc.PreviewImage);
    doc.EndChange();
    return true;
}

bool AstroidRoutine(WorkingDocument& doc) {
    const std::int32_t thickness = doc.Params.EffectVals[kEffectAstroid];
    if (Refused(doc, AstroidError(thickness))) return false;
    doc.BeginChange();
    Astroid(doc.WorkImage, thickness);
    doc.EndChange();
    return true;
}

bool RippleToothRoutine(WorkingDocument& doc) {
    doc.BeginChange();
    RippleTooth(doc.WorkImage, doc.Params.EffectVals[kEffectRippleTooth]);
    doc.EndChange();
    return true;
}
