/*
 * Checks which folder the program picks for its files: a given home folder wins, then a writable
 * executable folder, and last the user's config folder, which is created on demand. The earlier
 * tests pass the three candidates straight to ChooseProgramFolder. The later ones set environment
 * variables through ScopedEnv and let FindProgramFolder and UserConfigFolder read them, and the
 * last test fixes how file names are joined to a folder.
 */
#include "document/program_folder.h"

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <unistd.h>

#include <QCoreApplication>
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

}  // namespace

TEST(ProgramFolder, HomeVariableComesFirstAndIsCreated) {
    const std::string base = TempFolder();
    const std::string home = base + "/home/sub";
    EXPECT_EQ(ChooseProgramFolder(home, base, base + "/config"), home);
    EXPECT_TRUE(fs::is_directory(home));
    // The folder exists by now, and a trailing slash must not change the answer.
    EXPECT_EQ(ChooseProgramFolder(home + "/", base, base + "/config"), home);
}

TEST(ProgramFolder, RelativeHomeBecomesAbsolute) {
    const std::string base = TempFolder();
    const auto old = fs::current_path();
    fs::current_path(base);
    const std::string chosen = ChooseProgramFolder("rel", "", base + "/config");
    // The current directory belongs to the whole process, so it is put back before the check.
    fs::current_path(old);
    // The base is resolved with canonical because the current directory is reported with symbolic
    // links resolved.
    EXPECT_EQ(fs::path(chosen), fs::canonical(base) / "rel");
}

TEST(ProgramFolder, WritableExecutableFolderIsAPortableInstall) {
    const std::string base = TempFolder();
    EXPECT_EQ(ChooseProgramFolder("", base, base + "/config"), base);
    // A rejected candidate must not be created as a side effect.
    EXPECT_FALSE(fs::exists(base + "/config"));
}

TEST(ProgramFolder, OtherwiseTheUserConfigFolderIsCreated) {
    const std::string base = TempFolder();
    struct Case { const char* what; std::string exe; };
    const Case cases[] = {{"no executable folder", ""}, {"missing executable folder", base + "/gone"}};
    for (const auto& c : cases) {
        const std::string config = base + "/config/tessellor99";
        EXPECT_EQ(ChooseProgramFolder("", c.exe, config), config) << c.what;
        EXPECT_TRUE(fs::is_directory(config)) << c.what;
    }
}

TEST(ProgramFolder, ReadOnlyExecutableFolderFallsBackToConfig) {
    const std::string base = TempFolder();
    const std::string exe = base + "/bin";
    fs::create_directory(exe);
    fs::permissions(exe, fs::perms::owner_read | fs::perms::owner_exec);
    const std::string chosen = ChooseProgramFolder("", exe, base + "/config");
    // Write permission returns before the checks, so neither a failure nor the skip leaves a
    // locked folder behind.
    fs::permissions(exe, fs::perms::owner_all);
    if (chosen == exe && geteuid() == 0) GTEST_SKIP() << "root may write into any folder";
    EXPECT_EQ(chosen, base + "/config");
}

TEST(ProgramFolder, FindUsesTheEnvironmentThenTheExecutable) {
    const std::string home = TempFolder();
    {
        ScopedEnv env(kProgramHomeVariable, home.c_str());
        EXPECT_EQ(FindProgramFolder(), home);
    }
    {
        // An empty value counts as unset; the test binary's folder is writable.
        ScopedEnv env(kProgramHomeVariable, "");
        // applicationDirPath needs a living application object.
        ASSERT_NE(QCoreApplication::instance(), nullptr);
        EXPECT_EQ(FindProgramFolder(), QCoreApplication::applicationDirPath().toStdString());
    }
}

TEST(ProgramFolder, UserConfigFolderFollowsXdgConfigHome) {
    const std::string config = TempFolder();
    ScopedEnv env("XDG_CONFIG_HOME", config.c_str());
    EXPECT_EQ(UserConfigFolder(), config + "/tessellor99");
}

TEST(ProgramFolder, FilePaths) {
    EXPECT_EQ(SettingsFileIn("/opt/t"), "/opt/t/VornTile.ini");
    EXPECT_EQ(SettingsFileIn("/opt/t/"), "/opt/t/VornTile.ini");
    EXPECT_EQ(LogFileIn("/opt/t"), "/opt/t/VornLog.txt");
}
