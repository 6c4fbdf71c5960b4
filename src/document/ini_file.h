#pragma once
// A small INI reader and writer.  It keeps everything it does not know: other
// sections and keys in their order, comments, blank lines and even junk lines
// are written back as they were read.  Section and key names are matched
// without regard to letter case (ASCII); the first of duplicated sections or
// keys is the one read and written.  Keys may hold spaces ("Pen Color").
//
// Reading never fails: a missing file, section or key, or a value of the
// wrong kind, gives the caller's default.  Saving replaces the file
// atomically (a temporary file in the same folder renamed over the old one),
// so a failed save leaves the old file as it was.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class IniFile {
public:
    enum class LoadStatus {
        Loaded,      // the file was read (whatever it held)
        Missing,     // no such file: empty
        Unreadable,  // exists but cannot be read: empty
        TooLarge,    // larger than kMaxFileSize: treated as empty
    };
    // No settings file of ours comes near this; larger files are not read.
    static constexpr std::uintmax_t kMaxFileSize = 16u * 1024u * 1024u;

    explicit IniFile(char decimal = '.') : decimal_(decimal) {}

    // Replaces the contents with the file's; see LoadStatus.
    LoadStatus Load(const std::string& path);
    // Replaces the contents with `text` (lines may end in LF, CR LF or CR).
    // A leading UTF-8 byte order mark is taken off and remembered: Save
    // writes it back once, so a file keeps exactly the marks it had.
    void Parse(std::string_view text);
    // The whole file's text, lines ending in LF, without the leading mark.
    std::string Text() const;
    // Writes Text() atomically.  False with `error` set when it fails; the
    // old file is then untouched and no temporary file is left behind.
    bool Save(const std::string& path, std::string* error = nullptr) const;

    // The decimal separator of floats written and read (the window passes the
    // locale's).  Reading also accepts '.', so a file written under another
    // locale still reads.
    char DecimalSeparator() const { return decimal_; }
    void SetDecimalSeparator(char decimal) { decimal_ = decimal; }

    bool HasSection(std::string_view section) const;
    bool HasKey(std::string_view section, std::string_view key) const;
    // The value as written after '=', blanks around it removed; nullopt when
    // the section or key is missing.
    std::optional<std::string> Value(std::string_view section, std::string_view key) const;

    std::string ReadString(std::string_view section, std::string_view key, std::string_view fallback) const;
    // A decimal integer that fits 32 bits, else `fallback`.
    std::int32_t ReadInteger(std::string_view section, std::string_view key, std::int32_t fallback) const;
    // A decimal number, else `fallback`.
    long double ReadFloat(std::string_view section, std::string_view key, long double fallback) const;
    // An integer, true when it is not 0; else `fallback`.
    bool ReadBool(std::string_view section, std::string_view key, bool fallback) const;

    // Sets the value of an existing key in place (keeping its spelling) or
    // adds the key after the section's last key, adding the section at the
    // end when it is missing.  Line breaks in names and values would split
    // the line and are written as spaces.
    void WriteString(std::string_view section, std::string_view key, std::string_view value);
    void WriteInteger(std::string_view section, std::string_view key, std::int32_t value);
    // General format, 15 significant digits, the file's decimal separator.
    void WriteFloat(std::string_view section, std::string_view key, long double value);
    // 1 or 0.
    void WriteBool(std::string_view section, std::string_view key, bool value);

    // Names in file order, as spelled in the file.
    std::vector<std::string> Sections() const;
    std::vector<std::string> Keys(std::string_view section) const;

private:
    struct Line {
        std::string text;   // the line as read or written
        std::string key;    // trimmed key; empty for other lines
        std::string value;  // trimmed value
        bool isKey = false;
    };
    struct Section {
        std::string name;    // trimmed name
        std::string header;  // the header line as read or written
        bool hasHeader = false;
        bool named = false;  // false for the lines before the first header
                             // and after a broken header: never looked up
        std::vector<Line> lines;
    };

    const Section* FindSection(std::string_view name) const;
    Section* FindSection(std::string_view name);
    static const Line* FindKey(const Section& s, std::string_view key);

    static constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

    std::vector<Section> sections_;
    char decimal_;
    bool byteOrderMark_ = false;
};
