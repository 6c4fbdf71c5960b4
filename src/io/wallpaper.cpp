#include "io/wallpaper.h"

#include <cstdio>
#include <cstdlib>

#include <QDir>
#include <QFileInfo>
#include <QString>
#include <QUrl>

#include "core/qt_text.h"
#include "document/program_folder.h"
#include "document/working_document.h"
#include "io/image_files.h"

namespace {

// An unset variable and an empty one give the same result, so callers test only for empty.
std::string EnvOf(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

// Changes ASCII letters only, whatever the locale; other bytes stay as they are.
std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// Takes one whole name, already in lower case. The match is exact, unlike the substring search
// DetectDesktop uses for session names.
Desktop DesktopOfName(const std::string& lowerName) {
    if (lowerName == "gnome" || lowerName == "unity" || lowerName == "budgie" || lowerName == "pantheon" ||
        lowerName == "gnome-flashback" || lowerName == "gnome-classic")
        return Desktop::Gnome;
    if (lowerName == "x-cinnamon" || lowerName == "cinnamon") return Desktop::Cinnamon;
    if (lowerName == "mate") return Desktop::Mate;
    if (lowerName == "kde" || lowerName == "plasma") return Desktop::KdePlasma;
    if (lowerName == "xfce") return Desktop::Xfce;
    return Desktop::Unknown;
}

// gsettings parses its value argument as GVariant text, so the value is quoted here; callers pass
// it raw.
ProgramRun Gsettings(const char* schema, const char* key, const std::string& value, bool optional = false) {
    return {"gsettings", {"set", schema, key, GVariantStringLiteral(value)}, optional};
}

std::string PlasmaScript(const std::string& uri, WallpaperStyle style) {
    return "var all = desktops();\n"
           "for (var i = 0; i < all.length; ++i) {\n"
           "    var d = all[i];\n"
           "    d.wallpaperPlugin = \"org.kde.image\";\n"
           "    d.currentConfigGroup = [\"Wallpaper\", \"org.kde.image\", \"General\"];\n"
           "    d.writeConfig(\"Image\", " +
           JsStringLiteral(uri) + ");\n" +
           (style == WallpaperStyle::Tiled ? "    d.writeConfig(\"FillMode\", 3);\n" : "") + "}\n";
}

// XFCE's image-style values: 0 none, 1 centred, 2 tiled, 3 stretched, 4 scaled, 5 zoomed.
constexpr const char* kXfceTiled = "2";

constexpr const char* kXfceChannel = "xfce4-desktop";

}  // namespace

std::string DefaultWallpaperFolder() { return ChooseProgramFolders(FolderInputsOfProcess()).data; }

std::string WallpaperPath(const std::string& folder) {
    const QString absolute = QDir(QText(folder)).absolutePath();
    return StdText(absolute + "/" + QText(kWallpaperFileName));
}

DesktopEnvironment DesktopEnvironmentOfProcess() {
    return {EnvOf("XDG_CURRENT_DESKTOP"), EnvOf("DESKTOP_SESSION"), EnvOf("KDE_FULL_SESSION")};
}

// Asks the variables in turn and takes the first answer: the list of desktop names, then the
// session name, then the KDE flag. "ubuntu:GNOME" is tried as "ubuntu", which is unknown, and then
// as "gnome", which decides.
Desktop DetectDesktop(const DesktopEnvironment& env) {
    // XDG_CURRENT_DESKTOP lists names, most specific first ("ubuntu:GNOME").
    const std::string current = Lower(env.currentDesktop);
    std::size_t start = 0;
    for (;;) {
        const std::size_t colon = current.find(':', start);
        // On the last name the count is npos, which takes the rest of the string. An empty name is
        // simply unknown.
        const Desktop d = DesktopOfName(current.substr(start, colon == std::string::npos ? colon : colon - start));
        if (d != Desktop::Unknown) return d;
        if (colon == std::string::npos) break;
        start = colon + 1;
    }
    // Session names are searched for substrings, so the order counts: "xubuntu" contains "ubuntu"
    // and must meet the Xfce test first, just as "ubuntu-mate" must meet the Mate test before the
    // Gnome one.
    const std::string session = Lower(env.desktopSession);
    if (session.find("cinnamon") != std::string::npos) return Desktop::Cinnamon;
    if (session.find("mate") != std::string::npos) return Desktop::Mate;
    if (session.find("plasma") != std::string::npos || session.find("kde") != std::string::npos)
        return Desktop::KdePlasma;
    if (session.find("xfce") != std::string::npos || session.find("xubuntu") != std::string::npos) return Desktop::Xfce;
    if (session.find("gnome") != std::string::npos || session.find("ubuntu") != std::string::npos)
        return Desktop::Gnome;
    if (Lower(env.kdeFullSession) == "true") return Desktop::KdePlasma;
    return Desktop::Unknown;
}

std::string GVariantStringLiteral(std::string_view text) {
    std::string out = "'";
    for (const char ch : text) {
        // char may be signed; without the cast a UTF-8 byte of 0x80 or more could be negative,
        // pass for a control character and be escaped.
        const auto c = static_cast<unsigned char>(ch);
        if (ch == '\\' || ch == '\'') {
            out += '\\';
            out += ch;
        } else if (c < 0x20 || c == 0x7F) {
            // Room for the six characters of an escape and the closing null.
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", c);
            out += buf;
        } else {
            out += ch;
        }
    }
    out += '\'';
    return out;
}

std::string JsStringLiteral(std::string_view utf8) {
    const QString text = QText(utf8);
    std::string out = "\"";
    for (const QChar q : text) {
        const char16_t u = q.unicode();
        const bool plain = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '/' ||
                           u == '.' || u == '_' || u == '-';
        if (plain) {
            out += static_cast<char>(u);
        } else {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned>(u));
            out += buf;
        }
    }
    out += '"';
    return out;
}

