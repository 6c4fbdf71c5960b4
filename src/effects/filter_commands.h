#pragma once
// The commands around the 3 x 3 filters: each runs the whole apply cycle
// with the values it is given and returns false when nothing was changed
// (the user cancelled, or a value was refused).

#include <cstdint>

class WorkingDocument;
class FilterModel;
struct Kernel3x3;

// Fixed-kernel filters 0-5 and 7-12: the effect's kernel over the picture.
bool FixedFilterCommand(WorkingDocument& doc, const Kernel3x3& kernel);
// Effect 6, amount EffectVals[6], PreviewImage as the scratch copy.
bool ClassicEmbossCommand(WorkingDocument& doc, std::int32_t lightness);
// Effect 14: the custom filter dialog (`filter`, kept between showings), then the filter and the dialog's own
// log line.  A field that is not an integer or a zero divisor is refused
// with a message and changes nothing.
bool DesignYourOwnCommand(WorkingDocument& doc, FilterModel& filter);
