#pragma once
// The geometry effects as whole commands on the working document.  True
// when the picture changed; false when the size dialog was cancelled or a
// value was refused (then nothing changed and no undo snapshot was taken).
//
// ReSize Fast and ReSize Smooth show the size dialog (`sizer`, kept
// between showings) and write their own log line; the others leave the log line to
// the dispatch.  Mirror L/R, Mirror U/D, Rotate Angle and ReSize Fast take
// their snapshot without the busy cursor.

#include <cstdint>

class WorkingDocument;
class SizerModel;

bool ReSizeFastRoutine(WorkingDocument& doc, SizerModel& sizer);
bool ReSizeSmoothRoutine(WorkingDocument& doc, SizerModel& sizer);
bool Rotate90Routine(WorkingDocument& doc);
bool MirrorLRRoutine(WorkingDocument& doc);
bool MirrorUDRoutine(WorkingDocument& doc);
// The angle is EffectVals[43].
bool RotateAngleRoutine(WorkingDocument& doc, std::int32_t angle);
