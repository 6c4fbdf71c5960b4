#pragma once
// Everything the engine needs from whoever runs it: the window answers with
// real dialogs, the command line from its options, tests from a script.
// Dialog entries default to "cancelled", so a host implements only what it
// can answer.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/colour.h"

class TFastDIB;
class FilterModel;
class SizerModel;
class GifTransparencyModel;
class JpegQualityModel;
class PrintModel;
struct PixelSize;
struct PrintRequest;
class TextureModel;
class GradientDesigner;
class MultiGradientModel;
class TransparentPasteModel;
class TextDialogModel;

class Host {
public:
    virtual ~Host() = default;

    // Busy (hourglass) cursor on or off.
    virtual void SetBusy(bool /*busy*/) {}
    // The display's picture changed: repaint it (and its size).
    virtual void ShowPicture(const TFastDIB& /*picture*/) {}
    // Status bar panel text (0 width, 1 height, 4 current effect, ...).
    virtual void SetStatusText(int /*panel*/, std::string_view /*text*/) {}
    // What a command just did ("Saved tile.png", "Cancelled"), for the
    // effect's panel.  It speaks of the picture as it is now, so the window
    // takes it back when the picture next changes.
    virtual void ReportOutcome(std::string_view text) { SetStatusText(4, text); }
    // The picture was written to a file by Save As.
    virtual void PictureSaved(std::string_view /*fileName*/) {}
    // Undo became available or not (tool bar button).
    virtual void UndoAvailable(bool /*available*/) {}
    // Redo became available or not (Edit menu item, tool box button).
    virtual void RedoAvailable(bool /*available*/) {}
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
    virtual std::optional<std::string> AskText(std::string_view /*caption*/, std::string_view /*prompt*/,
                                               std::string_view /*preset*/) {
        return std::nullopt;
    }
    // The colour dialog; nullopt on Cancel.
    virtual std::optional<TColor> ChooseColour(TColor /*initial*/) { return std::nullopt; }
    // The custom filter dialog; true on OK (the model then holds the texts).
    virtual bool RunFilterDialog(FilterModel& /*model*/) { return false; }
    // The image size dialog; true on OK.
    virtual bool RunSizeDialog(SizerModel& /*model*/) { return false; }
    // A save dialog for a text file that asks before overwriting; `folder`
    // is where it starts (empty: wherever the dialog likes), `filter` a
    // file-dialog filter, `defaultExt` (no dot) added to a name typed
    // without one.  The chosen path; nullopt on Cancel.
    virtual std::optional<std::string> AskSaveTextFileName(std::string_view /*caption*/, std::string_view /*folder*/,
                                                           std::string_view /*filter*/,
                                                           std::string_view /*defaultExt*/) {
        return std::nullopt;
    }

    // File dialogs; nullopt on Cancel.  `filter` is in the "Text|*.a;*.b|..."
    // form.  The save dialog adds `defaultExtension` to a name typed without
    // one and asks before overwriting an existing file.
    virtual std::optional<std::string> AskOpenFileName(std::string_view /*caption*/, std::string_view /*folder*/,
                                                       std::string_view /*filter*/) {
        return std::nullopt;
    }
    virtual std::optional<std::string> AskSaveFileName(std::string_view /*caption*/, std::string_view /*folder*/,
                                                       std::string_view /*filter*/,
                                                       std::string_view /*defaultExtension*/) {
        return std::nullopt;
    }
    // The system clipboard.  ClipboardPicture fills `picture` (24-bit) and
    // returns true when the clipboard holds a picture; otherwise it returns
    // false and leaves `picture` alone.
    virtual bool ClipboardHasPicture() { return false; }
    virtual bool ClipboardPicture(TFastDIB& /*picture*/) { return false; }
    virtual void SetClipboardPicture(const TFastDIB& /*picture*/) {}
    // The buffer picture, or whether it holds one, changed (thumbnail, its
    // label and the buffer menu items).
    virtual void BufferChanged() {}
    // The GIF transparency dialog; false on Cancel or close, true with the
    // model's answer set.
    virtual bool RunGifDialog(GifTransparencyModel& /*model*/) { return false; }
    // The JPEG quality dialog; true on OK.
    virtual bool RunJpegDialog(JpegQualityModel& /*model*/) { return false; }
    // The print dialog for a picture of `image` pixels; true on OK.
    virtual bool RunPrintDialog(PrintModel& /*model*/, const PixelSize& /*image*/) { return false; }
    // Prints the picture on the printer chosen in the print dialog; false
    // with `error` set (or left empty when the platform already told the
    // user) when nothing was printed.
    virtual bool PrintPicture(const TFastDIB& /*picture*/, const PrintRequest& /*request*/, std::string* /*error*/) {
        return false;
    }
    // Runs a program with an argument list, never through a shell; true when
    // it ran and exited with status 0.  Its standard output goes to `output`
    // when that is given.
    virtual bool RunProgram(const std::string& /*program*/, const std::vector<std::string>& /*args*/,
                            std::string* /*output*/) {
        return false;
    }
    // The texture dialog of Map Texture; true on OK.  The texture chosen in
    // it stays in the model either way.
    virtual bool RunTextureDialog(TextureModel& /*model*/) { return false; }
    // The gradient designer, modal; its Paste button calls `paste` with the
    // dialog still open.  True when closed with OK; false for the close box.
    virtual bool RunGradientDialog(GradientDesigner& /*designer*/, const std::function<void()>& /*paste*/) {
        return false;
    }
    // The gradient thumbnail received a gradient: show it stretched (with
    // the hint when it is not empty), enable Paste to Image and Merge with
    // Image, raise the thumbnail's label.
    virtual void GradientReady(const TFastDIB& /*gradient*/, std::string_view /*hint*/) {}
    // The multi-gradient designer on its model; true on OK (the model then
    // holds the fields, colours and positions).
    virtual bool RunMultiGradientDialog(MultiGradientModel& /*model*/) { return false; }
    // The select tool's choice dialog TfSelect: 1 copy to the clipboard,
    // 7 copy to the buffer, 6 crop, 2 cancel.
    virtual int RunSelectDialog() { return 2; }
    // The transparent paste dialog TfTrans on its model; true on OK.
    virtual bool RunTransparentDialog(TransparentPasteModel& /*model*/) { return false; }
    // The text dialog TfText on its model; true on OK.
    virtual bool RunTextDialog(TextDialogModel& /*model*/) { return false; }
    // A long command reports how far it has come (0 to 100); false asks it
    // to stop (Esc or Cancel in the window).  ProgressDone ends the report,
    // stopped or not.
    virtual bool Progress(std::string_view /*command*/, int /*percent*/) { return true; }
    virtual void ProgressDone() {}
    // Whether Progress may be called from any thread at once (it then only
    // records the report and answers a stop asked for meanwhile).
    virtual bool ProgressFromAnyThread() const { return false; }
};
