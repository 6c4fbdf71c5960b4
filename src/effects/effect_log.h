#pragma once
// The log line of every effect: the effect's log name and the suffix that
// records its settings.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/colour.h"

class WorkingDocument;

std::string BoolText(bool b);

// The gradient designer's texts that the Draw Gradient line records.
struct GradientLogTexts {
    std::string width = "256";
    std::string height = "256";
    std::string style = "vertical centre";
    TColor beginColour = 0x800000;
    TColor endColour = 0xFFFF00;
    std::string angle = "0";
};

// State other parts of the program own.  An empty hook gives the state those
// parts start with: no texture chosen yet, the designer's
// initial settings.
struct EffectLogHooks {
    // "Use File " + name, "Use Buffer" or "Use Current Texture".
    std::function<std::string(const WorkingDocument&)> textureSource;
    std::function<GradientLogTexts(const WorkingDocument&)> gradientTexts;
};
// The program-wide hooks (one document per program), connected to the
// texture dialog's source and the gradient designer from the start.
EffectLogHooks& LogHooks();

// The line effect n logs under `name`; nullopt for Scroll (45), which logs
// nothing, and for numbers outside the catalogue.
std::optional<std::string> EffectLogLine(const WorkingDocument& doc, int n, std::string_view name);
// Writes the line of CurrentEffect under EffectLogName when logging is on.
void WriteEffectLogLine(WorkingDocument& doc);
