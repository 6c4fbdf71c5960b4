// Saving under a file-size limit (as on a full disk): every writer must
// report the system's reason, leave an existing file byte for byte as it was
// and leave no partial or temporary file behind.  The limit is set in a
// forked child only.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "core/atomic_file.h"
#include "document/ini_file.h"
#include "document/settings.h"
#include "document/effect_store.h"
#include "io/image_files.h"
#include "log/log_text.h"
#include "support/child_process.h"
#include "support/test_support.h"

namespace fs = std::filesystem;

namespace {

// A picture that no format compresses below a few kilobytes.
TFastDIB Noise(int w, int h) {
    // The fixed seed gives the same pixels on each call. 64 x 64 pixels at three bytes come to
    // 12288 bytes before compression.
    TFastDIB d(w, h);
    std::uint32_t seed = 12345;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The 32-bit product wraps, which is defined for unsigned values. Only the upper three
            // bytes become colours, because the low bits of such a generator repeat after few
            // steps.
            seed = seed * 1664525u + 1013904223u;
            d.PixelRow(y)[x] = MakePixel(seed >> 24, (seed >> 16) & 0xFF, (seed >> 8) & 0xFF);
        }
    return d;
}

void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

std::vector<std::string> Entries(const std::string& folder) {
    std::vector<std::string> names;
    // The iteration order of a folder is unspecified, so the names are sorted before they are
    // compared with a list.
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Each writer: the file name it writes and the call; false with a message.
struct Writer {
    const char* what;
    // For the pictures the ending also selects the format, as they share one save call.
    const char* name;
    std::function<bool(const std::string& path, std::string* error)> save;
};

std::vector<Writer> Writers() {
    return {
        {"BMP", "old.bmp", [](const std::string& p, std::string* e) { return SaveImageFile(p, Noise(64, 64), e); }},
        {"JPEG", "old.jpg", [](const std::string& p, std::string* e) { return SaveImageFile(p, Noise(64, 64), e); }},
        {"GIF", "old.gif", [](const std::string& p, std::string* e) { return SaveImageFile(p, Noise(64, 64), e); }},
        {"PNG", "old.png", [](const std::string& p, std::string* e) { return SaveImageFile(p, Noise(64, 64), e); }},
        {"WebP", "old.webp", [](const std::string& p, std::string* e) { return SaveImageFile(p, Noise(64, 64), e); }},
        {"whole file", "old.dat",
         [](const std::string& p, std::string* e) {
             // 20000 bytes are ten times the limit set below.
             return WriteWholeFile(p, std::vector<std::uint8_t>(20000, 7), e);
         }},
        {"settings file", "VornTile.ini",
         [](const std::string& p, std::string* e) {
             IniFile ini;
             for (int i = 0; i < 500; ++i) ini.WriteInteger("EffectVals", "EffectVals" + std::to_string(i), i);
             return ini.Save(p, e);
         }},
        {"log text", "old.txt",
         [](const std::string& p, std::string* e) {
             // 17 characters a line make 8500 bytes before any line ends.
             return WriteLogLines(p, std::vector<std::string>(500, "a line of the log"), e);
         }},
    };
}

// In bytes, and below the output of each writer above; the test without the limit checks that.
constexpr rlim_t kLimit = 2000;

// The child has its own copy of memory, so the error text comes back through the report and the
// result through the exit status: 0 for a save that succeeded, 1 for one that failed.
ChildResult SaveUnderLimit(const Writer& w, const std::string& path) {
    return RunInChild({{RLIMIT_FSIZE, kLimit}}, [&](const auto& report) {
        std::string error;
        const bool ok = w.save(path, &error);
        report(error);
        return ok ? 0 : 1;
    });
}

}  // namespace

