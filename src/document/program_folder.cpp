#include "document/program_folder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include <QDir>
#include <QFileInfo>
#include <QString>

#include "core/atomic_file.h"
#include "core/qt_text.h"

namespace fs = std::filesystem;

namespace {

std::string Absolute(std::string_view folder) {
    return StdText(QDir::cleanPath(QFileInfo(QText(folder)).absoluteFilePath()));
}

std::string Joined(std::string_view folder, std::string_view name) {
    std::string path(folder);
    // "/a" and "/a/" give the same path; an empty folder gives the bare file name.
    if (!path.empty() && path.back() != '/') path += '/';
    path += name;
    return path;
}

bool IsFile(const std::string& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

// An XDG base: the variable when it is an absolute path, else the default
// under the user's home.
std::string XdgBase(const std::string& value, const std::string& userHome, std::string_view fallback) {
    if (!value.empty() && value.front() == '/') return Absolute(value);
    return Absolute(Joined(userHome.empty() ? std::string("/") : userHome, fallback));
}

std::string EnvOf(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

std::string ExecutableFolder() {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec || exe.empty()) return {};
    return exe.parent_path().string();
}

}  // namespace

bool IsInstalledBinFolder(std::string_view folder) {
    if (folder.empty()) return false;
    const fs::path bin = fs::path(Absolute(folder));
    if (bin.filename() != "bin") return false;
    const fs::path apps = bin.parent_path() / "share" / "applications";
    return IsFile((apps / (std::string(kDesktopId) + ".desktop")).string()) ||
           IsFile((apps / "tessellor99.desktop").string());
}

ProgramFolders ChooseProgramFolders(const FolderInputs& in) {
    if (!in.home.empty()) {
        const std::string home = Absolute(in.home);
        return {FolderKind::Home, home, home, home};
    }
    if (!in.executableFolder.empty()) {
        const std::string exe = Absolute(in.executableFolder);
        if (IsFile(SettingsFileIn(exe)) && !IsInstalledBinFolder(exe)) return {FolderKind::Portable, exe, exe, exe};
    }
    ProgramFolders f;
    f.kind = FolderKind::Xdg;
    f.settings = Joined(XdgBase(in.xdgConfigHome, in.userHome, ".config"), kXdgFolderName);
    f.state = Joined(XdgBase(in.xdgStateHome, in.userHome, ".local/state"), kXdgFolderName);
    f.data = Joined(XdgBase(in.xdgDataHome, in.userHome, ".local/share"), kXdgFolderName);
    return f;
}

std::vector<CarriedFile> FilesToCarryOver(const FolderInputs& in, const ProgramFolders& now) {
    std::vector<CarriedFile> files;
    if (now.kind != FolderKind::Xdg) return files;
    auto add = [&](const std::string& from, const std::string& to) {
        if (IsFile(from) && Absolute(from) != Absolute(to)) files.push_back({from, to});
    };
    if (IsInstalledBinFolder(in.executableFolder)) {
        const std::string exe = Absolute(in.executableFolder);
        add(SettingsFileIn(exe), SettingsFileIn(now.settings));
        add(LogFileIn(exe), LogFileIn(now.state));
    }
    add(LogFileIn(now.settings), LogFileIn(now.state));
    return files;
}

std::vector<std::string> CarryOver(const std::vector<CarriedFile>& files) {
    std::vector<std::string> problems;
    for (const CarriedFile& f : files) {
        std::error_code ec;
        if (fs::exists(f.to, ec)) continue;  // carried over before, or made anew since
        std::ifstream in(f.from, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (!in.good() && !in.eof()) {
            problems.push_back("Cannot read \"" + f.from + "\".");
            continue;
        }
        QDir().mkpath(QFileInfo(QText(f.to)).absolutePath());
        std::string reason;
        if (!WriteFileAtomically(f.to, bytes.data(), bytes.size(), &reason)) {
            problems.push_back("Cannot write \"" + f.to + "\": " + reason + ".");
            continue;
        }
        // An installed bin folder may belong to root: the old file then stays.
        fs::remove(f.from, ec);
    }
    return problems;
}

FolderInputs FolderInputsOfProcess() {
    FolderInputs in;
    in.home = EnvOf(kProgramHomeVariable);
    in.executableFolder = ExecutableFolder();
    in.userHome = EnvOf("HOME");
    if (in.userHome.empty()) in.userHome = StdText(QDir::homePath());
    in.xdgConfigHome = EnvOf("XDG_CONFIG_HOME");
    in.xdgStateHome = EnvOf("XDG_STATE_HOME");
    in.xdgDataHome = EnvOf("XDG_DATA_HOME");
    return in;
}

ProgramFolders FindProgramFolders() {
    const FolderInputs in = FolderInputsOfProcess();
    const ProgramFolders folders = ChooseProgramFolders(in);
    for (const std::string* dir : {&folders.settings, &folders.state, &folders.data}) QDir().mkpath(QText(*dir));
    // Once in effect: a file carried over stands at its new place from then on.
    CarryOver(FilesToCarryOver(in, folders));
    return folders;
}

std::string SettingsFolder() { return FindProgramFolders().settings; }
std::string StateFolder() { return FindProgramFolders().state; }
std::string DataFolder() { return FindProgramFolders().data; }
std::string FindProgramFolder() { return SettingsFolder(); }

std::string SettingsFileIn(std::string_view folder) { return Joined(folder, kSettingsFileName); }
std::string LogFileIn(std::string_view folder) { return Joined(folder, kLogFileName); }
