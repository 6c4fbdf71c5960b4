#include "log/log_commands.h"

#include "log/log_template.h"

#include <filesystem>

#include "core/colour.h"
#include "document/working_document.h"
#include "log/gradient_log_texts.h"

namespace {

// Creates the file anew and writes the first line.  Logging is on only when
// both worked: a log that cannot take its first line takes no others.
void StartNewLog(WorkingDocument& doc, const GradientLogTexts& gradient) {
    const std::string path = doc.LogFilePath();
    const std::string first = LogStartLine(doc, gradient);
    std::string error;
    // The first line is written only if the file could be opened, so error describes whichever
    // step failed.
    if (!doc.Log.StartNew(path, &error) || !doc.Log.Write(first, &error)) {
        doc.Log.Close();
        doc.host().ShowError(error);
    }
    doc.host().LoggingChanged(doc.Logging());
}

void CloseLog(WorkingDocument& doc) {
    doc.Log.Close();
    doc.host().LoggingChanged(false);
}

}  // namespace

bool LogFileExists(const WorkingDocument& doc) {
    // With the error code given, a failed lookup counts as no file instead of throwing.
    std::error_code ec;
    return std::filesystem::exists(doc.LogFilePath(), ec);
}

std::string LogStartLine(const WorkingDocument& doc, const GradientLogTexts& g) {
    return FillLogTemplate(kLogStartLine, {std::to_string(doc.Display.Width()), std::to_string(doc.Display.Height()),
                                           g.style, ColourText(g.beginColour), ColourText(g.endColour), g.angle});
}

void LogthisSession1Click(WorkingDocument& doc, const GradientLogTexts& gradient) {
    if (doc.Logging()) {
        doc.host().Inform(kAlreadyLogging);
        return;
    }
    // Starting anew empties the file, so the user is asked only when there is one to lose.
    if (LogFileExists(doc) && !doc.host().Confirm(kOverwriteLog)) return;
    StartNewLog(doc, gradient);
}

void AppendtoLog1Click(WorkingDocument& doc, const GradientLogTexts& gradient) {
    if (doc.Logging()) {
        doc.host().Inform(kAlreadyLogging);
        return;
    }
    if (!LogFileExists(doc)) {
        if (doc.host().Confirm(kStartNewLog)) StartNewLog(doc, gradient);
        return;
    }
    std::string error;
    // As with a new log, a failure of either step closes the log; the host is told the state below
    // in both cases.
    if (!doc.Log.Append(doc.LogFilePath(), &error) || !doc.Log.Write(kAppendingLine, &error)) {
        doc.Log.Close();
        doc.host().ShowError(error);
    }
    doc.host().LoggingChanged(doc.Logging());
}

void CloseLog1Click(WorkingDocument& doc) {
    if (!doc.Logging()) {
        doc.host().Inform(kLogAlreadyClosed);
        return;
    }
    CloseLog(doc);
}

bool ViewLog1Click(WorkingDocument& doc) {
    if (!LogFileExists(doc)) {
        doc.host().Inform(kLogNotFound);
        return false;
    }
    return true;
}

bool EditLog1Click(WorkingDocument& doc) {
    if (!LogFileExists(doc)) {
        doc.host().Inform(kLogNotFound);
        return false;
    }
    if (doc.Logging()) {
        // Declining leaves logging on and stops the edit. Agreeing closes the log first, so the
        // program no longer holds the file open when the caller goes on to edit it.
        if (!doc.host().Confirm(kCloseLogFirst)) return false;
        CloseLog(doc);
    }
    return true;
}
