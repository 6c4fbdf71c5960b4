#pragma once
// Reading and writing the log's text as lines, shared by the viewer and the
// editor.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

inline constexpr std::string_view kNothingToSave = "Nothing to Save!";
inline constexpr std::string_view kTextFileFilter = "Text files (*.txt)";
inline constexpr std::string_view kTextFileExt = "txt";

// The most a log window reads: a larger log is refused with a message
// (Replay Log reads a log of any size line by line).
inline constexpr std::uintmax_t kMaxShownLogBytes = std::uintmax_t(64) << 20;

// The file's lines.  A line ends at CR LF, LF or a lone CR; a last line
// without an end counts; a Ctrl+Z (code 26) ends the text as it does for the
// log's writer.  nullopt with `error` set when the file cannot be read or
// holds more than `maxBytes`.
std::optional<std::vector<std::string>> ReadLogLines(const std::string& path, std::string* error,
                                                     std::uintmax_t maxBytes = kMaxShownLogBytes);
// Writes every line followed by CR LF, replacing the file through a
// temporary one (a failure leaves the old file untouched).  False with
// `error` set on failure.
bool WriteLogLines(const std::string& path, const std::vector<std::string>& lines, std::string* error);

// A memo's text as lines: "" has none, a final line break adds no empty line.
std::vector<std::string> LinesFromText(std::string_view text);
// The lines as a memo's text, joined by LF, so that LinesFromText gives
// them back.
std::string TextFromLines(const std::vector<std::string>& lines);

// A text written inside a log line (the text tool's) with each of its line
// breaks (LF, CR or CR LF) as the log's own, CR LF.
std::string WithLogLineBreaks(std::string_view text);

// The log's entries: its lines, with the lines of a text tool entry whose
// text holds line breaks ("Text Tool, Font ... \"first" up to the line
// ending "\" , Location X x Y y") joined into one entry by CR LF again.  An
// entry that never closes stays as separate lines.
std::vector<std::string> LogEntries(const std::vector<std::string>& lines);
