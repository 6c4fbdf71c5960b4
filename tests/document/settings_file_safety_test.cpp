// The settings file is never damaged by the program: a file it could not
// read is left alone at exit, and its byte order mark is kept exactly.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "document/ini_file.h"
#include "document/settings.h"
#include "document/effect_store.h"
#include "support/test_support.h"

namespace {

// Binary mode keeps the bytes exact. The temporary stream closes at the end of the statement, so
// the file is complete on return.
void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

}  // namespace

TEST(SettingsFileSafety, AnOversizedFileIsReportedAndLeftAlone) {
    const std::string path = TempFolder() + "/VornTile.ini";
    std::string text = "[EffectVals]\nEffectVals6=250\n[Mine]\n";
    // The padding alone is as long as the limit, so the lines around it push the file over.
    text += "pad=" + std::string(IniFile::kMaxFileSize, 'x') + "\n";
    WriteBytes(path, text);
    std::string problem;
    const IniFile ini = LoadSettingsFile(path, '.', &problem);
    // The text holds a valid EffectVals6, so a false result shows that nothing of it was taken in.
    EXPECT_FALSE(SettingsPresent(ini));
    EXPECT_NE(problem.find("larger than 16 MiB"), std::string::npos) << problem;
    EXPECT_NE(problem.find("leaves the file as it is"), std::string::npos) << problem;
    std::string error;
    bool called = false;
    EXPECT_FALSE(UpdateSettingsFile(path, [&](IniFile&) { called = true; }, &error));
    // The callback must not run, since edits to an IniFile that lacks the real content would wipe
    // that content when saved.
    EXPECT_FALSE(called);
    EXPECT_NE(error.find("left as it is"), std::string::npos) << error;
    EXPECT_EQ(std::filesystem::file_size(path), text.size());
}

TEST(SettingsFileSafety, AReadableFileGivesNoProblem) {
    const std::string folder = TempFolder();
    // The old text shows that a load without trouble clears the string. A missing file counts as
    // no trouble.
    std::string problem = "stale";
    LoadSettingsFile(folder + "/missing.ini", '.', &problem);
    EXPECT_EQ(problem, "");
    WriteBytes(folder + "/VornTile.ini", "[EffectVals]\nEffectVals6=250\n");
    problem = "stale";
    EXPECT_TRUE(SettingsPresent(LoadSettingsFile(folder + "/VornTile.ini", '.', &problem)));
    EXPECT_EQ(problem, "");
}

TEST(SettingsFileSafety, ByteOrderMarksSurviveEverySave) {
    const std::string bom = "\xEF\xBB\xBF";
    const struct {
        const char* what;
        std::string marks;
    } cases[] = {{"none", ""}, {"one", bom}, {"two", bom + bom}};
    for (const auto& c : cases) {
        const std::string path = TempFolder() + "/VornTile.ini";
        WriteBytes(path, c.marks + "[EffectVals]\nEffectVals6=250\n");
        // Repeated saves would expose a mark that is added or lost on each pass.
        for (int run = 0; run < 3; ++run) {
            EffectStore store;
            MainWindowSettings main;
            ASSERT_TRUE(UpdateSettingsFile(path, [&](IniFile& f) { SaveMainSettings(f, store, main); })) << c.what;
        }
        const std::string text = ReadFile(path);
        EXPECT_EQ(text.substr(0, c.marks.size()), c.marks) << c.what;
        // The header has 12 characters and must follow the marks directly, with nothing inserted
        // between them.
        EXPECT_EQ(text.substr(c.marks.size(), 12), "[EffectVals]") << c.what;
        // With one mark the file still reads as before.
        if (c.marks.size() <= 3) {
            EXPECT_TRUE(SettingsPresent(LoadSettingsFile(path))) << c.what;
        }
    }
}
