// What `cmake --install` puts in place, checked with the desktop's own tools
// where they are installed, and the installed window's files under a fake
// HOME, with and without a portable settings file.
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <QDeadlineTimer>
#include <QImageReader>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <gtest/gtest.h>

#include "cli/named_commands.h"
#include "cli/shell_files.h"
#include "commands/catalogue.h"
#include "commands/effect_table.h"
#include "core/qt_text.h"
#include "support/test_support.h"

namespace fs = std::filesystem;

namespace {

struct ToolRun {
    bool finished = false;
    int status = -1;
    std::string output;
};

ToolRun RunProgram(const std::string& program, const QStringList& args, const QStringList& env = {}) {
    QProcess p;
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    e.insert("ASAN_OPTIONS", "detect_leaks=0");
    for (const QString& kv : env) e.insert(kv.section('=', 0, 0), kv.section('=', 1));
    p.setProcessEnvironment(e);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QText(program), args);
    ToolRun r;
    r.finished = p.waitForFinished(240000);
    r.status = p.exitCode();
    r.output = p.readAll().toStdString();
    return r;
}

bool OnPath(const char* tool) { return !QStandardPaths::findExecutable(tool).isEmpty(); }

// The tree `cmake --install` makes, once for the tests here.
const std::string& InstalledPrefix() {
    static const std::string prefix = [] {
        const std::string p = TempFolder() + "/prefix";
        const ToolRun r = RunProgram(TESSELLOR_CMAKE, {"--install", TESSELLOR_BUILD_DIR, "--prefix", QText(p)});
        EXPECT_TRUE(r.finished && r.status == 0) << r.output;
        return p;
    }();
    return prefix;
}

// Whether the process has its SIGTERM handler in place (its status lists
// the caught signals): the window's readiness for a clean end.
bool CatchesTerm(qint64 pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("SigCgt:", 0) == 0) return (std::stoull(line.substr(7), nullptr, 16) >> (SIGTERM - 1)) & 1;
    return false;
}

// Starts the window, waits until it can be ended cleanly, ends it with
// SIGTERM (which writes the settings) and waits for it.
void RunWindowOnce(const std::string& program, const std::string& home) {
    QProcess p;
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"TESSELLOR_HOME", "XDG_CONFIG_HOME", "XDG_STATE_HOME", "XDG_DATA_HOME"}) e.remove(name);
    e.insert("HOME", QText(home));
    e.insert("QT_QPA_PLATFORM", "offscreen");
    e.insert("ASAN_OPTIONS", "detect_leaks=0");
    p.setProcessEnvironment(e);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QText(program), {"--no-splash"});
    ASSERT_TRUE(p.waitForStarted(60000));
    const QDeadlineTimer deadline(120000);  // a hang guard only
    while (!CatchesTerm(p.processId()) && !deadline.hasExpired() && p.state() == QProcess::Running)
        p.waitForFinished(20);
    ASSERT_TRUE(CatchesTerm(p.processId())) << p.readAll().toStdString();
    ::kill(static_cast<pid_t>(p.processId()), SIGTERM);
    ASSERT_TRUE(p.waitForFinished(120000));
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << p.readAll().toStdString();
}

// Whether `text` holds `line` as a whole line (LF or CR LF).
bool HasLine(const std::string& text, const std::string& line) {
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) {
        if (!l.empty() && l.back() == '\r') l.pop_back();
        if (l == line) return true;
    }
    return false;
}

// A name as roff writes it (every '-' as "\-").
std::string InRoff(std::string_view text) {
    std::string out;
    for (const char c : text) out += c == '-' ? std::string("\\-") : std::string(1, c);
    return out;
}

}  // namespace

TEST(InstalledTree, HoldsTheProgramsPagesCompletionEntryMetainfoAndIcons) {
    const std::string& prefix = InstalledPrefix();
    const std::string share = prefix + "/share";
    for (const std::string& file :
         {prefix + "/bin/tessellor", prefix + "/bin/tessellor99", share + "/man/man1/tessellor.1",
          share + "/man/man1/tessellor99.1", share + "/bash-completion/completions/tessellor",
          share + "/zsh/site-functions/_tessellor", share + "/fish/vendor_completions.d/tessellor.fish",
          share + "/applications/io.github.tessellor.Tessellor99.desktop",
          share + "/metainfo/io.github.tessellor.Tessellor99.metainfo.xml",
          share + "/icons/hicolor/scalable/apps/tessellor99.svg"})
        EXPECT_TRUE(fs::is_regular_file(file)) << file;
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256, 512}) {
        const std::string icon =
            share + "/icons/hicolor/" + std::to_string(size) + "x" + std::to_string(size) + "/apps/tessellor99.png";
        QImageReader reader(QText(icon));
        EXPECT_EQ(reader.size(), QSize(size, size)) << icon;
    }
}

