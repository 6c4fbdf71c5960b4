#pragma once
// The relief and light effects as whole commands on the working document:
// they take their values as parameters (from the store, through the
// dispatch) and read the pen and brush colours, refuse unusable values with a message before anything changes,
// and run the apply cycle.  True when the effect ran; false when a value was
// refused (then no undo snapshot was taken).  The dispatch writes the log
// line.

#include <cstdint>

class WorkingDocument;

bool ButtonizeRoutine(WorkingDocument& doc, std::int32_t edge);
bool SuperNovaRoutine(WorkingDocument& doc, std::int32_t radius, std::int32_t spokes, std::int32_t hue, std::int32_t x,
                      std::int32_t y);
bool HeightMapRoutine(WorkingDocument& doc, std::int32_t azimuth, std::int32_t elevation, std::int32_t depth,
                      bool bumpMap);
bool TraceRoutine(WorkingDocument& doc, std::int32_t intensity, bool usePen);
