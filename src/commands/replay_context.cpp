#include "commands/replay_context.h"

#include "log/log_template.h"

TColor ReplayColour(const std::string& text) { return LogColour(text).value_or(0); }

bool ReplayFail(ReplayContext& c, const std::string& message) {
    c.host.ShowError(message);
    return false;
}
