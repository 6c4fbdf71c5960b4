#include "document/program_folder.h"

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <unistd.h>

#include <gtest/gtest.h>

#include "support/test_support.h"

namespace fs = std::filesystem;

namespace {

// Sets an environment variable for one scope and puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // The old value is copied before setenv runs, because the pointer from getenv may no
        // longer be valid afterwards.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) setenv(name, value, 1);
        else unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_) setenv(name_, old_->c_str(), 1);
        else unsetenv(name_);
    }

private:
    // Only the pointer is kept, so the name must outlive this object.
    const char* name_;
    // Empty means the variable was not set at all, so the destructor unsets it instead of leaving
    // an empty value.
    std::optional<std::string> old_;
};

// A fake user: HOME and the executable's folder under one temporary folder.
struct FakeUser {
    std::string base = TempFolder();
    FolderInputs in;
    FakeUser() {
        in.userHome = base + "/home";
        in.executableFolder = base + "/prefix/bin";
        fs::create_directories(in.userHome);
        fs::create_directories(in.executableFolder);
    }
    void Install() {
        fs::create_directories(base + "/prefix/share/applications");
        WriteFile(base + "/prefix/share/applications/" + std::string(kDesktopId) + ".desktop", "[Desktop Entry]\n");
    }
};

}  // namespace

TEST(ProgramFolder, HomeVariableComesFirstForAllThree) {
    FakeUser u;
    u.in.home = u.base + "/mine/";
    WriteFile(u.in.executableFolder + "/VornTile.ini", "[EffectVals]\n");
    const ProgramFolders f = ChooseProgramFolders(u.in);
    EXPECT_EQ(f.kind, FolderKind::Home);
    EXPECT_EQ(f.settings, u.base + "/mine");
    EXPECT_EQ(f.state, u.base + "/mine");
    EXPECT_EQ(f.data, u.base + "/mine");
    EXPECT_TRUE(FilesToCarryOver(u.in, f).empty());
}

TEST(ProgramFolder, RelativeHomeBecomesAbsolute) {
    FakeUser u;
    const auto old = fs::current_path();
    fs::current_path(u.base);
    u.in.home = "rel";
    const ProgramFolders f = ChooseProgramFolders(u.in);
    fs::current_path(old);
    EXPECT_EQ(fs::path(f.settings), fs::canonical(u.base) / "rel");
}

TEST(ProgramFolder, XdgDefaultsUnderTheUsersHomeWithoutAPortableFile) {
    FakeUser u;
    const ProgramFolders f = ChooseProgramFolders(u.in);
    EXPECT_EQ(f.kind, FolderKind::Xdg);
    EXPECT_EQ(f.settings, u.in.userHome + "/.config/tessellor99");
    EXPECT_EQ(f.state, u.in.userHome + "/.local/state/tessellor99");
    EXPECT_EQ(f.data, u.in.userHome + "/.local/share/tessellor99");
    // Choosing creates nothing, and a writable executable folder is not enough.
    EXPECT_FALSE(fs::exists(f.settings));
    EXPECT_TRUE(fs::is_empty(u.in.executableFolder));
}

TEST(ProgramFolder, XdgVariablesWhenAbsoluteOnly) {
    FakeUser u;
    u.in.xdgConfigHome = u.base + "/cfg";
    u.in.xdgStateHome = u.base + "/st/";
    u.in.xdgDataHome = "relative/data";  // ignored, as the XDG rules say
    const ProgramFolders f = ChooseProgramFolders(u.in);
    EXPECT_EQ(f.settings, u.base + "/cfg/tessellor99");
    EXPECT_EQ(f.state, u.base + "/st/tessellor99");
    EXPECT_EQ(f.data, u.in.userHome + "/.local/share/tessellor99");
}

TEST(ProgramFolder, SettingsFileBesideTheExecutableMakesItPortable) {
    FakeUser u;
    WriteFile(u.in.executableFolder + "/VornTile.ini", "[EffectVals]\nEffectVals6=250\n");
    const ProgramFolders f = ChooseProgramFolders(u.in);
    EXPECT_EQ(f.kind, FolderKind::Portable);
    EXPECT_EQ(f.settings, u.in.executableFolder);
    EXPECT_EQ(f.state, u.in.executableFolder);
    EXPECT_EQ(f.data, u.in.executableFolder);
    EXPECT_TRUE(FilesToCarryOver(u.in, f).empty());
}

