#include "ui/qt_host_programs.h"

#include "core/qt_text.h"
#include "core/signal_hold.h"

#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

bool RunProgramWithArguments(const std::string& program, const std::vector<std::string>& args, std::string* output,
                             int timeoutMs) {
    if (output) output->clear();
    // Only PATH is searched, never the current folder.
    const QString executable = QStandardPaths::findExecutable(QText(program));
    if (executable.isEmpty()) return false;
    QStringList arguments;
    for (const std::string& a : args) arguments << QText(a);
    QProcess process;
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.setStandardInputFile(QProcess::nullDevice());
    process.setChildProcessModifier(UnblockSignalsInChild);
    process.start(executable, arguments, QIODevice::ReadOnly);
    if (!process.waitForStarted(timeoutMs)) return false;
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished(1000);
        return false;
    }
    if (output) *output = process.readAllStandardOutput().toStdString();
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}
