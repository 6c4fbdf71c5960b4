/*
 * Picks one folder from a list of candidates and builds file paths inside it. FindProgramFolder
 * collects the inputs from the running process and passes them to ChooseProgramFolder, which reads
 * no process-wide variable itself but may create the folder it returns.
 */
#include "document/program_folder.h"

#include <cstdlib>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QString>

#include "core/qt_text.h"

namespace {

// A relative folder is resolved against the current directory.
QString Absolute(std::string_view folder) { return QDir::cleanPath(QFileInfo(QText(folder)).absoluteFilePath()); }

std::string Joined(std::string_view folder, std::string_view name) {
    std::string path(folder);
    // "/a" and "/a/" give the same path; an empty folder gives the bare file name.
    if (!path.empty() && path.back() != '/') path += '/';
    path += name;
    return path;
}

}  // namespace

std::string ChooseProgramFolder(std::string_view home, std::string_view executableFolder,
                                std::string_view configFolder) {
    if (!home.empty()) {
        const QString dir = Absolute(home);
        QDir().mkpath(dir);
        return StdText(dir);
    }
    if (!executableFolder.empty()) {
        const QFileInfo exe(Absolute(executableFolder));
        // This folder is never created: if it is missing or read-only, the configuration folder is
        // used.
        if (exe.isDir() && exe.isWritable()) return StdText(exe.absoluteFilePath());
    }
    const QString dir = Absolute(configFolder);
    QDir().mkpath(dir);
    return StdText(dir);
}

std::string UserConfigFolder() {
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return StdText(base + QStringLiteral("/tessellor99"));
}

std::string FindProgramFolder() {
    const char* home = std::getenv(kProgramHomeVariable);
    std::string exe;
    if (QCoreApplication::instance()) exe = StdText(QCoreApplication::applicationDirPath());
    // A null pointer must not become a string_view, so an unset variable is passed as empty text.
    return ChooseProgramFolder(home ? home : "", exe, UserConfigFolder());
}

std::string SettingsFileIn(std::string_view folder) { return Joined(folder, kSettingsFileName); }
std::string LogFileIn(std::string_view folder) { return Joined(folder, kLogFileName); }
