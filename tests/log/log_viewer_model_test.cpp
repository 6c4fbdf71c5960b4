#include "log/log_viewer_model.h"

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "commands/session_commands.h"
#include "log/log_commands.h"
#include "log/log_text.h"
#include "support/test_support.h"

namespace {

// Each test gets a fresh folder without a log, so a test that needs one calls PutLog before
// loading. The host must be built before the document and the document before the viewer.
class LogViewer : public ::testing::Test {
protected:
    void SetUp() override { doc.ProgramFolder = TempFolder(); }
    void PutLog(const std::string& bytes) { std::ofstream(doc.LogFilePath(), std::ios::binary) << bytes; }

    ScriptedHost host;
    Session doc{host};
    LogViewerModel viewer{doc};
};

TEST(LogText, ReadsEveryKindOfLineEnd) {
    struct Case {
        const char* what;
        std::string bytes;
        std::vector<std::string> lines;
    };
    // An empty file has no lines, yet a lone line end makes one empty line. A missing end on the
    // last line loses nothing, and the Ctrl+Z case drops both the mark and the line after it.
    const Case cases[] = {
        {"empty file", "", {}},
        {"CR LF", "a\r\nb\r\n", {"a", "b"}},
        {"last line without an end", "a\r\nb", {"a", "b"}},
        {"LF and lone CR", "a\nb\rc", {"a", "b", "c"}},
        {"empty lines kept", "\r\n\r\nx\r\n", {"", "", "x"}},
        {"Ctrl+Z ends the text", "a\r\n\x1A" "b\r\n", {"a"}},
    };
    for (const auto& c : cases) {
        const std::string path = TempFolder() + "/t.txt";
        // Binary mode is needed so that the line ends under test reach the file unchanged.
        std::ofstream(path, std::ios::binary) << c.bytes;
        const auto lines = ReadLogLines(path, nullptr);
        ASSERT_TRUE(lines) << c.what;
        EXPECT_EQ(*lines, c.lines) << c.what;
    }
}

TEST(LogText, MemoTextAndLinesGoBothWays) {
    struct Case {
        const char* text;
        std::vector<std::string> lines;
    };
    // No lines and one empty line must stay distinct, so the first is the empty text and the
    // second a single break.
    const Case cases[] = {
        {"", {}}, {"a", {"a"}}, {"a\nb", {"a", "b"}}, {"\n", {""}}, {"a\n\n", {"a", ""}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LinesFromText(c.text), c.lines) << c.text;
        // The round trip starts from the lines, not the text: "a" and "a\n" both mean one line, so
        // the exact text cannot be recovered from them.
        EXPECT_EQ(LinesFromText(TextFromLines(c.lines)), c.lines) << c.text;
    }
    EXPECT_EQ(LinesFromText("a\n"), std::vector<std::string>{"a"});  // a final break adds no line
}

TEST(LogText, WritesEachLineWithCrLf) {
    const std::string path = TempFolder() + "/out.txt";
    ASSERT_TRUE(WriteLogLines(path, {"one", "", "three"}, nullptr));
    EXPECT_EQ(ReadFile(path), "one\r\n\r\nthree\r\n");
    std::string error;
    // The parent folder does not exist. The write must fail and name the file in the error.
    EXPECT_FALSE(WriteLogLines(TempFolder() + "/missing/out.txt", {"x"}, &error));
    EXPECT_NE(error.find("out.txt"), std::string::npos);
    EXPECT_FALSE(ReadLogLines(TempFolder() + "/missing.txt", &error));
}

// The log windows read a log up to a size and refuse a larger one with its
// size in the message; a log of exactly that size is read.
TEST(LogText, ALogLargerThanTheWindowsShowIsRefused) {
    const std::string path = TempFolder() + "/big.txt";
    ASSERT_TRUE(WriteLogLines(path, {"one", "two"}, nullptr));  // 10 bytes
    std::string error;
    EXPECT_EQ(ReadLogLines(path, &error, 10), (std::vector<std::string>{"one", "two"}));
    EXPECT_FALSE(ReadLogLines(path, &error, 9));
    EXPECT_EQ(error, "The log " + path + " is too large to show here (1 MB; the log windows show up to 1 MB).");
}

TEST(LogViewerNames, PictureNameFollowsTheTextFile) {
    struct Case {
        const char* path;
        const char* name;
    };
    // Only the extension is replaced, whatever its case, and the folder is dropped. "txtnotes.txt"
    // becomes "txtnotes.jpg", which a plain replacement of the letters "txt" would damage, and a
    // name without an extension gains one.
    const Case cases[] = {
        {"/home/u/notes1.txt", "notes1.jpg"},
        {"/home/u/NOTES1.TXT", "NOTES1.jpg"},
        // A folder or a name part holding "txt" keeps its letters.
        {"/home/txt/notes1.txt", "notes1.jpg"},
        {"/home/u/txtnotes.txt", "txtnotes.jpg"},
        {"/home/u/notes", "notes.jpg"},
        {"notes.log", "notes.jpg"},
    };
    for (const auto& c : cases) EXPECT_EQ(PictureNameForLogFile(c.path), c.name) << c.path;
}

TEST_F(LogViewer, LoadsTheLinesWithoutChangingTheLog) {
    PutLog("one\r\ntwo\r\n");
    ASSERT_TRUE(viewer.Load());
    EXPECT_EQ(viewer.Lines(), (std::vector<std::string>{"one", "two"}));
    EXPECT_FALSE(doc.Logging());
    EXPECT_EQ(ReadFile(doc.LogFilePath()), "one\r\ntwo\r\n");
}

TEST_F(LogViewer, RefreshReadsAgain) {
    PutLog("one\r\n");
    ASSERT_TRUE(viewer.Load());
    // The file is rewritten behind the viewer's back, so the new line can only come from a second
    // read.
    PutLog("one\r\nnew\r\n");
    ASSERT_TRUE(viewer.Refresh());
    EXPECT_EQ(viewer.Lines(), (std::vector<std::string>{"one", "new"}));
}

TEST_F(LogViewer, AMissingFileIsReportedAndLeavesNoLines) {
    PutLog("stale\r\n");
    ASSERT_TRUE(viewer.Load());
    std::filesystem::remove(doc.LogFilePath());
    EXPECT_FALSE(viewer.Refresh());
    // Old lines must go when the read fails; otherwise the viewer would show a log that no longer
    // exists.
    EXPECT_TRUE(viewer.Lines().empty());
    EXPECT_EQ(host.errors.size(), 1u);
}

TEST_F(LogViewer, ALogThatCannotBeReopenedEndsLogging) {
    LogthisSession1Click(doc);
    ASSERT_TRUE(doc.Logging());
    // The log vanishes and its folder cannot take a new one.
    std::filesystem::remove(doc.LogFilePath());
    // A folder under the log's own name cannot be read or opened as a file, so both steps of the
    // load fail.
    std::filesystem::create_directory(doc.LogFilePath());
    EXPECT_FALSE(viewer.Load());
    EXPECT_FALSE(doc.Logging());
    // The host must hear that logging ended, or it would go on showing a log that takes no more
    // lines.
    EXPECT_EQ(host.loggingChanges.back(), false);
    EXPECT_EQ(host.errors.size(), 2u);  // the reading and the re-opening
}

TEST_F(LogViewer, AnEmptyLogHasNothingToSave) {
    PutLog("");
    ASSERT_TRUE(viewer.Load());
    EXPECT_TRUE(viewer.Lines().empty());
    // The option to propose a picture name is on, yet an empty log stops before the dialog and
    // proposes nothing.
    const LogSaveOutcome out = viewer.SaveAs("/pictures/", true);
    EXPECT_EQ(host.informs, std::vector<std::string>{"Nothing to Save!"});
    EXPECT_TRUE(host.saveTextRequests.empty());
    EXPECT_FALSE(out.saved);
    EXPECT_FALSE(out.proposedPictureName);
}

TEST_F(LogViewer, SaveAsWritesACopyAndProposesThePictureName) {
    PutLog("Log starts\r\nTwist, Looseness 100\r\n");
    ASSERT_TRUE(viewer.Load());
    const std::string folder = TempFolder();
    host.saveTextAnswers = {folder + "/notes1.txt"};
    const LogSaveOutcome out = viewer.SaveAs("/pictures/", true);
    // The recorded request joins the start folder, the filter and the default extension with bars.
    EXPECT_EQ(host.saveTextRequests, std::vector<std::string>{"/pictures/|Text files (*.txt)|txt"});
    EXPECT_TRUE(out.saved);
    EXPECT_EQ(ReadFile(folder + "/notes1.txt"), "Log starts\r\nTwist, Looseness 100\r\n");
    // The folder comes from the chosen file, not from the start folder given to the dialog.
    EXPECT_EQ(out.pictureFolder, folder);
    EXPECT_EQ(out.proposedPictureName, std::optional<std::string>("notes1.jpg"));
}

TEST_F(LogViewer, SaveAsWithoutTheOptionOrCancelledProposesNothing) {
    PutLog("x\r\n");
    ASSERT_TRUE(viewer.Load());
    const std::string folder = TempFolder();
    host.saveTextAnswers = {folder + "/notes1.txt"};
    // With the option off the copy is still written, but the picture folder and name stay unset.
    LogSaveOutcome out = viewer.SaveAs("", false);
    EXPECT_TRUE(out.saved);
    EXPECT_TRUE(out.pictureFolder.empty());
    EXPECT_FALSE(out.proposedPictureName);

    // The only prepared file name was used above, so the dialog returns nothing.
    out = viewer.SaveAs("", true);  // the dialog is cancelled
    EXPECT_FALSE(out.saved);
    EXPECT_FALSE(out.proposedPictureName);
}

TEST_F(LogViewer, AFailedSaveIsReportedAndProposesNothing) {
    PutLog("x\r\n");
    ASSERT_TRUE(viewer.Load());
    // The dialog succeeds but the write does not, so a picture name must not be proposed for a
    // text file that was never saved.
    host.saveTextAnswers = {TempFolder() + "/no such folder/notes1.txt"};
    const LogSaveOutcome out = viewer.SaveAs("", true);
    EXPECT_FALSE(out.saved);
    EXPECT_FALSE(out.proposedPictureName);
    EXPECT_EQ(host.errors.size(), 1u);
}

}  // namespace

