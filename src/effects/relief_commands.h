#pragma once
// The relief and light effects as whole commands on the working document:
// they read their values from the parameter store and the pen and brush
// colours, refuse unusable values with a message before anything changes,
// and run the apply cycle.  True when the effect ran; false when a value was
// refused (then no undo snapshot was taken).  The dispatch writes the log
// line.

class WorkingDocument;

bool ButtonizeRoutine(WorkingDocument& doc);
bool SuperNovaRoutine(WorkingDocument& doc);
bool HeightMapRoutine(WorkingDocument& doc);
bool TraceRoutine(WorkingDocument& doc);
