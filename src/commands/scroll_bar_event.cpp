#include "commands/scroll_bar_event.h"

#include "core/number_format.h"
#include "document/working_document.h"
#include "commands/command_table.h"
#include "commands/panel_model.h"
#include "effects/effect_numbers.h"
#include "effects/seamless_commands.h"

void ScrollAndLog(WorkingDocument& doc, ScrollDirection direction) {
    static constexpr std::string_view kRows[] = {"ScrollRight", "ScrollLeft", "ScrollDown", "ScrollUp"};
    ScrollStep(doc, direction);
    WriteRowLine(doc, kRows[static_cast<int>(direction)], {std::to_string(doc.Params.EffectVals[kEffectScroll])});
}

bool ScrollBarEvent(WorkingDocument& doc, PanelModel& panel, ScrollBarKind bar, int newPosition, int& lastPosition) {
    const auto amount = ParseInt32(panel.eAmtMain.text);
    if (!amount) {
        doc.host().ShowError(InvalidIntegerMessage(panel.eAmtMain.text));
        return false;
    }
    doc.Params.EffectVals[kEffectScroll] = *amount;
    const int last = lastPosition;
    lastPosition = newPosition;
    (bar == ScrollBarKind::LR ? panel.sbLR : panel.sbUD).position = newPosition;
    if (newPosition == last) return false;
    const bool forward = newPosition > last;
    const ScrollDirection direction = bar == ScrollBarKind::LR
                                          ? (forward ? ScrollDirection::Right : ScrollDirection::Left)
                                          : (forward ? ScrollDirection::Down : ScrollDirection::Up);
    ScrollAndLog(doc, direction);
    return true;
}
