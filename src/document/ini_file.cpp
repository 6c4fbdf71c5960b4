/*
 * Keeps an INI file as a list of sections, each a list of lines, and stores a key line twice: as
 * raw text and as a trimmed key and value. Load reads the file and passes it to Parse, which fills
 * the list. Lookups use the trimmed parts, while Text and Save use the raw text, so an edit has to
 * set both. The typed writers all end in WriteString, the one place that edits lines after
 * parsing.
 */
#include "document/ini_file.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "core/atomic_file.h"
#include "core/number_format.h"
#include "core/text_case.h"

namespace {

// A line break inside a name or value would start a new line of the file.
std::string OneLine(std::string_view text) {
    std::string s(text);
    // Each break character becomes its own space, so a CR LF pair leaves two spaces and the length
    // stays the same.
    for (char& c : s)
        if (c == '\r' || c == '\n') c = ' ';
    return s;
}

}  // namespace

IniFile::LoadStatus IniFile::Load(const std::string& path) {
    // Cleared before the first check, so that a failed load leaves the object empty instead of
    // holding the previous file.
    sections_.clear();
    byteOrderMark_ = false;
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (!std::filesystem::exists(status)) return LoadStatus::Missing;
    // Some platforms let a stream open a directory and fail only on reading, so directories are
    // turned away first.
    if (std::filesystem::is_directory(status)) return LoadStatus::Unreadable;
    const auto size = std::filesystem::file_size(path, ec);
    // When the size cannot be told, this check is skipped and the one in the read loop enforces
    // the limit. A file of exactly kMaxFileSize bytes is accepted.
    if (!ec && size > kMaxFileSize) return LoadStatus::TooLarge;
    std::ifstream in(path, std::ios::binary);
    if (!in) return LoadStatus::Unreadable;
    std::string text;
    char buf[65536];
    // The last, short read fails but still delivers bytes, hence the gcount test. For 70000 bytes
    // the reads give 65536, then 4464 with the stream failed, then 0, which ends the loop.
    while (in.read(buf, sizeof buf) || in.gcount() > 0) {
        text.append(buf, static_cast<std::size_t>(in.gcount()));
        // A file that grows while being read (or reports no size).
        if (text.size() > kMaxFileSize) return LoadStatus::TooLarge;
    }
    // Reaching the end also sets the fail bit; only the bad bit tells a real read error apart.
    if (in.bad()) return LoadStatus::Unreadable;
    Parse(text);
    return LoadStatus::Loaded;
}

void IniFile::Parse(std::string_view text) {
    sections_.clear();
    sections_.push_back(Section{});  // the lines before the first header
    byteOrderMark_ = text.substr(0, 3) == kByteOrderMark;
    if (byteOrderMark_) text.remove_prefix(3);
    std::size_t pos = 0;
    while (pos < text.size()) {
        // Cuts one line and moves pos past its break, with CR LF counting as one. In "a\r\nb" the
        // line ends at 1 and pos goes to 3. A break at the very end of the text adds no empty
        // line.
        std::size_t end = text.find_first_of("\r\n", pos);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view raw = text.substr(pos, end - pos);
        pos = end;
        if (pos < text.size()) {
            if (text[pos] == '\r' && pos + 1 < text.size() && text[pos + 1] == '\n') ++pos;
            ++pos;
        }

        // The trimmed view only decides what kind of line this is; the untrimmed text is stored,
        // so indentation survives a save.
        const std::string_view t = TrimBlanks(raw);
        if (!t.empty() && t.front() == '[') {
            Section s;
            s.header = std::string(raw);
            s.hasHeader = true;
            // The first ']' ends the name: "[Pen] x" is named "Pen" and the rest lives on only in
            // the header text. "[]" gives a section whose name is empty but which can still be
            // looked up.
            const auto close = t.find(']');
            if (close != std::string_view::npos) {
                s.name = std::string(TrimBlanks(t.substr(1, close - 1)));
                s.named = true;
            }
            // Without its ']' the header names nothing; the keys under it are
            // kept but never taken for another section's.
            sections_.push_back(std::move(s));
            continue;
        }
        Line line;
        line.text = std::string(raw);
        if (!t.empty() && t.front() != ';' && t.front() != '#') {
            // The first '=' splits, so "a=b=c" has the key "a" and the value "b=c". A line such as
            // "=5" has no key and stays plain text.
            const auto eq = raw.find('=');
            if (eq != std::string_view::npos) {
                const std::string_view key = TrimBlanks(raw.substr(0, eq));
                if (!key.empty()) {
                    line.key = std::string(key);
                    line.value = std::string(TrimBlanks(raw.substr(eq + 1)));
                    line.isKey = true;
                }
            }
        }
        sections_.back().lines.push_back(std::move(line));
    }
}

std::string IniFile::Text() const {
    std::string out;
    for (const Section& s : sections_) {
        if (s.hasHeader) out += s.header + "\n";
        for (const Line& l : s.lines) out += l.text + "\n";
    }
    return out;
}

bool IniFile::Save(const std::string& path, std::string* error) const {
    // The mark that was read is written back once, before the text.
    const std::string text = (byteOrderMark_ ? std::string(kByteOrderMark) : std::string()) + Text();
    std::string reason;
    if (WriteFileAtomically(path, text.data(), text.size(), &reason)) return true;
    if (error) *error = "Cannot write the settings file \"" + path + "\": " + reason + ".";
    return false;
}

