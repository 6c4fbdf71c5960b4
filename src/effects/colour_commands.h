#pragma once
// The colour effects as whole commands on the document: each takes its
// stored values as parameters and reads the pen, brush and generator, runs
// its own apply cycle around the pixel work and returns true when it ran;
// false means the user cancelled and nothing changed (no undo snapshot).
// The caller sets the current effect and writes the log line.

#include <cstdint>

#include <string>

#include "document/working_document.h"

bool BrightenRoutine(WorkingDocument& doc);
bool LightenRoutine(WorkingDocument& doc);
// Snapshot without the busy cursor.
bool NegativeRoutine(WorkingDocument& doc);
bool GrayScaleRoutine(WorkingDocument& doc);
// Asks for the colour, starting from `tint` (the last one chosen), which
// takes the choice; Cancel changes nothing.
bool TintRoutine(WorkingDocument& doc, TColor& tint);
// Bits from EffectVals[30].
bool ColorRotateRoutine(WorkingDocument& doc, std::int32_t bits);
// Pen colour to brush colour, tolerance the low 16 bits of EffectVals[37].
bool ExchangeColorRoutine(WorkingDocument& doc, std::int32_t tolerance);
// Snapshot without the busy cursor.
bool ErasetoBlackRoutine(WorkingDocument& doc);
// Amount the low 8 bits of EffectVals[25]; draws from doc.Random.
bool ColorNoiseRoutine(WorkingDocument& doc, std::int32_t noisiness);

// ", Color " + the colour text of the tint colour last chosen.
std::string TintLogSuffix(TColor tint);
