#pragma once
// The mosaic and pattern effects as whole commands on the working document:
// they read their values from the parameter store, refuse unusable values
// with a message before anything changes, and run the apply cycle.  True
// when the effect ran, also for the sizes the mosaics and Concentric Rects
// pass over without a change (they are still logged); false when a value
// was refused or the second picture is missing (then no undo snapshot was
// taken).  The dispatch writes the log line.

class WorkingDocument;
class GradientDesigner;

bool ConcentricRectsRoutine(WorkingDocument& doc);
bool MosaicRoutine(WorkingDocument& doc);
bool CircleMosaicRoutine(WorkingDocument& doc);
bool SprayRoutine(WorkingDocument& doc);
bool CycloidMosaicRoutine(WorkingDocument& doc);
// Both read the current gradient of the designer.
bool GradientBarsRoutine(WorkingDocument& doc, const GradientDesigner& gradient);
bool MergeGradientRoutine(WorkingDocument& doc, GradientDesigner& gradient);
bool MergeBufferRoutine(WorkingDocument& doc);
