/*
 * Checks the settings file class: parsing text into sections and keys, reading typed values with a
 * default, writing them back, and loading and saving files. The class keeps the lines it doesn't
 * understand, so many tests compare the whole text after a change and not just the value. Names
 * are matched without regard to case, and a value of the wrong kind gives the caller's default.
 * The file tests run in a temporary folder and look at both the target file and the folder's
 * contents, since a failed save must leave both as they were.
 */
#include "document/ini_file.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "support/test_support.h"

namespace fs = std::filesystem;

namespace {

void WriteText(const std::string& path, const std::string& text) {
    // The stream closes at the end of the statement, so the text is complete before the next step
    // reads it; binary mode keeps line ends as given.
    std::ofstream(path, std::ios::binary) << text;
}

std::vector<std::string> FolderEntries(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
    // Directory order isn't specified, so the names are sorted to be comparable.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

TEST(IniFile, KeepsUnknownSectionsKeysCommentsAndOrder) {
    const std::string text =
        "; written by hand\n"
        "[Zeta]\n"
        "b=2\n"
        "a=1\n"
        "\n"
        "# a comment\n"
        "[MainForm]\n"
        "Top=5\n"
        "Unknown Key=kept as it is\n"
        "\n"
        "[Other]\n"
        "x=y\n";
    IniFile ini;
    ini.Parse(text);
    EXPECT_EQ(ini.Text(), text);

    // An existing key is changed on its own line and keeps the file's spelling, "Top".
    ini.WriteInteger("mainform", "TOP", 7);
    // A new key goes after the last key of its section and before the blank line, so the gap to
    // [Other] stays.
    ini.WriteInteger("MainForm", "Left", 9);
    EXPECT_EQ(ini.Text(),
              "; written by hand\n"
              "[Zeta]\n"
              "b=2\n"
              "a=1\n"
              "\n"
              "# a comment\n"
              "[MainForm]\n"
              "Top=7\n"
              "Unknown Key=kept as it is\n"
              "Left=9\n"
              "\n"
              "[Other]\n"
              "x=y\n");
    EXPECT_EQ(ini.Sections(), (std::vector<std::string>{"Zeta", "MainForm", "Other"}));
    EXPECT_EQ(ini.Keys("ZETA"), (std::vector<std::string>{"b", "a"}));
}

TEST(IniFile, NewSectionsGoAtTheEndWithABlankLineBetween) {
    IniFile ini;
    ini.WriteString("A", "k", "v");
    ini.WriteString("B", "Pen Color", "255");
    // "a" finds section [A], and the key goes above the blank line that by now separates it from
    // [B].
    ini.WriteString("a", "k2", "v2");
    EXPECT_EQ(ini.Text(), "[A]\nk=v\nk2=v2\n\n[B]\nPen Color=255\n");
}

TEST(IniFile, MatchesNamesWithoutRegardToCaseAndBlanks) {
    IniFile ini;
    ini.Parse("[ ToolBox ]\n  Pen Color = 65280 \n");
    EXPECT_EQ(ini.ReadInteger("toolbox", "PEN COLOR", -1), 65280);
    EXPECT_TRUE(ini.HasKey("TOOLBOX", "pen color"));
    EXPECT_FALSE(ini.HasKey("ToolBox", "PenColor"));
    // Blanks at the ends of a name are ignored, but those inside it count.
    EXPECT_FALSE(ini.HasSection("Tool Box"));
    // Rewriting keeps the file's own spelling of the key.
    ini.WriteInteger("TOOLBOX", "pen color", 1);
    // A rewritten line loses the blanks around its key and value, while the untouched header keeps
    // its own.
    EXPECT_EQ(ini.Text(), "[ ToolBox ]\nPen Color=1\n");
}

TEST(IniFile, FirstOfDuplicatedSectionsAndKeysWins) {
    IniFile ini;
    ini.Parse("[S]\nk=1\nk=2\n[s]\nk=3\nj=4\n");
    EXPECT_EQ(ini.ReadInteger("S", "k", 0), 1);
    // j stands in the second [s], which lookups never reach, so the default comes back.
    EXPECT_EQ(ini.ReadInteger("S", "j", 0), 0);
    ini.WriteInteger("S", "k", 9);
    // The write changes the same entry that a read finds, and the duplicates stay in the text.
    EXPECT_EQ(ini.Text(), "[S]\nk=9\nk=2\n[s]\nk=3\nj=4\n");
}

TEST(IniFile, TypedReadsFallBackOnWrongKinds) {
    IniFile ini;
    ini.Parse(
        "[V]\n"
        "int=-42\n"
        "padded=  17  \n"
        "float=2.5\n"
        "sci=1.5E-6\n"
        "text=12abc\n"
        "empty=\n"
        "big=2147483648\n"
        "min=-2147483648\n"
        "hex=$FF\n"
        "real=3.0\n"
        "b0=0\n"
        "b5=5\n");
    struct IntCase { const char* key; std::int32_t expected; };
    // 99 is the default passed below, so it marks the refused texts. 2147483648 is one past the
    // 32-bit range, and 3.0 is refused even though its value is whole.
    const IntCase ints[] = {
        {"int", -42}, {"padded", 17}, {"float", 99}, {"text", 99}, {"empty", 99},
        {"big", 99},  {"min", -2147483647 - 1}, {"hex", 99}, {"real", 99}, {"missing", 99},
    };
    for (const auto& c : ints) EXPECT_EQ(ini.ReadInteger("V", c.key, 99), c.expected) << c.key;
    EXPECT_EQ(ini.ReadFloat("V", "float", 0), 2.5L);
    EXPECT_EQ(ini.ReadFloat("V", "sci", 0), 1.5e-6L);
    EXPECT_EQ(ini.ReadFloat("V", "int", 0), -42.0L);
    EXPECT_EQ(ini.ReadFloat("V", "text", 7.25L), 7.25L);
    EXPECT_EQ(ini.ReadFloat("V", "empty", 7.25L), 7.25L);
    EXPECT_EQ(ini.ReadString("V", "text", "d"), "12abc");
    // A key with an empty value exists, so a string read gives the empty text and not the default;
    // number reads do fall back.
    EXPECT_EQ(ini.ReadString("V", "empty", "d"), "");
    EXPECT_EQ(ini.ReadString("V", "missing", "d"), "d");
    EXPECT_EQ(ini.ReadString("Nope", "text", "d"), "d");
    EXPECT_FALSE(ini.ReadBool("V", "b0", true));
    // Any stored integer other than 0 counts as true; a text that isn't a number gives the
    // default, either way.
    EXPECT_TRUE(ini.ReadBool("V", "b5", false));
    EXPECT_TRUE(ini.ReadBool("V", "text", true));
    EXPECT_FALSE(ini.ReadBool("V", "text", false));
}

TEST(IniFile, ValuesKeepEqualsSignsAndLineBreaksCannotSplitLines) {
    IniFile ini;
    ini.WriteString("S", "Default Directory", "/home/a=b/c/");
    // Written as it is, this value would open a section of its own in the file. It must stay on
    // one line, so reading back finds two keys in [S] and no [EffectVals].
    ini.WriteString("S", "evil", "x\n[EffectVals]\nEffectVals6=1");
    IniFile back;
    back.Parse(ini.Text());
    // The line is split at its first '=', so later ones belong to the value.
    EXPECT_EQ(back.ReadString("S", "Default Directory", ""), "/home/a=b/c/");
    EXPECT_FALSE(back.HasSection("EffectVals"));
    EXPECT_EQ(back.Keys("S").size(), 2u);
}

TEST(IniFile, FloatsUseFifteenDigitsAndTheGivenSeparator) {
    IniFile ini;
    ini.WriteFloat("F", "a", 2.7f);  // single precision, widened
    ini.WriteFloat("F", "b", 0.75f);
    ini.WriteFloat("F", "c", 1e20L);
    ini.WriteFloat("F", "d", 3.0L);
    EXPECT_EQ(ini.Text(), "[F]\na=2.70000004768372\nb=0.75\nc=1E20\nd=3\n");
    // Fifteen digits are more than a float holds, so the narrowed value is the same as before
    // saving.
    EXPECT_EQ(static_cast<float>(ini.ReadFloat("F", "a", 0)), 2.7f);

    IniFile comma(',');
    comma.WriteFloat("F", "a", 2.7f);
    comma.WriteFloat("F", "e", -0.5L);
    EXPECT_EQ(comma.Text(), "[F]\na=2,70000004768372\ne=-0,5\n");
    EXPECT_EQ(static_cast<float>(comma.ReadFloat("F", "a", 0)), 2.7f);
    EXPECT_EQ(comma.ReadFloat("F", "e", 0), -0.5L);
    // A file written under a '.' locale still reads under a ',' one...
    comma.Parse("[F]\na=1.25\n");
    EXPECT_EQ(comma.ReadFloat("F", "a", 0), 1.25L);
    // ...but a ',' file does not read as a number under '.'.
    IniFile dot;
    dot.Parse("[F]\na=1,25\n");
    EXPECT_EQ(dot.ReadFloat("F", "a", 9), 9.0L);
}

TEST(IniFile, LineEndingsAndByteOrderMark) {
    IniFile ini;
    // Mixes CR LF, LF and a lone CR, with no line end after z=3. The byte order mark must not
    // become part of the first header, or [A] would not be found.
    ini.Parse("\xEF\xBB\xBF[A]\r\nx=1\r\ny=2\rz=3");
    EXPECT_EQ(ini.ReadInteger("A", "x", 0), 1);
    EXPECT_EQ(ini.ReadInteger("A", "y", 0), 2);
    EXPECT_EQ(ini.ReadInteger("A", "z", 0), 3);
    // Written text uses LF throughout and ends its last line.
    EXPECT_EQ(ini.Text(), "[A]\nx=1\ny=2\nz=3\n");
}

TEST(IniFile, MalformedTextGivesDefaults) {
    struct Case { const char* what; std::string text; };
    std::string junk;
    // A fixed seed gives the same junk on each run, so a failure can be repeated.
    std::mt19937 gen(7);
    for (int i = 0; i < 20000; ++i) junk += static_cast<char>(gen() & 0xFF);
    // The NUL case passes its length, 9, because a plain literal would stop at the first NUL. In
    // the huge line the value is a run of digits, but far beyond 32 bits, so it too gives the
    // default.
    const Case cases[] = {
        {"binary junk", junk},
        {"NUL bytes", std::string("[A]\0x=1\0\n", 9)},
        {"lines without '='", "[A]\nx 1\njust words\n"},
        {"huge line", "[A]\nx=" + std::string(5'000'000, '7') + "\n"},
        {"huge key", "[A]\n" + std::string(3'000'000, 'k') + "\n"},
        {"missing ']'", "[A\nx=1\n"},
        {"missing '['", "A]\nx=1\n"},
        {"empty key", "[A]\n=1\n"},
        {"only brackets", "[]\n[[[\n]]]\n"},
    };
    for (const auto& c : cases) {
        IniFile ini;
        ini.Parse(c.text);
        EXPECT_EQ(ini.ReadInteger("A", "x", -5), -5) << c.what;
        EXPECT_EQ(ini.ReadString("A", "y", "d"), "d") << c.what;
        // However broken the text, a value written afterwards must survive being saved and parsed
        // again.
        ini.WriteInteger("A", "y", 3);
        IniFile back;
        back.Parse(ini.Text());
        EXPECT_EQ(back.ReadInteger("A", "y", 0), 3) << c.what;
    }
}

TEST(IniFile, KeysAfterABrokenHeaderBelongToNoSection) {
    IniFile ini;
    ini.Parse("[A]\nx=1\n[B\nx=2\ny=3\n");
    EXPECT_EQ(ini.ReadInteger("A", "x", 0), 1);
    // The broken header ends [A], so y belongs to no section; keeping it in [A] would apply a
    // value meant for another one. The lines themselves stay in the text.
    EXPECT_EQ(ini.ReadInteger("A", "y", 0), 0);
    EXPECT_EQ(ini.Sections(), std::vector<std::string>{"A"});
    EXPECT_EQ(ini.Text(), "[A]\nx=1\n[B\nx=2\ny=3\n");
}

TEST(IniFile, SaveAndLoadRoundTrip) {
    const std::string path = TempFolder() + "/VornTile.ini";
    IniFile ini;
    // Strings are stored without a check against the kind a later read expects.
    ini.WriteString("ToolBox", "Pen Size", "not a number");
    ini.WriteInteger("ToolBox", "Brush Color", 16777215);
    std::string error;
    ASSERT_TRUE(ini.Save(path, &error)) << error;
    EXPECT_EQ(ReadFile(path), "[ToolBox]\nPen Size=not a number\nBrush Color=16777215\n");
    IniFile back;
    EXPECT_EQ(back.Load(path), IniFile::LoadStatus::Loaded);
    EXPECT_EQ(back.ReadString("toolbox", "pen size", ""), "not a number");
    EXPECT_EQ(back.ReadInteger("ToolBox", "Brush Color", 0), 16777215);
}

TEST(IniFile, LoadReportsMissingUnreadableAndOversizedFiles) {
    const std::string folder = TempFolder();
    IniFile ini;
    ini.Parse("[A]\nx=1\n");
    EXPECT_EQ(ini.Load(folder + "/none.ini"), IniFile::LoadStatus::Missing);
    // A failed load also drops what was parsed before, so old values can't pass for the file's.
    EXPECT_TRUE(ini.Sections().empty());
    EXPECT_EQ(ini.Load(folder), IniFile::LoadStatus::Unreadable);

    const std::string big = folder + "/big.ini";
    {
        std::ofstream out(big, std::ios::binary);
        out << "[EffectVals]\nEffectVals6=250\n";
        // Seeking past the limit and writing one byte gives a file larger than kMaxFileSize
        // without producing all its bytes in memory. The braces close it before the load.
        out.seekp(static_cast<std::streamoff>(IniFile::kMaxFileSize) + 1);
        out << 'x';
    }
    EXPECT_EQ(ini.Load(big), IniFile::LoadStatus::TooLarge);
    // The valid section at the front must not be taken over from a file that is refused as too
    // large.
    EXPECT_EQ(ini.ReadInteger("EffectVals", "EffectVals6", 0), 0);
}

TEST(IniFile, SaveReplacesAtomicallyAndLeavesNoTemporaryFile) {
    const std::string folder = TempFolder();
    const std::string path = folder + "/VornTile.ini";
    WriteText(path, "[Old]\nkey=old\n");
    IniFile ini;
    ASSERT_EQ(ini.Load(path), IniFile::LoadStatus::Loaded);
    ini.WriteString("New", "key", "new");
    ASSERT_TRUE(ini.Save(path));
    EXPECT_EQ(ReadFile(path), "[Old]\nkey=old\n\n[New]\nkey=new\n");
    // The file's own name is all that may remain in the folder, so a temporary file has to be
    // renamed or removed.
    EXPECT_EQ(FolderEntries(folder), std::vector<std::string>{"VornTile.ini"});
}

TEST(IniFile, FailedSaveLeavesTheOldFileIntact) {
    const std::string folder = TempFolder();
    const std::string path = folder + "/VornTile.ini";
    WriteText(path, "[Old]\nkey=old\n");
    // Without write permission on the folder no new file can be made in it. The old file itself
    // could still be overwritten, so a save that wrote straight into it would succeed here.
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
    IniFile ini;
    ini.WriteString("New", "key", "new");
    std::string error;
    const bool saved = ini.Save(path, &error);
    // Restored before the checks, so the folder can be changed again whatever their outcome.
    fs::permissions(folder, fs::perms::owner_all);
    // Folder permissions don't hold root back, so the save may succeed there and the rest of the
    // test would prove nothing.
    if (saved && geteuid() == 0) GTEST_SKIP() << "root writes into a read-only folder";
    EXPECT_FALSE(saved);
    EXPECT_NE(error.find(path), std::string::npos) << error;
    EXPECT_EQ(ReadFile(path), "[Old]\nkey=old\n");
    EXPECT_EQ(FolderEntries(folder), std::vector<std::string>{"VornTile.ini"});
}

TEST(IniFile, SaveIntoAMissingFolderFails) {
    const std::string path = TempFolder() + "/no/such/folder/VornTile.ini";
    IniFile ini;
    ini.WriteInteger("A", "x", 1);
    std::string error;
    EXPECT_FALSE(ini.Save(path, &error));
    EXPECT_FALSE(error.empty());
    // A save doesn't create missing folders.
    EXPECT_FALSE(fs::exists(path));
}

// A write that fails half way (here: the file size limit, which binds root
// too) must not touch the old file.
TEST(IniFile, WriteFailingHalfWayLeavesTheOldFileIntact) {
    const std::string folder = TempFolder();
    const std::string path = folder + "/VornTile.ini";
    WriteText(path, "[Old]\nkey=old\n");
    IniFile ini;
    // 100000 bytes are well past the 4096 allowed below, so the write starts and then fails part
    // of the way.
    ini.WriteString("New", "key", std::string(100000, 'v'));

    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    rlimit small = old;
    // Just the soft limit is lowered; with the hard limit left alone, the process may raise it
    // again afterwards.
    small.rlim_cur = 4096;
    // By default SIGXFSZ ends the process. Ignored, it turns into a failed write that the save can
    // report, so this must come before the save.
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    std::string error;
    const bool saved = ini.Save(path, &error);
    // The limit is lifted before the checks because it holds for every file the process writes,
    // the test report included.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previous);

    EXPECT_FALSE(saved);
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(ReadFile(path), "[Old]\nkey=old\n");
    EXPECT_EQ(FolderEntries(folder), std::vector<std::string>{"VornTile.ini"});
}