// Any of the three kinds of break becomes CR LF. An existing CR LF counts as one break and is not
// doubled, and a break at the end of the text is kept.
TEST(LogText, LineBreaksInsideALoggedTextAreCrLf) {
    struct Case {
        const char *in, *out;
    } const cases[] = {{"Hi", "Hi"},
                       {"Hi\nthere", "Hi\r\nthere"},
                       {"Hi\r\nthere", "Hi\r\nthere"},
                       {"Hi\rthere\n", "Hi\r\nthere\r\n"},
                       {"\n\n", "\r\n\r\n"},
                       {"", ""}};
    for (const Case& c : cases) EXPECT_EQ(WithLogLineBreaks(c.in), c.out) << c.in;
}

TEST(LogText, ATextOfSeveralLinesIsOneEntry) {
    // The quote opened here is closed only in the later line, so the lines from this one to that
    // one form a single entry.
    const std::string first = "Text Tool, Font Sans, Size 8, Color R: 0 G: 0 B: 0, Style Normal \"one";
    const std::string last = "three\" , Location X 4 Y -2";
    const std::vector<std::string> lines = {"Log starts", first, "two", last, "Blur", "Text Tool, Font Sans, Size 8, Color R: 0 G: 0 B: 0, Style Normal \"single\" , Location X 1 Y 1"};
    // Six lines become four entries: the three parts are joined with CR LF, and the text tool line
    // that closes its own quote stays alone.
    EXPECT_EQ(LogEntries(lines), (std::vector<std::string>{"Log starts", first + "\r\ntwo\r\n" + last, "Blur", lines[5]}));
    // An entry that never closes stays as it was read.
    const std::vector<std::string> open = {first, "two", "Blur"};
    // Without a closing line the joining is given up, so the lines after it, such as "Blur", are
    // not swallowed.
    EXPECT_EQ(LogEntries(open), open);
}

TEST_F(LogViewer, ShowsATextToolEntryOfTwoLinesAsOneAndSavesItsBytes) {
    // The quoted text holds a CR LF of its own, so the file has four physical lines but three
    // entries.
    const std::string bytes =
        "Blur\r\nText Tool, Font Sans, Size 8, Color R: 0 G: 0 B: 0, Style Normal \"Hi\r\nthere\" , Location X 9 Y 9\r\n"
        "Twist, Looseness 100\r\n";
    PutLog(bytes);
    ASSERT_TRUE(viewer.Load());
    ASSERT_EQ(viewer.Lines().size(), 3u);
    EXPECT_EQ(viewer.Lines()[1],
              "Text Tool, Font Sans, Size 8, Color R: 0 G: 0 B: 0, Style Normal \"Hi\r\nthere\" , Location X 9 Y 9");
    const std::string copy = TempFolder() + "/copy.txt";
    std::string error;
    ASSERT_TRUE(WriteLogLines(copy, viewer.Lines(), &error)) << error;
    // The joined entry carries its inner CR LF and the writer adds one after each entry, so the
    // copy matches the original byte for byte.
    EXPECT_EQ(ReadFile(copy), bytes);
}
