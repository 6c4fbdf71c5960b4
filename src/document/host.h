#pragma once
// Everything the engine needs from whoever runs it: the window answers with
// real dialogs, the command line from its options, tests from a script.
// Dialog entries default to "cancelled", so a host implements only what it
// can answer.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/colour.h"

class TFastDIB;
class FilterModel;
class SizerModel;
class GradientDesigner;

class Host {
public:
    virtual ~Host() = default;

    // Busy (hourglass) cursor on or off.
    virtual void SetBusy(bool /*busy*/) {}
    // The display's picture changed: repaint it (and its size).
    virtual void ShowPicture(const TFastDIB& /*picture*/) {}
    // Status bar panel text (0 width, 1 height, 4 current effect, ...).
    virtual void SetStatusText(int /*panel*/, std::string_view /*text*/) {}
    // Undo became available or not (tool bar button).
    virtual void UndoAvailable(bool /*available*/) {}
    // Logging switched on or off (status panel 5).
    virtual void LoggingChanged(bool /*logging*/) {}

    // An information box with OK.
    virtual void Inform(std::string_view text) = 0;
    // An error box: conversion failures, I/O failures, refused values.
    virtual void ShowError(std::string_view text) = 0;
    // A Yes/No confirmation; true for Yes.
    virtual bool Confirm(std::string_view text) = 0;
    // An OK/Cancel confirmation; true for OK.
    virtual bool ConfirmOkCancel(std::string_view text) { return Confirm(text); }
    // An input box; nullopt on Cancel.
    virtual std::optional<std::string> AskText(std::string_view /*caption*/,
                                               std::string_view /*prompt*/,
                                               std::string_view /*preset*/) {
        return std::nullopt;
    }
    // The colour dialog; nullopt on Cancel.
    virtual std::optional<TColor> ChooseColour(TColor /*initial*/) { return std::nullopt; }
    // The custom filter dialog; true on OK (the model then holds the texts).
    virtual bool RunFilterDialog(FilterModel& /*model*/) { return false; }
    // The image size dialog; true on OK.
    virtual bool RunSizeDialog(SizerModel& /*model*/) { return false; }
    // The gradient designer, modal; its Paste button calls `paste` with the
    // dialog still open.  True when closed with OK; false for the close box.
    virtual bool RunGradientDialog(GradientDesigner& /*designer*/, const std::function<void()>& /*paste*/) {
        return false;
    }
    // The gradient thumbnail received a gradient: show it stretched (with
    // the hint when it is not empty), enable Paste to Image and Merge with
    // Image, raise the thumbnail's label.
    virtual void GradientReady(const TFastDIB& /*gradient*/, std::string_view /*hint*/) {}
};
