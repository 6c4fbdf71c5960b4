#include "document/settings.h"

#include <cmath>
#include <limits>
#include <optional>

#include "core/number_format.h"
#include "core/pixel_math.h"
#include "document/effect_store.h"

namespace {

// This one integer vouches for the whole file: where it is missing, malformed or 0, the loaders
// act as if no settings had been saved. EffectValsKey(6) builds the same text.
constexpr std::string_view kPresenceKey = "EffectVals6";

std::string EffectValsKey(int n) { return "EffectVals" + std::to_string(n); }

// Adds one line of the form "key: what; used is used instead". With a null list the note is
// dropped, and the caller still gets its fallback.
void Problem(std::vector<std::string>* problems, std::string_view key, std::string_view what, std::string_view used) {
    if (problems)
        problems->push_back(std::string(key) + ": " + std::string(what) + "; " + std::string(used) +
                            " is used instead");
}

// An integer key: the value, or `fallback` (noted when the key was present).
std::int32_t ReadIntegerNoting(const IniFile& ini, std::string_view section, std::string_view key,
                               std::int32_t fallback, std::vector<std::string>* problems) {
    // Uses Value and not ReadInteger, which would return the fallback for a missing key and a
    // malformed one alike; only the malformed one is worth a note.
    const auto text = ini.Value(section, key);
    if (!text) return fallback;
    if (const ValueReading r = ReadValueText(*text, ValueType::Int32, ValueText::Whole))
        return static_cast<std::int32_t>(r.value);
    Problem(problems, key, InvalidIntegerMessage(*text), std::to_string(fallback));
    return fallback;
}

std::int32_t ClampToInt32(long double v) {
    // NaN passes both range tests below, since comparisons with it are false, and converting it to
    // an integer is undefined, so it is settled first.
    if (std::isnan(v)) return 0;
    constexpr long double lo = std::numeric_limits<std::int32_t>::min();
    constexpr long double hi = std::numeric_limits<std::int32_t>::max();
    // The limits are tested before the conversion, because casting a value outside the range is
    // undefined: 1e12 becomes 2147483647. Both limits are whole numbers, so rounding a value
    // between them cannot leave the range.
    if (v < lo) return std::numeric_limits<std::int32_t>::min();
    if (v > hi) return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(RoundHalfEven(v));
}

std::string WithTrailingSeparator(std::string_view folder) {
    std::string s(folder);
    // Empty stays empty, because adding the slash would turn it into the root folder.
    if (!s.empty() && s.back() != '/') s += '/';
    return s;
}

}  // namespace

bool SettingsPresent(const IniFile& ini) { return ini.ReadInteger(kEffectValsSection, kPresenceKey, 0) != 0; }

void ReadEffectValues(const IniFile& ini, EffectStore& store, std::vector<std::string>* problems) {
    for (int n = 0; n < static_cast<int>(store.EffectVals.size()); ++n) {
        auto& slot = store.EffectVals[static_cast<std::size_t>(n)];
        slot = ReadIntegerNoting(ini, kEffectValsSection, EffectValsKey(n), slot, problems);
    }
    for (const NamedValue& v : NamedValues()) {
        // Where a present file lacks the key, the value's own fallback (the
        // peaks, wavelengths, scale and turbulence read as 0 there).
        const long double fallback = v.WhenAbsent();
        switch (v.type) {
            case ValueType::Float32: {
                const auto text = ini.Value(kEffectValsSection, v.key);
                long double value = fallback;
                if (text) {
                    // The file's separator, or else a point.
                    ValueReading r = ReadValueText(*text, v.type, ValueText::Decimal, ini.DecimalSeparator());
                    if (r.problem == ValueTextProblem::NotNumber && ini.DecimalSeparator() != '.')
                        r = ReadValueText(*text, v.type, ValueText::Decimal, '.');
                    if (r) value = r.value;
                    else if (r.problem == ValueTextProblem::OutOfRange)
                        Problem(problems, v.key, OutOfRangeMessage(*text), FormatGeneral15(fallback));
                    else Problem(problems, v.key, InvalidFloatMessage(*text), FormatGeneral15(fallback));
                }
                store.Set(v, value);
                break;
            }
            case ValueType::Float64:
                // The one double (the wave phase) is kept as a whole number.
            case ValueType::Int32:
            case ValueType::Colour:
                store.Set(v, ReadIntegerNoting(ini, kEffectValsSection, v.key, static_cast<std::int32_t>(fallback),
                                               problems));
                break;
            case ValueType::Bool: {
                // The low byte of the integer is the Boolean.
                const std::int32_t i =
                    ReadIntegerNoting(ini, kEffectValsSection, v.key, static_cast<std::int32_t>(fallback), problems);
                store.Set(v, (i & 0xFF) != 0 ? 1 : 0);
                break;
            }
        }
    }
}

