#pragma once
// The wave and warp effects as whole commands on the working document: they
// read their values from the parameter store (and the sine waves the "Use
// Peaks" and wrap check boxes), refuse unusable values with a message before
// anything changes, and run the apply cycle.  True when the effect ran;
// false when it was refused or cancelled (then no undo snapshot was taken).
// The dispatch writes the log line.

class WorkingDocument;

bool SineWaveUDRoutine(WorkingDocument& doc);
bool SineWaveLRRoutine(WorkingDocument& doc);
bool SineWaveBothRoutine(WorkingDocument& doc);
bool WavesRoutine(WorkingDocument& doc);
bool WhirlPinchRoutine(WorkingDocument& doc);
bool TwistRoutine(WorkingDocument& doc);
bool FishEyeRoutine(WorkingDocument& doc);
bool CircularRoutine(WorkingDocument& doc);
bool AstroidRoutine(WorkingDocument& doc);
bool RippleToothRoutine(WorkingDocument& doc);
