#pragma once
// The log line of every effect: the effect's log name and the suffix that
// records its settings.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/colour.h"
#include "gradients/gradient_designer.h"

class WorkingDocument;
class Session;

std::string BoolText(bool b);

// The line effect n logs under `name`; nullopt for Scroll, which logs
// nothing, and for numbers outside the catalogue.
std::optional<std::string> EffectLogLine(const Session& session, int n, std::string_view name);
// The template of what effect n logs after its name ("" for the name alone):
// literal text with slots such as "{E6}" (EffectVals[6]) or "{F:UDPeakVal}".
// The same template writes the line and reads it back.
std::string_view EffectLogSuffixTemplate(int n);

// What a slot of an effect's template stands for: EffectVals[ev], the named
// value `key`, or (`state`) the document's or a dialog's state; nullopt for a
// slot no effect's line can hold.
struct EffectLogSlotRef {
    int ev = -1;
    std::string_view key;
    bool state = false;
};
std::optional<EffectLogSlotRef> EffectLogSlotOf(std::string_view slot);

// A log line read back as an effect's: its number, the name it was logged
// under and the texts of its template's slots.
struct EffectLogMatch {
    int n = -1;
    std::string name;
    std::vector<std::string> texts;
};
// The effect whose line `line` is (the longest name that fits when several
// do), or nullopt.  Changes nothing.
std::optional<EffectLogMatch> MatchEffectLogLine(std::string_view line);

// Where a line's values go: the document's store and state, and the answers
// of the dialogs the effect shows (the colour, the texture source, the
// gradient designer's settings).
struct EffectLogTarget {
    explicit EffectLogTarget(WorkingDocument& d) : doc(d) {}
    WorkingDocument& doc;
    std::optional<TColor> colourAnswer;
    std::optional<std::string> textureSource;
    std::optional<GradientLogTexts> gradient;
    GradientLogTexts& Gradient() { return gradient ? *gradient : gradient.emplace(); }
};
// Stores a matched line's values, and makes its effect the current one
// under the name it was logged with.
void ApplyEffectLogMatch(const EffectLogMatch& match, EffectLogTarget& target);

// The refusal of the first value a matched line holds outside its range
// (the message Apply shows for it), or nullopt.
std::optional<std::string> EffectLogMatchRefusal(const EffectLogMatch& match);

// Writes the line of CurrentEffect under EffectLogName when logging is on.
void WriteEffectLogLine(Session& session);
