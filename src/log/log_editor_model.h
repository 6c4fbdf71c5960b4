#pragma once
// The log editor's behaviour (the window TfELog): the memo's lines, the
// modified flag, and the buttons' rules.  The editor is opened only after
// logging was closed, so it reads and rewrites the file freely.

#include <string>
#include <string_view>
#include <vector>

class WorkingDocument;

inline constexpr std::string_view kChangesNotSaved = "Changes not saved.  Do you still wish to exit?";

class LogEditorModel {
public:
    explicit LogEditorModel(WorkingDocument& doc) : doc_(&doc) {}

    // On showing: the log file's lines, modified flag cleared.  False (no
    // lines, error shown) when the file cannot be read or is too large to
    // show; then Ok writes nothing and the window closes.
    bool Load();

    const std::vector<std::string>& Lines() const { return lines_; }
    bool Modified() const { return modified_; }
    // The window became active: the flag starts clear.
    void Activate() { modified_ = false; }
    // Every change of the memo's text: its new text, flag set.
    void TextEdited(std::string_view text);

    // bOK: rewrites the log file with the lines (CR LF each) and clears the
    // flag.  True when the window may close; on an error it is shown and the
    // window stays open with the text.  False, writing nothing, when the log
    // was not read.
    bool Ok();
    // bCancel: clears the flag (the window then closes without asking).
    void Cancel() { modified_ = false; }
    // bSaveAs: "Nothing to Save!" without lines; otherwise a copy under a
    // chosen name, which clears the flag.  True when saved.
    bool SaveAs();
    // Closing the window: asks while the flag is set; true to close.
    bool MayClose();

private:
    WorkingDocument* doc_;
    std::vector<std::string> lines_;
    bool modified_ = false;
    bool loaded_ = false;
};