void WriteEffectValues(IniFile& ini, const EffectStore& store) {
    for (int n = 0; n < static_cast<int>(store.EffectVals.size()); ++n)
        ini.WriteInteger(kEffectValsSection, EffectValsKey(n), store.EffectVals[static_cast<std::size_t>(n)]);
    for (const NamedValue& v : NamedValues()) {
        const long double value = store.Get(v);
        switch (v.type) {
            case ValueType::Float32: ini.WriteFloat(kEffectValsSection, v.key, value); break;
            case ValueType::Float64:  // rounded half to even
            case ValueType::Int32: ini.WriteInteger(kEffectValsSection, v.key, ClampToInt32(value)); break;
            case ValueType::Colour:
                ini.WriteInteger(kEffectValsSection, v.key, static_cast<std::int32_t>(static_cast<TColor>(value)));
                break;
            case ValueType::Bool: ini.WriteBool(kEffectValsSection, v.key, value != 0); break;
        }
    }
}

bool LoadMainSettings(const IniFile& ini, EffectStore& store, MainWindowSettings& settings,
                      std::string_view programFolder) {
    if (!SettingsPresent(ini)) return false;
    // No problem list is passed, so malformed effect values take their fallback without a note.
    ReadEffectValues(ini, store);
    const auto& s = kMainFormSection;
    // A missing key sets the number given here, not the one settings held before. Status and
    // UndoLevels further down are the exceptions and keep the caller's value.
    settings.Top = ini.ReadInteger(s, "Top", 1);
    settings.Left = ini.ReadInteger(s, "Left", 195);
    settings.Width = ini.ReadInteger(s, "Width", 541);
    settings.Height = ini.ReadInteger(s, "Height", 446);
    settings.PenStyle = ini.ReadInteger(s, "PenStyle", 0);
    settings.DefaultDirectory = ini.ReadString(s, "Default Directory", WithTrailingSeparator(programFolder));
    // Only exactly 1 turns the prompt on, so a 2 turns it off, whereas SaveWithLog below accepts
    // anything but 0. Text that is not an integer counts as the default 1.
    settings.PromptForSaveAtTermination = ini.ReadInteger(s, "SaveDlg", 1) == 1;
    settings.SaveImageWithLogFileName = ini.ReadInteger(s, "SaveWithLog", 0) != 0;
    switch (ini.ReadInteger(s, "Status", 1)) {
        case 2: settings.Status = WindowStatus::Minimized; break;
        case 3: settings.Status = WindowStatus::Maximized; break;
        // Any other number, 1 included, leaves the status the caller put in.
        default: break;
    }
    const std::int32_t undo = ini.ReadInteger(s, "UndoLevels", settings.UndoLevels);
    // A count outside 1 to kMaxUndoLevels is ignored and not clamped: 0 keeps the earlier setting.
    if (undo >= 1 && undo <= kMaxUndoLevels) settings.UndoLevels = undo;
    return true;
}