// Unnamed sections are skipped even when the name asked for is empty, so keys above the first
// header are never found.
const IniFile::Section* IniFile::FindSection(std::string_view name) const {
    name = TrimBlanks(name);
    for (const Section& s : sections_)
        if (s.named && SameTextNoCase(s.name, name)) return &s;
    return nullptr;
}

IniFile::Section* IniFile::FindSection(std::string_view name) {
    // The object itself is not const here, so the const added for the shared search may be taken
    // off again. The pointer holds only until a section is added.
    return const_cast<Section*>(static_cast<const IniFile*>(this)->FindSection(name));
}

const IniFile::Line* IniFile::FindKey(const Section& s, std::string_view key) {
    key = TrimBlanks(key);
    for (const Line& l : s.lines)
        if (l.isKey && SameTextNoCase(l.key, key)) return &l;
    return nullptr;
}

bool IniFile::HasSection(std::string_view section) const { return FindSection(section) != nullptr; }

bool IniFile::HasKey(std::string_view section, std::string_view key) const { return Value(section, key).has_value(); }

// A key with nothing after '=' yields an empty string, not nullopt, so ReadString returns that
// empty string and not its fallback.
std::optional<std::string> IniFile::Value(std::string_view section, std::string_view key) const {
    const Section* s = FindSection(section);
    if (!s) return std::nullopt;
    const Line* l = FindKey(*s, key);
    if (!l) return std::nullopt;
    return l->value;
}

std::string IniFile::ReadString(std::string_view section, std::string_view key, std::string_view fallback) const {
    auto v = Value(section, key);
    return v ? *v : std::string(fallback);
}

std::int32_t IniFile::ReadInteger(std::string_view section, std::string_view key, std::int32_t fallback) const {
    const auto v = Value(section, key);
    if (!v) return fallback;
    return ParseInt32(*v).value_or(fallback);
}

long double IniFile::ReadFloat(std::string_view section, std::string_view key, long double fallback) const {
    const auto v = Value(section, key);
    if (!v) return fallback;
    if (auto f = ParseFloat(*v, decimal_)) return *f;
    if (decimal_ != '.')
        if (auto f = ParseFloat(*v, '.')) return *f;
    return fallback;
}

bool IniFile::ReadBool(std::string_view section, std::string_view key, bool fallback) const {
    const auto v = Value(section, key);
    if (!v) return fallback;
    const auto i = ParseInt32(*v);
    return i ? *i != 0 : fallback;
}

void IniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
    const std::string name = OneLine(TrimBlanks(section));
    const std::string k = OneLine(TrimBlanks(key));
    const std::string val = OneLine(value);
    // A new object or a failed load has no entries at all, and the code below needs a last section
    // to look at.
    if (sections_.empty()) sections_.push_back(Section{});
    Section* s = FindSection(name);
    if (!s) {
        // Keep a blank line between the last section and the new one.
        Section& last = sections_.back();
        const bool fileEmpty = sections_.size() == 1 && last.lines.empty();
        // A separator is needed after a bare header or after a last line with text. Adding [B] to
        // "[A]", "x=1" gives "[A]", "x=1", a blank line, "[B]".
        if (!fileEmpty && (last.lines.empty() ? last.hasHeader : !TrimBlanks(last.lines.back().text).empty()))
            last.lines.push_back(Line{});
        Section added;
        added.name = name;
        added.header = "[" + name + "]";
        added.hasHeader = true;
        added.named = true;
        sections_.push_back(std::move(added));
        // Taken after the push, which may move the sections and leave older pointers and
        // references, such as last, dangling.
        s = &sections_.back();
    }
    for (Line& l : s->lines) {
        if (l.isKey && SameTextNoCase(l.key, k)) {
            l.value = std::string(TrimBlanks(val));
            // The line is rebuilt, so "  Top = 5" set to 7 becomes "Top=7". Blanks around the new
            // value stay in the text but not in the value, which matches what parsing the saved
            // line would give.
            l.text = l.key + "=" + val;
            return;
        }
    }
    // After the last line that is not blank, so blank separators stay last.
    std::size_t at = s->lines.size();
    while (at > 0 && TrimBlanks(s->lines[at - 1].text).empty()) --at;
    Line line;
    line.key = k;
    line.value = std::string(TrimBlanks(val));
    line.text = k + "=" + val;
    line.isKey = true;
    s->lines.insert(s->lines.begin() + static_cast<std::ptrdiff_t>(at), std::move(line));
}

void IniFile::WriteInteger(std::string_view section, std::string_view key, std::int32_t value) {
    WriteString(section, key, std::to_string(value));
}

void IniFile::WriteFloat(std::string_view section, std::string_view key, long double value) {
    WriteString(section, key, FormatGeneral15(value, decimal_));
}

void IniFile::WriteBool(std::string_view section, std::string_view key, bool value) {
    WriteString(section, key, value ? "1" : "0");
}

std::vector<std::string> IniFile::Sections() const {
    std::vector<std::string> names;
    for (const Section& s : sections_)
        if (s.named) names.push_back(s.name);
    return names;
}

// Reads only the first section of that name; a key repeated within it is listed again each time.
std::vector<std::string> IniFile::Keys(std::string_view section) const {
    std::vector<std::string> keys;
    if (const Section* s = FindSection(section))
        for (const Line& l : s->lines)
            if (l.isKey) keys.push_back(l.key);
    return keys;
}
