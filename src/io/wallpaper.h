#pragma once
// SetAsWallpaper1: the displayed picture saved as "VornTile.bmp" in the
// per-user data folder, then the desktop asked to show it.  The desktop is
// told through its own settings tool, each run as a program with an
// argument list (never a shell); the path is always one whole argument and
// is quoted for the tools that parse their value, so no file name can change
// what a command does.  No undo snapshot and no log line; the wallpaper
// style (centred or tiled) is left as the desktop has it, except by
// SetAsWallpaperTiled1, which also asks for the tiled style.

#include <string>
#include <string_view>
#include <vector>

class WorkingDocument;

inline constexpr std::string_view kWallpaperFileName = "VornTile.bmp";

// The program's data folder (TESSELLOR_HOME, a portable install's folder,
// or "$XDG_DATA_HOME/tessellor99"), not created here.
std::string DefaultWallpaperFolder();
// "<absolute folder>/VornTile.bmp".
std::string WallpaperPath(const std::string& folder);

enum class Desktop { Unknown, Gnome, Cinnamon, Mate, KdePlasma, Xfce };

// The variables that name the running desktop.
struct DesktopEnvironment {
    std::string currentDesktop;  // XDG_CURRENT_DESKTOP, e.g. "ubuntu:GNOME"
    std::string desktopSession;  // DESKTOP_SESSION, e.g. "plasma"
    std::string kdeFullSession;  // KDE_FULL_SESSION, "true" under Plasma
};
DesktopEnvironment DesktopEnvironmentOfProcess();
Desktop DetectDesktop(const DesktopEnvironment& env);

struct ProgramRun {
    std::string program;
    std::vector<std::string> args;
    // A run whose failure does not fail its alternative (a key that only
    // newer desktops have).
    bool optional = false;
    friend bool operator==(const ProgramRun&, const ProgramRun&) = default;
};
// One way of setting the wallpaper: it worked when every run that is not
// optional exited with status 0.
using WallpaperAlternative = std::vector<ProgramRun>;

// Set as Wallpaper leaves the desktop's style as it is; Set as Wallpaper
// (Tiled) also sets the desktop's tiled style.
enum class WallpaperStyle { Keep, Tiled };

// The ways to try in order, until one works; none for an unknown desktop.
// With Tiled every way also sets the tiled style: GNOME and Cinnamon
// picture-options 'wallpaper', MATE the same key of its own schema, XFCE
// image-style 2, KDE Plasma the image plugin's FillMode 3 (through the
// shell's script interface, which sets both).
std::vector<WallpaperAlternative> WallpaperCommands(Desktop desktop, const std::string& path,
                                                    WallpaperStyle style = WallpaperStyle::Keep);
// XFCE keeps one image per monitor and workspace: the listing of its
// desktop channel names them, and each gets the picture.
ProgramRun XfceListCommand();
WallpaperAlternative XfceSetCommands(std::string_view listing, const std::string& path,
                                     WallpaperStyle style = WallpaperStyle::Keep);

// Quoting for the tools' own value syntax.
// A GVariant text string ('...' with \\, \' and control characters escaped).
std::string GVariantStringLiteral(std::string_view text);
// A JavaScript string literal in which every character but letters, digits
// and "/._-" is written as \uXXXX.
std::string JsStringLiteral(std::string_view utf8);
// "file:///..." with the path percent-encoded.
std::string FileUri(const std::string& path);

// The command.  Writes the display's picture as a BMP into `folder`
// (DefaultWallpaperFolder() when that is empty), replacing
// the file; a write failure is shown and ends the command before the desktop
// is touched.  When the desktop is unknown or refuses, a message tells where
// the file is.  True when the desktop took the picture.
bool SetAsWallpaper(WorkingDocument& doc, const std::string& folder, const DesktopEnvironment& env,
                    WallpaperStyle style = WallpaperStyle::Keep);
bool SetAsWallpaper(WorkingDocument& doc, const std::string& folder, WallpaperStyle style = WallpaperStyle::Keep);

// The message when the desktop has no tiled style this program can set.
std::string NoTiledStyleMessage(const std::string& path);
