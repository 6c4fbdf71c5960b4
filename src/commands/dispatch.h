#pragma once
// The dispatch: Apply (tool bar, tool box, tree), the Effects menu commands
// and the tree's choices.  Every effect's pixel work is the routine of its
// row in the effects' table; the routine runs the whole apply cycle from the
// parameter store.

#include <string>
#include <string_view>

#include "commands/effect_table.h"

class WorkingDocument;
class PanelModel;
class Session;

// The routine of effect n, nullptr while it is not wired.
EffectRoutine EffectRoutineOf(int n);
// Whether effect n can run: its routine exists (Scroll needs none).  The
// window disables the menu item and tree leaf of an effect that cannot.
bool EffectAvailable(int n);
// Runs effect n's routine (as it is wired now) with the values its row
// reads, taken from the store; false when it changed nothing or is not wired.
// No log line, no progress: the dispatch's commands do those.
bool CallEffectRoutine(Session& session, int n);
// Replaces the routine of effect n and returns the previous one (tests).
EffectRoutine ReplaceEffectRoutine(int n, EffectRoutine routine);

// Whether effect n reports its progress through its row loops and can be
// stopped (Esc or Cancel in the window) with nothing changed.
bool StoppableEffect(int n);

// "<name>" is not available yet.
std::string NotAvailableMessage(int n);

enum class EffectOutcome {
    Done,          // the effect ran (or, for Scroll, its value was stored)
    NoEffect,      // no effect chosen
    NotAvailable,  // the effect's routine is not wired
    BadField,      // a field was not a number; the conversion message was shown
    Cancelled,     // the routine changed nothing (dialog cancelled, value refused)
};

// Apply: bGo, bGo2, the tree's double-click and Enter key.  Reads the current
// effect's fields into the store (with the corrections of Gaussian Blur,
// Astroid and Whirl/Pinch), runs its routine and logs its line.
EffectOutcome Apply(Session& session, PanelModel& panel);

// The Effects menu command of effect n: the routine from the store, then n
// becomes the current effect under its menu log name, the panel shows it and
// its line is logged (Design Your Own, the resizes and Scroll differ).
EffectOutcome RunMenuCommand(Session& session, PanelModel& panel, int n);

// The tree's selection changed or a mouse button went down on a node.
void ChooseEffectFromTree(WorkingDocument& doc, PanelModel& panel, std::string_view text);
// A double-click on a node: a leaf is chosen and applied; a group node only
// clears the choice.
EffectOutcome DoubleClickTree(Session& session, PanelModel& panel, std::string_view text);
// The Enter key in the tree (the window swallows the key).
EffectOutcome TreeEnterKey(Session& session, PanelModel& panel);

// MergeWithImage1Click: Merge Gradient as its menu command runs it, but only once a
// gradient exists; otherwise nothing happens and the answer is Cancelled.
EffectOutcome MergeGradientWithImage(Session& session, PanelModel& panel);