std::string FileUri(const std::string& path) {
    return StdText(QUrl::fromLocalFile(QText(path)).toString(QUrl::FullyEncoded));
}

std::vector<WallpaperAlternative> WallpaperCommands(Desktop desktop, const std::string& path, WallpaperStyle style) {
    const std::string uri = FileUri(path);
    const bool tiled = style == WallpaperStyle::Tiled;
    switch (desktop) {
        case Desktop::Gnome: {
            // The dark style has its own key on newer GNOME; older ones lack it.
            WallpaperAlternative way = {Gsettings("org.gnome.desktop.background", "picture-uri", uri),
                                        Gsettings("org.gnome.desktop.background", "picture-uri-dark", uri, true)};
            if (tiled) way.push_back(Gsettings("org.gnome.desktop.background", "picture-options", "wallpaper"));
            return {way};
        }
        case Desktop::Cinnamon: {
            WallpaperAlternative way = {Gsettings("org.cinnamon.desktop.background", "picture-uri", uri)};
            if (tiled) way.push_back(Gsettings("org.cinnamon.desktop.background", "picture-options", "wallpaper"));
            return {way};
        }
        case Desktop::Mate: {
            WallpaperAlternative way = {Gsettings("org.mate.background", "picture-filename", path)};
            if (tiled) way.push_back(Gsettings("org.mate.background", "picture-options", "wallpaper"));
            return {way};
        }
        case Desktop::KdePlasma: {
            // The tool came with Plasma 5.24; before it, the shell's script
            // interface, which alone sets the fill mode too.
            std::vector<WallpaperAlternative> ways;
            if (!tiled) ways.push_back({{"plasma-apply-wallpaperimage", {path}}});
            for (const char* qdbus : {"qdbus6", "qdbus", "qdbus-qt5"})
                ways.push_back({{qdbus,
                                 {"org.kde.plasmashell", "/PlasmaShell", "org.kde.PlasmaShell.evaluateScript",
                                  PlasmaScript(uri, style)}}});
            return ways;
        }
        case Desktop::Xfce: {
            // Without a listing: the first monitor's first workspace, created if missing.
            const std::string base = "/backdrop/screen0/monitor0/workspace0/";
            WallpaperAlternative way = {
                {"xfconf-query", {"-c", kXfceChannel, "-p", base + "last-image", "-n", "-t", "string", "-s", path}}};
            if (tiled)
                way.push_back({"xfconf-query",
                               {"-c", kXfceChannel, "-p", base + "image-style", "-n", "-t", "int", "-s", kXfceTiled}});
            return {way};
        }
        case Desktop::Unknown: break;
    }
    return {};
}