TEST(FailedSave, TheOldFileStaysAsItWasAndTheReasonIsGiven) {
    for (const Writer& w : Writers()) {
        // A fresh folder for each writer, so that a stray temporary file shows up in its listing.
        const std::string folder = TempFolder();
        const std::string path = folder + "/" + w.name;
        const std::string old = "the old contents, which must survive a failed save\r\n";
        WriteBytes(path, old);
        const ChildResult r = SaveUnderLimit(w, path);
        // Passing the file-size limit also raises SIGXFSZ, which ends a process that does not
        // ignore or handle it; such a death must be told apart from a reported failure.
        ASSERT_TRUE(r.exited) << w.what << ": killed by signal " << r.status;
        EXPECT_EQ(r.status, 1) << w.what << " reported success";
        EXPECT_NE(r.report.find("File too large"), std::string::npos) << w.what << ": " << r.report;
        EXPECT_EQ(ReadFile(path), old) << w.what;
        EXPECT_EQ(Entries(folder), std::vector<std::string>{w.name}) << w.what;
    }
}

TEST(FailedSave, ANewNameLeavesNoPartialFile) {
    for (const Writer& w : Writers()) {
        const std::string folder = TempFolder();
        const ChildResult r = SaveUnderLimit(w, folder + "/" + w.name);
        ASSERT_TRUE(r.exited) << w.what;
        EXPECT_EQ(r.status, 1) << w.what;
        // An empty folder rules out a partial target and a leftover temporary file at once.
        EXPECT_TRUE(Entries(folder).empty()) << w.what;
    }
}

TEST(FailedSave, WithoutTheLimitEveryWriterReplacesTheFile) {
    // The same writers succeed when there is room: the limit is what fails them.
    for (const Writer& w : Writers()) {
        const std::string folder = TempFolder();
        const std::string path = folder + "/" + w.name;
        WriteBytes(path, "old");
        std::string error;
        EXPECT_TRUE(w.save(path, &error)) << w.what << ": " << error;
        // A file no larger than the limit would have been written in the tests above too, and they
        // would show nothing.
        EXPECT_GT(fs::file_size(path), kLimit) << w.what;
        EXPECT_EQ(Entries(folder), std::vector<std::string>{w.name}) << w.what;
    }
}

TEST(FailedSave, TheCommandLineSaysWhyAndExitsWithOne) {
    const std::string folder = TempFolder();
    for (const char* name : {"out.bmp", "out.jpg", "out.gif", "out.png", "out.webp"}) {
        const std::string path = folder + "/" + name;
        WriteBytes(path, "old picture");
        // This runs the built program itself, so the reason must reach the child's report and the
        // failure its exit code.
        const ChildResult r = RunProgramInChild({{RLIMIT_FSIZE, kLimit}}, TESSELLOR_CLI_PATH,
                                                {"apply", "black:64x64", path, "color-wheel"});
        ASSERT_TRUE(r.exited) << name << ": killed by signal " << r.status;
        EXPECT_EQ(r.status, 1) << name << ": " << r.report;
        EXPECT_NE(r.report.find("File too large"), std::string::npos) << name << ": " << r.report;
        EXPECT_EQ(ReadFile(path), "old picture") << name;
    }
    // All five pictures share this folder, so one listing after the loop suffices; the expected
    // names stand in sorted order.
    EXPECT_EQ(Entries(folder), (std::vector<std::string>{"out.bmp", "out.gif", "out.jpg", "out.png", "out.webp"}));
}

TEST(FailedSave, SettingsAtExitKeepTheOldFileUnderTheLimit) {
    const std::string folder = TempFolder();
    const std::string path = folder + "/VornTile.ini";
    std::string old = "[EffectVals]\nEffectVals6=250\n[Mine]\n";
    for (int i = 0; i < 100; ++i) old += "key" + std::to_string(i) + "=value\n";
    WriteBytes(path, old);
    // The old text is 36 + 110 + 1080 = 1226 bytes, so the limit is 1236: rewriting the old lines
    // alone would fit, and it is the settings added to them that go past it.
    const ChildResult r = RunInChild({{RLIMIT_FSIZE, rlim_t(old.size() + 10)}}, [&](const auto& report) {
        std::string error;
        EffectStore store;
        MainWindowSettings main;
        const bool ok = UpdateSettingsFile(path, [&](IniFile& f) { SaveMainSettings(f, store, main); }, &error);
        report(error);
        return ok ? 0 : 1;
    });
    ASSERT_TRUE(r.exited);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.report.find("File too large"), std::string::npos) << r.report;
    EXPECT_EQ(ReadFile(path), old);
    EXPECT_EQ(Entries(folder), std::vector<std::string>{"VornTile.ini"});
}
