#pragma once
// The drawing tools' log lines (the select tool, the shapes, the line, the
// fill, the eyedropper, the text stamp): each line's template beside the
// routine that runs it again through the tools.  The templates stand in the
// tools' own headers, so writing and reading share one text.  Every other
// command's line is its row's (`CommandRow::log` with its routine, the
// effects' lines in their rows); log_replay.cpp reads the log with all of
// them.

#include <span>
#include <string_view>

#include "commands/replay_context.h"

struct ReplayForm {
    std::string_view name;
    std::string_view pattern;
    LineKind kind;
    std::string_view reason;  // for the unreplayable forms
    bool (*run)(ReplayContext&, const ReplayTexts&);
    bool changesPicture;
};
std::span<const ReplayForm> ReplayForms();
