#pragma once
// The drawing tools' log lines (the select tool, the shapes, the line, the
// fill, the eyedropper, the text stamp): each line's template beside the
// routine that runs it again through the tools.  The templates stand in the
// tools' own headers, so writing and reading share one text.  Every other
// command's line is its row's (`CommandRow::log` with its routine, the
// effects' lines in their rows); log_replay.cpp reads the log with all of
// them.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "commands/log_replay.h"

class DrawingTools;
class GradientDesigner;
class Session;
class TextTool;

// What a line's routine works with.
struct ReplayContext {
    Session& doc;
    ReplayHost& host;
    DrawingTools& tools;
    TextTool& textTool;
    const ReplayOptions& options;
    bool changed = false;  // a line has changed the picture
};

using ReplayTexts = std::vector<std::string>;

struct ReplayForm {
    std::string_view name;
    std::string_view pattern;
    LineKind kind;
    std::string_view reason;  // for the unreplayable forms
    bool (*run)(ReplayContext&, const ReplayTexts&);
    bool changesPicture;
};
std::span<const ReplayForm> ReplayForms();

// A slot's colour text as a colour (0 when it is none).
TColor ReplayColour(const std::string& text);
// Shows `message` as the step's failure; false.
bool ReplayFail(ReplayContext& c, const std::string& message);
// Sets the designer as a line records it: each field as typed (and the
// size too when `sizes`).  False, with the message shown, when a field is
// refused.
bool SetDesigner(GradientDesigner& designer, const GradientLogTexts& g, bool sizes, Host& host);
