#pragma once
// The main window's Log menu: start a new log, append to the existing one,
// close it, and the checks before the viewer and the editor open.  Messages
// go through the document's host; every change of the logging state is
// reported with Host::LoggingChanged.

#include <string>
#include <string_view>

class WorkingDocument;
struct GradientLogTexts;

inline constexpr std::string_view kAlreadyLogging = "Already Logging";
inline constexpr std::string_view kOverwriteLog = "Overwrite Existing Log?";
inline constexpr std::string_view kStartNewLog = "File not found, starting New Log. OK?";
inline constexpr std::string_view kLogAlreadyClosed = "Log already Closed";
inline constexpr std::string_view kLogNotFound = "Log File Not Found in Current Directory";
inline constexpr std::string_view kCloseLogFirst = "This will Close the Log. OK?";
inline constexpr std::string_view kAppendingLine = "<=Appending to Existing Log=>";

// The log's first line, as a template.
inline constexpr std::string_view kLogStartLine =
    "Log starts  - current Gradient: Width {s:w}, Height {s:h}, Gradient {s:style}, From Color {c:from}, To Color "
    "{c:to}, Angle {s:angle}";

// "Log starts  - current Gradient: Width ..., Height ..., Gradient ...,
// From Color ..., To Color ..., Angle ...": the displayed picture's size and
// the gradient designer's settings (`gradient`).
std::string LogStartLine(const WorkingDocument& doc, const GradientLogTexts& gradient);

// LogthisSession1: a new log, emptying an existing file after asking; its
// first line records `gradient`.
void LogthisSession1Click(WorkingDocument& doc, const GradientLogTexts& gradient);
// AppendtoLog1: continue the existing log, or offer a new one.
void AppendtoLog1Click(WorkingDocument& doc, const GradientLogTexts& gradient);
// CloseLog1.
void CloseLog1Click(WorkingDocument& doc);
// ViewLog1: true when the viewer is to be shown (the log file exists).
bool ViewLog1Click(WorkingDocument& doc);
// EditLog1: true when the editor is to be shown; logging is closed first
// after the user agrees.
bool EditLog1Click(WorkingDocument& doc);

// True when the log file is there to be read.
bool LogFileExists(const WorkingDocument& doc);
