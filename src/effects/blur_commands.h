#pragma once
// The blur effects as whole commands on the working document: they read
// their values from the parameter store, refuse unusable values with a
// message before anything changes, and run the apply cycle.  True when the
// effect ran (StretchBlur with no shift counts as run: it changes nothing,
// takes no snapshot, and its line is still logged); false when a value was
// refused (then no undo snapshot was taken).  The dispatch writes the log
// line.

class WorkingDocument;

bool GaussianBlurRoutine(WorkingDocument& doc);
bool SplitBlurRoutine(WorkingDocument& doc);
bool SplitGaussRoutine(WorkingDocument& doc);
bool StretchBlurBufferRoutine(WorkingDocument& doc);
bool StretchBlurSelfRoutine(WorkingDocument& doc);
bool WaterBufferRoutine(WorkingDocument& doc);
bool WaterSelfRoutine(WorkingDocument& doc);