TEST(ProgramFolder, InstalledTreesSettingsFileIsCarriedOverOnce) {
    FakeUser u;
    u.Install();
    ASSERT_TRUE(IsInstalledBinFolder(u.in.executableFolder));
    const std::string oldIni = u.in.executableFolder + "/VornTile.ini";
    const std::string oldLog = u.in.executableFolder + "/VornLog.txt";
    WriteFile(oldIni, "[EffectVals]\nEffectVals6=251\n");
    WriteFile(oldLog, "old log\r\n");
    const ProgramFolders f = ChooseProgramFolders(u.in);
    ASSERT_EQ(f.kind, FolderKind::Xdg);  // not portable: the earlier version's place
    const auto files = FilesToCarryOver(u.in, f);
    ASSERT_EQ(files.size(), 2u);
    EXPECT_TRUE(CarryOver(files).empty());
    EXPECT_EQ(ReadFile(f.settings + "/VornTile.ini"), "[EffectVals]\nEffectVals6=251\n");
    EXPECT_EQ(ReadFile(f.state + "/VornLog.txt"), "old log\r\n");
    EXPECT_FALSE(fs::exists(oldIni));
    EXPECT_FALSE(fs::exists(oldLog));
    // A later old file never replaces the carried one.
    WriteFile(oldIni, "[EffectVals]\nEffectVals6=7\n");
    EXPECT_TRUE(CarryOver(FilesToCarryOver(u.in, f)).empty());
    EXPECT_EQ(ReadFile(f.settings + "/VornTile.ini"), "[EffectVals]\nEffectVals6=251\n");
}

TEST(ProgramFolder, LogBesideTheSettingsMovesToTheStateFolder) {
    FakeUser u;
    const ProgramFolders f = ChooseProgramFolders(u.in);
    fs::create_directories(f.settings);
    WriteFile(f.settings + "/VornLog.txt", "Log starts\r\n");
    EXPECT_TRUE(CarryOver(FilesToCarryOver(u.in, f)).empty());
    EXPECT_EQ(ReadFile(f.state + "/VornLog.txt"), "Log starts\r\n");
    EXPECT_FALSE(fs::exists(f.settings + "/VornLog.txt"));
}

TEST(ProgramFolder, FindMakesTheFoldersOfTheProcess) {
    const std::string base = TempFolder();
    ScopedEnv home(kProgramHomeVariable, nullptr);
    ScopedEnv user("HOME", base.c_str());
    ScopedEnv config("XDG_CONFIG_HOME", nullptr);
    ScopedEnv state("XDG_STATE_HOME", (base + "/state").c_str());
    ScopedEnv data("XDG_DATA_HOME", nullptr);
    const ProgramFolders f = FindProgramFolders();
    ASSERT_EQ(f.kind, FolderKind::Xdg) << "a VornTile.ini beside the test binary makes it portable";
    EXPECT_EQ(SettingsFolder(), base + "/.config/tessellor99");
    EXPECT_EQ(StateFolder(), base + "/state/tessellor99");
    EXPECT_EQ(DataFolder(), base + "/.local/share/tessellor99");
    EXPECT_TRUE(fs::is_directory(f.settings));
    EXPECT_TRUE(fs::is_directory(f.state));
    EXPECT_TRUE(fs::is_directory(f.data));
    {
        ScopedEnv env(kProgramHomeVariable, (base + "/h").c_str());
        EXPECT_EQ(StateFolder(), base + "/h");
        EXPECT_TRUE(fs::is_directory(base + "/h"));
    }
}

TEST(ProgramFolder, FilePaths) {
    EXPECT_EQ(SettingsFileIn("/opt/t"), "/opt/t/VornTile.ini");
    EXPECT_EQ(SettingsFileIn("/opt/t/"), "/opt/t/VornTile.ini");
    EXPECT_EQ(LogFileIn("/opt/t"), "/opt/t/VornLog.txt");
}