TEST(InstalledTree, MetainfoAndDesktopEntryPassTheirValidators) {
    const std::string share = InstalledPrefix() + "/share";
    if (OnPath("appstreamcli")) {
        const ToolRun r = RunProgram("appstreamcli", {"validate", "--no-net", "--explain",
                                                  QText(share + "/metainfo/io.github.tessellor.Tessellor99.metainfo.xml")});
        EXPECT_EQ(r.status, 0) << r.output;
    }
    if (OnPath("desktop-file-validate")) {
        const ToolRun r =
            RunProgram("desktop-file-validate", {QText(share + "/applications/io.github.tessellor.Tessellor99.desktop")});
        EXPECT_EQ(r.status, 0) << r.output;
        EXPECT_TRUE(QString::fromStdString(r.output).trimmed().isEmpty()) << r.output;
    }
    if (!OnPath("appstreamcli") && !OnPath("desktop-file-validate")) GTEST_SKIP() << "no validator is installed";
}

TEST(InstalledTree, ManPagesListEveryCommandAndEffectAndFormatCleanly) {
    const std::string share = InstalledPrefix() + "/share";
    const std::string page = ReadFile(share + "/man/man1/tessellor.1");
    EXPECT_EQ(page, ShellFile("man"));
    for (const Subcommand& s : Subcommands())
        EXPECT_NE(page.find(".B tessellor " + std::string(s.name) + "\n"), std::string::npos) << s.name;
    for (const NamedCommand& c : NamedCommands())
        EXPECT_NE(page.find(".B " + InRoff(c.name) + "\n"), std::string::npos) << c.name;
    for (const EffectInfo& e : EffectTable())
        EXPECT_NE(page.find(".B " + std::to_string(e.number) + "\n" + InRoff(e.name) + " ("), std::string::npos)
            << e.name;
    for (const std::string& option : CommandLineOptionNames())
        EXPECT_NE(page.find(InRoff(option)), std::string::npos) << option;
    EXPECT_NE(ReadFile(share + "/man/man1/tessellor99.1").find("XDG_STATE_HOME"), std::string::npos);
    if (!OnPath("groff")) GTEST_SKIP() << "groff is not installed";
    for (const char* name : {"tessellor.1", "tessellor99.1"}) {
        const ToolRun r = RunProgram("groff", {"-man", "-ww", "-z", QText(share + "/man/man1/" + name)});
        EXPECT_EQ(r.status, 0) << name << r.output;
        EXPECT_EQ(r.output, "") << name;
    }
}

