#pragma once
// Where the program keeps its files.  Three folders:
//   settings  "VornTile.ini"
//   state     the activity log "VornLog.txt" and the recovery copy
//   data      the wallpaper picture "VornTile.bmp"
// chosen in this order:
//   1. TESSELLOR_HOME, when it is set and not empty: all three there;
//   2. the executable's folder when a "VornTile.ini" already stands there and
//      the folder is not an installed tree's bin folder (a portable install):
//      all three there;
//   3. otherwise the user's XDG folders, each "<base>/tessellor99":
//      $XDG_CONFIG_HOME (default ~/.config) for the settings,
//      $XDG_STATE_HOME (default ~/.local/state) for the state,
//      $XDG_DATA_HOME (default ~/.local/share) for the data.
//      A relative XDG value counts as unset, as the XDG rules say.
// Earlier versions wrote the settings beside any writable executable and the
// log beside the settings; `FindProgramFolders` carries such files over into
// the XDG folders once (copied when the new file does not exist yet, the old
// one then removed where it may be).  The window and the command line share
// the rule, whichever of them runs.

#include <string>
#include <string_view>
#include <vector>

inline constexpr std::string_view kSettingsFileName = "VornTile.ini";
inline constexpr std::string_view kLogFileName = "VornLog.txt";
inline constexpr const char* kProgramHomeVariable = "TESSELLOR_HOME";
// The folder name under each XDG base.
inline constexpr std::string_view kXdgFolderName = "tessellor99";

enum class FolderKind { Home, Portable, Xdg };

struct ProgramFolders {
    FolderKind kind = FolderKind::Xdg;
    std::string settings, state, data;
};

// What the rule reads; empty means "not available".
struct FolderInputs {
    std::string home;              // TESSELLOR_HOME
    std::string executableFolder;  // the running executable's folder
    std::string userHome;          // $HOME
    std::string xdgConfigHome, xdgStateHome, xdgDataHome;
};

// The rule above on given inputs, creating nothing.  Folders are absolute,
// without a trailing separator.
ProgramFolders ChooseProgramFolders(const FolderInputs& in);

// A file of an earlier version's place and where it goes now.
struct CarriedFile {
    std::string from, to;
};
// The files to carry over into XDG folders `now` (empty for the other
// kinds): "VornTile.ini" from an installed tree's bin folder, and
// "VornLog.txt" from that folder or from the settings folder, where the
// earlier versions kept the log.
std::vector<CarriedFile> FilesToCarryOver(const FolderInputs& in, const ProgramFolders& now);
// Copies each file whose target does not exist yet (through a temporary
// file), then removes the old one; a failure leaves both places as they were.
// Returns the texts of what could not be done (empty when all went well).
std::vector<std::string> CarryOver(const std::vector<CarriedFile>& files);

// An installed tree's bin folder: "<prefix>/bin" with the desktop entry in
// "<prefix>/share/applications".
bool IsInstalledBinFolder(std::string_view folder);

// The inputs of this process (the executable's folder needs a
// QCoreApplication; without one that step is skipped).
FolderInputs FolderInputsOfProcess();
// The rule on this process: creates the three folders and carries the old
// files over (once per process).
ProgramFolders FindProgramFolders();
// Each of FindProgramFolders()'s folders.  StateFolder() is where the log and
// the recovery copy live.
std::string SettingsFolder();
std::string StateFolder();
std::string DataFolder();

// Kept for callers that want one folder: the settings folder.
std::string FindProgramFolder();

// "<folder>/VornTile.ini" and "<folder>/VornLog.txt".
std::string SettingsFileIn(std::string_view folder);
std::string LogFileIn(std::string_view folder);

// The desktop entry's id, in reverse-DNS form (its file is "<id>.desktop").
inline constexpr std::string_view kDesktopId = "io.github.tessellor.Tessellor99";