void SaveMainSettings(IniFile& ini, const EffectStore& store, const MainWindowSettings& settings) {
    WriteEffectValues(ini, store);
    const auto& s = kMainFormSection;
    ini.WriteInteger(s, "SaveDlg", settings.PromptForSaveAtTermination ? 1 : 0);
    ini.WriteInteger(s, "SaveWithLog", settings.SaveImageWithLogFileName ? 1 : 0);
    // A style outside 1 to kLastPenStyle is stored as 0, the same number a missing key reads as.
    const bool penItem = settings.PenStyle >= 1 && settings.PenStyle <= kLastPenStyle;
    ini.WriteInteger(s, "PenStyle", penItem ? settings.PenStyle : 0);
    ini.WriteString(s, "Default Directory", settings.DefaultDirectory);
    // For a minimized or maximized window the four bounds are not written, so those of the last
    // normal state stay in the file. This works only if ini was loaded from the existing file; in
    // an empty one the keys stay missing and the next load uses its defaults.
    if (settings.Status == WindowStatus::Normal) {
        ini.WriteInteger(s, "Top", settings.Top);
        ini.WriteInteger(s, "Left", settings.Left);
        ini.WriteInteger(s, "Width", settings.Width);
        ini.WriteInteger(s, "Height", settings.Height);
    }
    // The enumerator's number goes into the file and LoadMainSettings recognises 2 and 3, so
    // renumbering WindowStatus would change the meaning of saved files.
    ini.WriteInteger(s, "Status", static_cast<std::int32_t>(settings.Status));
    ini.WriteInteger(s, "UndoLevels", settings.UndoLevels);
}

bool LoadToolBoxSettings(const IniFile& ini, ToolBoxSettings& settings) {
    if (!SettingsPresent(ini)) return false;
    const auto& s = kToolBoxSection;
    settings.Top = ini.ReadInteger(s, "Top", 1);
    settings.Left = ini.ReadInteger(s, "Left", 3);
    settings.PenColor = static_cast<TColor>(ini.ReadInteger(s, "Pen Color", 0));
    settings.BrushColor = static_cast<TColor>(ini.ReadInteger(s, "Brush Color", 16777215));
    settings.PenSize = ini.ReadString(s, "Pen Size", "2");
    settings.Preview = ini.ReadBool(s, "Preview", false);
    return true;
}

void SaveToolBoxSettings(IniFile& ini, const ToolBoxSettings& settings) {
    const auto& s = kToolBoxSection;
    ini.WriteInteger(s, "Top", settings.Top);
    ini.WriteInteger(s, "Left", settings.Left);
    ini.WriteInteger(s, "Pen Color", static_cast<std::int32_t>(settings.PenColor));
    ini.WriteInteger(s, "Brush Color", static_cast<std::int32_t>(settings.BrushColor));
    ini.WriteString(s, "Pen Size", settings.PenSize);
    // Written once the preview has been switched on, so a file that never
    // had it stays as it was.
    if (settings.Preview || ini.HasKey(s, "Preview")) ini.WriteBool(s, "Preview", settings.Preview);
}


bool LoadFilterSettings(const IniFile& ini, FilterTexts& texts) {
    if (!SettingsPresent(ini)) return false;
    // Keys, defaults and texts are matched by index; changing the order or length of one means
    // changing the others with it.
    for (std::size_t i = 0; i < kFilterKeys.size(); ++i)
        texts[i] = ini.ReadString(kFilterSection, kFilterKeys[i], kFilterDefaults[i]);
    return true;
}

void SaveFilterSettings(IniFile& ini, const FilterTexts& texts) {
    for (std::size_t i = 0; i < kFilterKeys.size(); ++i) ini.WriteString(kFilterSection, kFilterKeys[i], texts[i]);
}

bool LoadJpegSettings(const IniFile& ini, JpegDialogSettings& settings) {
    if (!SettingsPresent(ini)) return false;
    // Lives in the main window's section, not one of its own, and is passed on as unchecked text.
    settings.Quality = ini.ReadString(kMainFormSection, "JPGComp", "90");
    return true;
}