TEST(InstalledTree, CompletionOffersCommandsEffectsOptionsAndFiles) {
    const std::string share = InstalledPrefix() + "/share";
    const std::string bash = share + "/bash-completion/completions/tessellor";
    EXPECT_EQ(ReadFile(bash), ShellFile("bash"));
    const std::string dir = TempFolder();
    WriteFile(dir + "/tile.png", "x");
    WriteFile(dir + "/notes.txt", "x");
    struct Case { const char* words; int index; const char* offered; const char* notOffered; };
    const Case cases[] = {
        {"tessellor ap", 1, "apply", "replay"},
        {"tessellor apply in.bmp out.bmp Twi", 4, "Twist", "apply"},
        {"tessellor apply in.bmp out.bmp edge-merge", 4, "edge-merge-16", "Twist"},
        {"tessellor apply --for", 2, "--format", "--seed"},
        {"tessellor apply - - --format ", 5, "webp", "tga"},
        {"tessellor info DIR/", 2, "DIR/tile.png", "DIR/notes.txt"},
    };
    for (const Case& c : cases) {
        std::string words = c.words, offered = c.offered, notOffered = c.notOffered;
        for (std::string* s : {&words, &offered, &notOffered})
            for (auto at = s->find("DIR"); at != std::string::npos; at = s->find("DIR")) s->replace(at, 3, dir);
        const std::string script = "source '" + bash + "'; COMP_WORDS=(" + words + (words.back() == ' ' ? "''" : "") +
                                   "); COMP_CWORD=" + std::to_string(c.index) +
                                   "; _tessellor; printf '%s\\n' \"${COMPREPLY[@]}\"";
        const ToolRun r = RunProgram("bash", {"-c", QText(script)});
        ASSERT_EQ(r.status, 0) << r.output;
        const std::string lines = "\n" + r.output;
        EXPECT_NE(lines.find("\n" + offered + "\n"), std::string::npos) << c.words << ":" << r.output;
        EXPECT_EQ(lines.find("\n" + notOffered + "\n"), std::string::npos) << c.words << ":" << r.output;
    }
    if (OnPath("zsh")) {
        EXPECT_EQ(RunProgram("zsh", {"-n", QText(share + "/zsh/site-functions/_tessellor")}).status, 0);
    }
    if (OnPath("fish")) {
        const std::string fishFile = share + "/fish/vendor_completions.d/tessellor.fish";
        EXPECT_EQ(RunProgram("fish", {"--no-execute", QText(fishFile)}).status, 0);
        const struct { const char* line; const char* offered; } fishCases[] = {
            {"tessellor ap", "apply"},
            {"tessellor apply in.bmp out.bmp Twi", "Twist"},
            {"tessellor apply --for", "--format"},
            {"tessellor apply - - --format ", "webp"},
        };
        for (const auto& c : fishCases) {
            const ToolRun r = RunProgram(
                "fish", {"--no-config", "-c", QText("source '" + fishFile + "'; complete -C '" + c.line + "'")});
            EXPECT_NE(("\n" + r.output).find("\n" + std::string(c.offered)), std::string::npos) << c.line << r.output;
        }
    }
    const std::string fish = ReadFile(share + "/fish/vendor_completions.d/tessellor.fish");
    for (const NamedCommand& c : NamedCommands()) EXPECT_NE(fish.find("-a '" + std::string(c.name) + "'"), std::string::npos);
}

TEST(InstalledTree, TheWindowKeepsItsFilesInTheXdgFoldersAndCarriesTheOldOnesOver) {
    const std::string prefix = InstalledPrefix();
    const std::string home = TempFolder() + "/home";
    fs::create_directories(home);
    // An earlier version's settings beside the installed executable.
    WriteFile(prefix + "/bin/VornTile.ini", "[EffectVals]\r\nEffectVals6=251\r\n");
    RunWindowOnce(prefix + "/bin/tessellor99", home);
    const std::string ini = ReadFile(home + "/.config/tessellor99/VornTile.ini");
    EXPECT_NE(ini.find("EffectVals6=251"), std::string::npos) << ini;
    EXPECT_NE(ini.find("[MainForm]"), std::string::npos) << ini;
    EXPECT_FALSE(fs::exists(prefix + "/bin/VornTile.ini"));
    // Pictures start in the user's home, not in the hidden settings folder.
    EXPECT_TRUE(HasLine(ini, "Default Directory=" + home + "/")) << ini;
    EXPECT_TRUE(fs::is_directory(home + "/.local/state/tessellor99"));
    EXPECT_TRUE(fs::is_directory(home + "/.local/share/tessellor99"));
}

TEST(InstalledTree, APortableSettingsFileKeepsEverythingBesideTheProgram) {
    const std::string dir = TempFolder();
    const std::string home = dir + "/home", portable = dir + "/portable";
    fs::create_directories(home);
    fs::create_directories(portable);
    fs::copy_file(TESSELLOR_APP_BUILT_PATH, portable + "/tessellor99");
    WriteFile(portable + "/VornTile.ini", "[EffectVals]\r\nEffectVals6=252\r\n");
    RunWindowOnce(portable + "/tessellor99", home);
    const std::string ini = ReadFile(portable + "/VornTile.ini");
    EXPECT_NE(ini.find("EffectVals6=252"), std::string::npos) << ini;
    EXPECT_NE(ini.find("[MainForm]"), std::string::npos) << ini;
    EXPECT_TRUE(HasLine(ini, "Default Directory=" + portable + "/")) << ini;
    EXPECT_FALSE(fs::exists(home + "/.config/tessellor99"));
    EXPECT_FALSE(fs::exists(home + "/.local/state/tessellor99"));
}
