#pragma once
// The blur effects as whole commands on the working document: they take
// their values as parameters (the dispatch reads them from the store, in the
// order their rows name them), refuse unusable values with a
// message before anything changes, and run the apply cycle.  True when the
// effect ran (StretchBlur with no shift counts as run: it changes nothing,
// takes no snapshot, and its line is still logged); false when a value was
// refused (then no undo snapshot was taken).  The dispatch writes the log
// line.

#include <cstdint>

class WorkingDocument;

bool GaussianBlurRoutine(WorkingDocument& doc, std::int32_t radius);
bool SplitBlurRoutine(WorkingDocument& doc, std::int32_t amount);
bool SplitGaussRoutine(WorkingDocument& doc, std::int32_t amount);
bool StretchBlurBufferRoutine(WorkingDocument& doc, std::int32_t leftRight, std::int32_t upDown,
                              std::int32_t repetitions);
bool StretchBlurSelfRoutine(WorkingDocument& doc, std::int32_t leftRight, std::int32_t upDown,
                            std::int32_t repetitions);
bool WaterBufferRoutine(WorkingDocument& doc, std::int32_t leftRight, std::int32_t upDown);
bool WaterSelfRoutine(WorkingDocument& doc, std::int32_t leftRight, std::int32_t upDown);