ProgramRun XfceListCommand() { return {"xfconf-query", {"-c", kXfceChannel, "-l"}}; }

WallpaperAlternative XfceSetCommands(std::string_view listing, const std::string& path, WallpaperStyle style) {
    WallpaperAlternative runs;
    std::size_t start = 0;
    while (start < listing.size()) {
        std::size_t end = listing.find('\n', start);
        if (end == std::string_view::npos) end = listing.size();
        std::string_view line = listing.substr(start, end - start);
        start = end + 1;
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.remove_suffix(1);
        constexpr std::string_view prefix = "/backdrop/", suffix = "/last-image";
        // Only the channel's own image properties, which cannot pass for options.
        if (line.size() > prefix.size() + suffix.size() && line.substr(0, prefix.size()) == prefix &&
            line.substr(line.size() - suffix.size()) == suffix) {
            runs.push_back({"xfconf-query", {"-c", kXfceChannel, "-p", std::string(line), "-s", path}});
            if (style == WallpaperStyle::Tiled) {
                const std::string styleKey = std::string(line.substr(0, line.size() - suffix.size())) + "/image-style";
                runs.push_back(
                    {"xfconf-query", {"-c", kXfceChannel, "-p", styleKey, "-n", "-t", "int", "-s", kXfceTiled}});
            }
        }
    }
    return runs;
}

std::string NoTiledStyleMessage(const std::string& path) {
    return "The picture was saved as \"" + path +
           "\". This desktop cannot be asked to show it or to tile it; choose it as the wallpaper in the desktop's "
           "settings, with the tiled style.";
}

bool SetAsWallpaper(WorkingDocument& doc, const std::string& wallpaperFolder, const DesktopEnvironment& env,
                    WallpaperStyle style) {
    Host& host = doc.host();
    const std::string folder = wallpaperFolder.empty() ? DefaultWallpaperFolder() : wallpaperFolder;
    if (!QDir().mkpath(QText(folder))) {
        host.ShowError("Cannot create the folder \"" + folder + "\".");
        return false;
    }
    // Absolute, so the path can never be read as an option.
    const std::string path = WallpaperPath(folder);
    std::string error;
    if (!SaveImageFile(path, doc.Display, &error)) {
        host.ShowError(error);
        return false;
    }

    const Desktop desktop = DetectDesktop(env);
    std::vector<WallpaperAlternative> ways = WallpaperCommands(desktop, path, style);
    if (desktop == Desktop::Xfce) {
        std::string listing;
        if (host.RunProgram(XfceListCommand().program, XfceListCommand().args, &listing)) {
            WallpaperAlternative every = XfceSetCommands(listing, path, style);
            if (!every.empty()) ways.insert(ways.begin(), std::move(every));
        }
    }
    if (ways.empty()) {
        host.Inform(style == WallpaperStyle::Tiled
                        ? NoTiledStyleMessage(path)
                        : "The picture was saved as \"" + path +
                              "\". This desktop cannot be asked to show it; choose it as the wallpaper in the "
                              "desktop's settings.");
        return false;
    }
    for (const WallpaperAlternative& way : ways) {
        bool worked = true;
        for (const ProgramRun& run : way) {
            const bool ok = host.RunProgram(run.program, run.args, nullptr);
            if (!ok && !run.optional) {
                worked = false;
                break;
            }
        }
        if (worked) return true;
    }
    host.Inform("The picture was saved as \"" + path + "\", but the desktop did not take it as its wallpaper" +
                (style == WallpaperStyle::Tiled ? " in the tiled style" : "") +
                "; choose it as the wallpaper in the desktop's settings" +
                (style == WallpaperStyle::Tiled ? ", with the tiled style." : "."));
    return false;
}

bool SetAsWallpaper(WorkingDocument& doc, const std::string& folder, WallpaperStyle style) {
    return SetAsWallpaper(doc, folder, DesktopEnvironmentOfProcess(), style);
}
