#pragma once
// The settings file "VornTile.ini".  Four windows keep their part of it: the
// main window (effect values and window options), the tool box (position and
// drawing colours), the custom filter dialog (its kernel texts) and the JPEG
// quality dialog (its quality text).  Each reads its part once when it is
// created and writes it once when it is destroyed.
//
// Every reader first applies the presence test: the integer "EffectVals6" of
// section "EffectVals" (default 0) must not be 0, otherwise the file counts
// as absent and the reader changes nothing.  Effect 6's own value is never 0
// in a file the program wrote, so an empty or foreign file is ignored.
//
// The readers and writers work on an IniFile; LoadSettingsFile and
// UpdateSettingsFile open and replace the file around them.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/colour.h"
#include "document/ini_file.h"

class EffectStore;

inline constexpr std::string_view kEffectValsSection = "EffectVals";
inline constexpr std::string_view kMainFormSection = "MainForm";
inline constexpr std::string_view kToolBoxSection = "ToolBox";
inline constexpr std::string_view kFilterSection = "Filter";

// The window state as the file stores it in "Status".
enum class WindowStatus : std::int32_t { Other = 0, Normal = 1, Minimized = 2, Maximized = 3 };

// Pen menu items by number, as "PenStyle" stores them: 0 Normal1,
// 1 MaskNotPen1 ... 11 XORPen1.
inline constexpr std::int32_t kLastPenStyle = 11;
// "UndoLevels" above this is taken for damage (each level is a slot held for
// the whole run); the current depth is kept instead.
inline constexpr std::int32_t kMaxUndoLevels = 10000;

// The main window's options.  The initial values are the window's designed
// start state: what a first run (or an ignored file) leaves in place.
struct MainWindowSettings {
    std::int32_t Top = 1;
    std::int32_t Left = 196;
    std::int32_t Width = 541;
    std::int32_t Height = 445;
    // Read: 2 means minimize after showing, 3 maximize; other values change
    // nothing.  Written: the state at shut-down; only Normal writes the four
    // geometry keys, so a maximized window keeps its last normal geometry.
    WindowStatus Status = WindowStatus::Normal;
    // 0..11, the checked Pen menu item; another value checks none.
    std::int32_t PenStyle = 0;
    // Where the open dialogs start.  Empty until the window sets it (the
    // program folder with a trailing separator); a present file without the
    // key gives that too.
    std::string DefaultDirectory;
    bool PromptForSaveAtTermination = false;  // "SaveDlg" == 1
    bool SaveImageWithLogFileName = false;    // "SaveWithLog" != 0
    std::int32_t UndoLevels = 15;             // MaxUndo
};

// The tool box's part; the initial values are the defaults when read.
struct ToolBoxSettings {
    std::int32_t Top = 1;
    std::int32_t Left = 3;
    TColor PenColor = 0;           // black
    TColor BrushColor = 16777215;  // white
    std::string PenSize = "2";     // the field's text as typed
    bool Preview = false;          // "Preview": the live preview of the panel's values
};

// The JPEG quality dialog's part: the text of its quality field, which also
// moves its slider.  It only presets the dialog; saving uses 90 until the
// dialog is confirmed.
struct JpegDialogSettings {
    std::string Quality = "90";
};

// --- Presence test and effect values ---------------------------------------
bool SettingsPresent(const IniFile& ini);

// Reads section "EffectVals" into `store` without the presence test:
// "EffectVals0".."EffectVals65" (a missing or non-integer value keeps the
// current one), then the named values with their defaults when read.  Each
// value that is present but unusable adds a line to `problems`.
void ReadEffectValues(const IniFile& ini, EffectStore& store, std::vector<std::string>* problems = nullptr);
// Writes one "EffectVals<n>" key per effect and the named values in table order:
// floats in the 15-digit format, Booleans 0/1, WvPhsVal rounded half to even.
void WriteEffectValues(IniFile& ini, const EffectStore& store);

// --- The four windows ---------------------------------------------------
// Each Load* applies the presence test and returns whether the file was
// taken; when it is not, nothing changes.  Each Save* writes unconditionally.

// `programFolder` gives the "Default Directory" default (a trailing '/' is
// added when missing).  "UndoLevels" falls back to `settings.UndoLevels`.
bool LoadMainSettings(const IniFile& ini, EffectStore& store, MainWindowSettings& settings,
                      std::string_view programFolder);
void SaveMainSettings(IniFile& ini, const EffectStore& store, const MainWindowSettings& settings);

bool LoadToolBoxSettings(const IniFile& ini, ToolBoxSettings& settings);
void SaveToolBoxSettings(IniFile& ini, const ToolBoxSettings& settings);

// The custom filter dialog's ten texts (`FilterModel::texts`: e1..e9, eDiv),
// their keys in the "Filter" section and the texts the dialog starts with.
using FilterTexts = std::array<std::string, 10>;
inline constexpr std::array<const char*, 10> kFilterKeys = {"e1", "e2", "e3", "e4", "e5",
                                                            "e6", "e7", "e8", "e9", "eDiv"};
inline constexpr std::array<const char*, 10> kFilterDefaults = {"2", "1", "1", "1", "-3", "-1", "1", "-1", "-1", "1"};
bool LoadFilterSettings(const IniFile& ini, FilterTexts& texts);
void SaveFilterSettings(IniFile& ini, const FilterTexts& texts);

bool LoadJpegSettings(const IniFile& ini, JpegDialogSettings& settings);
void SaveJpegSettings(IniFile& ini, const JpegDialogSettings& settings);

// --- The file -------------------------------------------------------------
// The file's contents; a missing, unreadable or oversized file gives an empty
// IniFile (every reader then keeps its values).  For an unreadable or
// oversized file `problem` (when given) receives a message for the user;
// otherwise it is emptied.
IniFile LoadSettingsFile(const std::string& path, char decimal = '.', std::string* problem = nullptr);
// That message for a load status; empty for a loaded or missing file.
std::string SettingsFileProblem(const std::string& path, IniFile::LoadStatus status);

// Reads the file as it is now, lets `write` change it and replaces it
// atomically, keeping every key the writer does not touch.  A file that
// exists but cannot be read, or is too large to read, is left alone
// (replacing it would lose what it holds).  False with `error` set on
// failure.
bool UpdateSettingsFile(const std::string& path, const std::function<void(IniFile&)>& write,
                        std::string* error = nullptr, char decimal = '.');

// The command line's --settings FILE: the "EffectVals" section into `store`,
// as the main window reads it.
struct EffectSettingsResult {
    bool ok = false;                    // the values were taken
    std::string error;                  // why not, when !ok
    std::vector<std::string> warnings;  // values that were present but unusable
};
EffectSettingsResult LoadEffectSettingsFile(const std::string& path, EffectStore& store);
