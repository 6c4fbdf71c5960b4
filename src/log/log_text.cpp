#include "log/log_text.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>

#include "core/atomic_file.h"

#include "document/activity_log.h"

namespace {

// A size in whole megabytes (MiB), rounded up: "65 MB".
std::string MegabytesText(std::uintmax_t bytes) {
    return std::to_string((bytes + (std::uintmax_t(1) << 20) - 1) >> 20) + " MB";
}

}  // namespace

std::optional<std::vector<std::string>> ReadLogLines(const std::string& path, std::string* error,
                                                     std::uintmax_t maxBytes) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        if (error) *error = LogIoError(path);
        return std::nullopt;
    }
    struct stat st {};
    if (fstat(fileno(f), &st) == 0 && S_ISREG(st.st_mode) && static_cast<std::uintmax_t>(st.st_size) > maxBytes) {
        std::fclose(f);
        if (error)
            *error = "The log " + path + " is too large to show here (" +
                     MegabytesText(static_cast<std::uintmax_t>(st.st_size)) + "; the log windows show up to " +
                     MegabytesText(maxBytes) + ").";
        return std::nullopt;
    }
    std::string data;
    char buf[4096];
    std::size_t got;
    while ((got = std::fread(buf, 1, sizeof buf, f)) > 0) data.append(buf, got);
    const bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed) {
        if (error) *error = LogIoError(path);
        return std::nullopt;
    }
    if (const auto eof = data.find('\x1A'); eof != std::string::npos) data.resize(eof);

    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < data.size()) {
        const std::size_t end = data.find_first_of("\r\n", start);
        if (end == std::string::npos) {
            lines.push_back(data.substr(start));
            break;
        }
        lines.push_back(data.substr(start, end - start));
        start = end + 1;
        if (data[end] == '\r' && start < data.size() && data[start] == '\n') ++start;
    }
    return lines;
}

bool WriteLogLines(const std::string& path, const std::vector<std::string>& lines, std::string* error) {
    std::string out;
    for (const auto& line : lines) {
        out += line;
        out += "\r\n";
    }
    // Replaced as a whole: a failed save leaves the old file as it was.
    int number = 0;
    if (!WriteFileAtomically(path, out.data(), out.size(), nullptr, &number)) {
        // The error number comes back through a parameter, so it is put into errno before
        // LogIoError builds the message.
        errno = number;
        if (error) *error = LogIoError(path);
        return false;
    }
    return true;
}

std::vector<std::string> LinesFromText(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    // Only LF splits here; a CR stays part of its line.
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            lines.emplace_back(text.substr(start));
            break;
        }
        lines.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// {"a", ""} joins to "a\n" and gets one more break; LinesFromText reads "a\n\n" as the same two
// lines.
std::string TextFromLines(const std::vector<std::string>& lines) {
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i) text += '\n';
        text += lines[i];
    }
    // Keeps a last empty line, which a final line break alone would not hold.
    if (!lines.empty() && lines.back().empty()) text += '\n';
    return text;
}

std::string WithLogLineBreaks(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            out += "\r\n";
            // Steps over the LF of a CR LF pair, which would otherwise become two breaks.
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

namespace {

constexpr std::string_view kTextToolStart = "Text Tool, Font ";

// Accepts "12" and "-12" but neither "" nor "-"; it checks the form only, so a number of any
// length passes.
bool Digits(std::string_view s) {
    if (!s.empty() && s.front() == '-') s.remove_prefix(1);
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

// Whether the line ends as a text tool entry does: "\" , Location X x Y y".
bool EndsTextToolEntry(std::string_view line) {
    constexpr std::string_view kLocation = "\" , Location X ";
    const auto at = line.rfind(kLocation);
    // The last occurrence counts, because the entry's own text may hold the same words.
    if (at == std::string_view::npos) return false;
    const std::string_view rest = line.substr(at + kLocation.size());
    const auto y = rest.find(" Y ");
    return y != std::string_view::npos && Digits(rest.substr(0, y)) && Digits(rest.substr(y + 3));
}

}  // namespace

std::vector<std::string> LogEntries(const std::vector<std::string>& lines) {
    std::vector<std::string> entries;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        // An entry needs joining only if it starts as a text tool line, has a quote and does not
        // close on the same line.
        if (line.rfind(kTextToolStart, 0) == 0 && line.find('"') != std::string::npos && !EndsTextToolEntry(line)) {
            std::size_t end = i + 1;
            while (end < lines.size() && !EndsTextToolEntry(lines[end])) ++end;
            // If no closing line turns up, only the opening line is stored below, and the lines
            // after it are examined again one by one.
            if (end < lines.size()) {
                std::string entry = line;
                for (std::size_t k = i + 1; k <= end; ++k) entry += "\r\n" + lines[k];
                entries.push_back(std::move(entry));
                // The loop's own increment then steps past the closing line.
                i = end;
                continue;
            }
        }
        entries.push_back(line);
    }
    return entries;
}
