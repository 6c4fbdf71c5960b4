#pragma once
// The wave and warp effects as whole commands on the working document: they
// take their values as parameters (from the store, through the dispatch;
// the sine waves also read the "Use Peaks" and wrap check boxes), refuse unusable values with a message before
// anything changes, and run the apply cycle.  True when the effect ran;
// false when it was refused or cancelled (then no undo snapshot was taken).
// The dispatch writes the log line.

#include <cstdint>

class WorkingDocument;

bool SineWaveUDRoutine(WorkingDocument& doc, std::int32_t height, float peaks, float wavelength);
bool SineWaveLRRoutine(WorkingDocument& doc, std::int32_t height, float peaks, float wavelength);
bool SineWaveBothRoutine(WorkingDocument& doc, std::int32_t heightUD, std::int32_t heightLR, float peaksUD,
                         float peaksLR);
bool WavesRoutine(WorkingDocument& doc, std::int32_t amplitude, std::int32_t waveLength, double phase, bool reflective);
bool WhirlPinchRoutine(WorkingDocument& doc, std::int32_t angle, float pinch, float radius);
bool TwistRoutine(WorkingDocument& doc, std::int32_t looseness);
bool FishEyeRoutine(WorkingDocument& doc, float magnification);
bool CircularRoutine(WorkingDocument& doc);
bool AstroidRoutine(WorkingDocument& doc, std::int32_t thickness);
bool RippleToothRoutine(WorkingDocument& doc, std::int32_t amount);