void SaveJpegSettings(IniFile& ini, const JpegDialogSettings& settings) {
    ini.WriteString(kMainFormSection, "JPGComp", settings.Quality);
}

// Gives the message to show at start, or an empty string when there is nothing to tell. A missing
// file belongs to the second case, as it is normal on a first run.
std::string SettingsFileProblem(const std::string& path, IniFile::LoadStatus status) {
    switch (status) {
        case IniFile::LoadStatus::Unreadable:
            return "The settings file \"" + path +
                   "\" cannot be read. The program starts with its built-in settings and leaves the file as it is.";
        case IniFile::LoadStatus::TooLarge:
            return "The settings file \"" + path + "\" is larger than " +
                   std::to_string(IniFile::kMaxFileSize / (1024 * 1024)) +
                   " MiB and was not read. The program starts with its built-in settings and leaves the file as "
                   "it is.";
        case IniFile::LoadStatus::Loaded:
        case IniFile::LoadStatus::Missing: break;
    }
    return {};
}

// The returned object can be used whatever happened: after a failed load it is empty,
// SettingsPresent is false, and the loaders leave their targets as they were. A non-null problem
// is overwritten in either case, with empty text on success.
IniFile LoadSettingsFile(const std::string& path, char decimal, std::string* problem) {
    IniFile ini(decimal);
    const IniFile::LoadStatus status = ini.Load(path);
    if (problem) *problem = SettingsFileProblem(path, status);
    return ini;
}

// Reads the file afresh, so that write works on what it holds now and not on a copy from program
// start. A missing file is no obstacle: write gets an empty IniFile and Save creates the file.
// When the file is refused, write is not called.
bool UpdateSettingsFile(const std::string& path, const std::function<void(IniFile&)>& write, std::string* error,
                        char decimal) {
    IniFile ini(decimal);
    const IniFile::LoadStatus status = ini.Load(path);
    // A file that could not be read (or was too large to read) may hold what
    // the user still needs: replacing it would lose that without a word.
    if (status == IniFile::LoadStatus::Unreadable || status == IniFile::LoadStatus::TooLarge) {
        if (error)
            *error = "The settings file \"" + path + "\" " +
                     (status == IniFile::LoadStatus::TooLarge
                          ? "is larger than " + std::to_string(IniFile::kMaxFileSize / (1024 * 1024)) +
                                " MiB and was not read"
                          : std::string("cannot be read")) +
                     "; it was left as it is.";
        return false;
    }
    write(ini);
    return ini.Save(path, error);
}

// The store is touched only after the checks on the file have passed, so a result with an error
// leaves it unchanged. Single malformed values do not count as failure: they take their fallback,
// are listed in warnings, and ok is still true.
EffectSettingsResult LoadEffectSettingsFile(const std::string& path, EffectStore& store) {
    EffectSettingsResult result;
    IniFile ini;
    switch (ini.Load(path)) {
        case IniFile::LoadStatus::Loaded: break;
        case IniFile::LoadStatus::Missing:
            result.error = "The settings file \"" + path + "\" does not exist.";
            return result;
        case IniFile::LoadStatus::Unreadable:
            result.error = "The settings file \"" + path + "\" cannot be read.";
            return result;
        case IniFile::LoadStatus::TooLarge:
            result.error = "The settings file \"" + path + "\" is too large to be a settings file.";
            return result;
    }
    // SettingsPresent would be false here too; the separate test exists to give the more exact
    // message.
    if (!ini.HasSection(kEffectValsSection)) {
        result.error = "The settings file \"" + path + "\" has no section [EffectVals].";
        return result;
    }
    if (!SettingsPresent(ini)) {
        result.error = "The settings file \"" + path +
                       "\" is ignored: \"EffectVals6\" in [EffectVals] is missing, 0 or not an integer.";
        return result;
    }
    ReadEffectValues(ini, store, &result.warnings);
    result.ok = true;
    return result;
}
