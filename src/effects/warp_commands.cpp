#include "effects/warp_commands.h"

#include "document/working_document.h"
#include "effects/warp.h"

bool SineWaveUDRoutine(WorkingDocument& doc, std::int32_t height, float peaks, float wavelength) {
    const float value = doc.UsePeaks ? peaks : wavelength;
    if (Refused(doc,
                SineWaveError("SineWave Up/Down", height, value, doc.UsePeaks, doc.WrapAround, doc.WorkImage.Height())))
        return false;
    doc.BeginChange();
    SineWaveUD(doc.WorkImage, height, value, doc.UsePeaks, doc.WrapAround);
    doc.EndChange();
    return true;
}

bool SineWaveLRRoutine(WorkingDocument& doc, std::int32_t height, float peaks, float wavelength) {
    const float value = doc.UsePeaks ? peaks : wavelength;
    if (Refused(doc, SineWaveError("SineWave Left/Right", height, value, doc.UsePeaks, doc.WrapAround,
                                   doc.WorkImage.Width())))
        return false;
    doc.BeginChange();
    SineWaveLR(doc.WorkImage, height, value, doc.UsePeaks, doc.WrapAround);
    doc.EndChange();
    return true;
}

bool SineWaveBothRoutine(WorkingDocument& doc, std::int32_t heightUD, std::int32_t heightLR, float peaksUD,
                         float peaksLR) {
    if (Refused(doc, PeaksError("SineWave Both", "Peaks U/D", peaksUD)) ||
        Refused(doc, PeaksError("SineWave Both", "Peaks L/R", peaksLR)))
        return false;
    doc.BeginChange();
    SineWaveBoth(doc.WorkImage, heightUD, heightLR, peaksUD, peaksLR);
    doc.EndChange();
    return true;
}

bool WavesRoutine(WorkingDocument& doc, std::int32_t amplitude, std::int32_t waveLength, double phase,
                  bool reflective) {
    if (Refused(doc, WavesError(waveLength))) return false;
    doc.BeginChange();
    Waves(doc.WorkImage, amplitude, waveLength, phase, reflective);
    doc.EndChange();
    return true;
}

bool WhirlPinchRoutine(WorkingDocument& doc, std::int32_t angle, float pinch, float radius) {
    doc.BeginChange();
    WhirlPinch(doc.WorkImage, angle, pinch, radius);
    doc.EndChange();
    return true;
}

bool TwistRoutine(WorkingDocument& doc, std::int32_t looseness) {
    if (Refused(doc, TwistError(looseness))) return false;
    doc.BeginChange();
    CopySurface(doc.WorkImage, doc.PreviewImage);
    Twist(doc.WorkImage, doc.PreviewImage, looseness);
    doc.EndChange();
    return true;
}

bool FishEyeRoutine(WorkingDocument& doc, float magnification) {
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

bool AstroidRoutine(WorkingDocument& doc, std::int32_t thickness) {
    if (Refused(doc, AstroidError(thickness))) return false;
    doc.BeginChange();
    Astroid(doc.WorkImage, thickness);
    doc.EndChange();
    return true;
}

bool RippleToothRoutine(WorkingDocument& doc, std::int32_t amount) {
    doc.BeginChange();
    RippleTooth(doc.WorkImage, amount);
    doc.EndChange();
    return true;
}
