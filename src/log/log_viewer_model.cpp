/*
 * Loads the log file into entries for display and saves those entries to a text file the user
 * picks. Both steps share only `lines_`, so Save As writes what was last loaded, even if the log
 * has grown since. Errors are shown through the document's host.
 */
#include "log/log_viewer_model.h"

#include <filesystem>

#include "document/working_document.h"
#include "log/log_text.h"

std::string PictureNameForLogFile(std::string_view textPath) {
    std::filesystem::path name = std::filesystem::path(std::string(textPath)).filename();
    name.replace_extension("jpg");
    return name.string();
}

bool LogViewerModel::Load() {
    WorkingDocument& doc = *doc_;
    const bool wasLogging = doc.Logging();
    const std::string path = doc.LogFilePath();
    if (wasLogging) doc.Log.Close();

    std::string error;
    auto lines = ReadLogLines(path, &error);
    const bool read = lines.has_value();
    // A text tool's text of several lines is one entry.
    lines_ = read ? LogEntries(*lines) : std::vector<std::string>{};
    if (!read) doc.host().ShowError(error);

    // Runs after a failed read too, so a read error alone does not end logging. If reopening
    // fails, the host is told that logging is off, but the return value still speaks of the read
    // only.
    if (wasLogging) {
        std::string reopenError;
        if (!doc.Log.Append(path, &reopenError)) {
            doc.host().ShowError(reopenError);
            doc.host().LoggingChanged(false);
        }
    }
    return read;
}

LogSaveOutcome LogViewerModel::SaveAs(std::string_view pictureFolder, bool saveImageWithLogFileName) {
    LogSaveOutcome outcome;
    Host& host = doc_->host();
    if (lines_.empty()) {
        host.Inform(kNothingToSave);
        return outcome;
    }
    const auto path = host.AskSaveTextFileName("Save As", pictureFolder, kTextFileFilter, kTextFileExt);
    if (!path) return outcome;
    std::string error;
    if (!WriteLogLines(*path, lines_, &error)) {
        host.ShowError(error);
        return outcome;
    }
    // A cancelled dialog or a failed write has returned before this with `saved` false.
    outcome.saved = true;
    if (saveImageWithLogFileName) {
        outcome.pictureFolder = std::filesystem::path(*path).parent_path().string();
        outcome.proposedPictureName = PictureNameForLogFile(*path);
    }
    return outcome;
}
