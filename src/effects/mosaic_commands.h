#pragma once
// The mosaic and pattern effects as whole commands on the working document:
// they take their values as parameters (from the store, through the
// dispatch), refuse unusable values
// with a message before anything changes, and run the apply cycle.  True
// when the effect ran, also for the sizes the mosaics and Concentric Rects
// pass over without a change (they are still logged); false when a value
// was refused or the second picture is missing (then no undo snapshot was
// taken).  The dispatch writes the log line.

#include <cstdint>

class WorkingDocument;
class GradientDesigner;

bool ConcentricRectsRoutine(WorkingDocument& doc, std::int32_t sizeDifference);
bool MosaicRoutine(WorkingDocument& doc, std::int32_t cell);
bool CircleMosaicRoutine(WorkingDocument& doc, std::int32_t circle);
bool SprayRoutine(WorkingDocument& doc, std::int32_t scatter);
bool CycloidMosaicRoutine(WorkingDocument& doc, std::int32_t cell);
// Both read the current gradient of the designer.
bool GradientBarsRoutine(WorkingDocument& doc, const GradientDesigner& designer, std::int32_t bars);
bool MergeGradientRoutine(WorkingDocument& doc, GradientDesigner& designer, std::int32_t percent);
bool MergeBufferRoutine(WorkingDocument& doc, std::int32_t percent);
