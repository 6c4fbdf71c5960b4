/*
 * Turns a scroll bar event into a single scroll step, with the distance taken from the panel's
 * main field and the direction from comparing the new position with the last.
 */
#include "commands/scroll_bar_event.h"

#include "core/number_format.h"
#include "document/working_document.h"
#include "commands/panel_model.h"
#include "effects/effect_numbers.h"
#include "effects/seamless_commands.h"

bool ScrollBarEvent(WorkingDocument& doc, PanelModel& panel, ScrollBarKind bar, int newPosition, int& lastPosition) {
    const auto amount = ParseInt32(panel.eAmtMain.text);
    if (!amount) {
        doc.host().ShowError(InvalidIntegerMessage(panel.eAmtMain.text));
        return false;
    }
    doc.Params.EffectVals[kEffectScroll] = *amount;
    // Kept before it is overwritten, since the direction depends on it: from 10 to 4 scrolls left
    // or up.
    const int last = lastPosition;
    lastPosition = newPosition;
    (bar == ScrollBarKind::LR ? panel.sbLR : panel.sbUD).position = newPosition;
    if (newPosition == last) return false;
    const bool forward = newPosition > last;
    if (bar == ScrollBarKind::LR) ScrollStep(doc, forward ? ScrollDirection::Right : ScrollDirection::Left);
    else ScrollStep(doc, forward ? ScrollDirection::Down : ScrollDirection::Up);
    return true;
}
