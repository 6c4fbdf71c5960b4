#include "log/log_editor_model.h"

#include "document/working_document.h"
#include "log/log_text.h"

bool LogEditorModel::Load() {
    std::string error;
    auto lines = ReadLogLines(doc_->LogFilePath(), &error);
    const bool read = lines.has_value();
    lines_ = read ? std::move(*lines) : std::vector<std::string>{};
    if (!read) doc_->host().ShowError(error);
    modified_ = false;
    loaded_ = read;
    return read;
}

void LogEditorModel::TextEdited(std::string_view text) {
    lines_ = LinesFromText(text);
    modified_ = true;
}

bool LogEditorModel::Ok() {
    // A log that could not be read is not overwritten with what the memo
    // holds instead.
    if (!loaded_) return false;
    std::string error;
    if (!WriteLogLines(doc_->LogFilePath(), lines_, &error)) {
        doc_->host().ShowError(error);
        return false;
    }
    modified_ = false;
    return true;
}

bool LogEditorModel::SaveAs() {
    Host& host = doc_->host();
    if (lines_.empty()) {
        host.Inform(kNothingToSave);
        return false;
    }
    const auto path = host.AskSaveTextFileName("Save As", "", kTextFileFilter, kTextFileExt);
    if (!path) return false;
    std::string error;
    if (!WriteLogLines(*path, lines_, &error)) {
        host.ShowError(error);
        return false;
    }
    modified_ = false;
    return true;
}

// The flag is tested first, so an unchanged text closes without a question.
bool LogEditorModel::MayClose() { return !modified_ || doc_->host().Confirm(kChangesNotSaved); }
