#include "log/log_editor_model.h"

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "commands/session_commands.h"
#include "log/log_commands.h"
#include "log/log_text.h"
#include "support/test_support.h"

namespace {

// The editor refers to the document and the document to the host, so the declaration order of the
// three members matters.
class LogEditor : public ::testing::Test {
protected:
    void SetUp() override { doc.ProgramFolder = TempFolder(); }
    void PutLog(const std::string& bytes) { std::ofstream(doc.LogFilePath(), std::ios::binary) << bytes; }

    ScriptedHost host;
    Session doc{host};
    LogEditorModel editor{doc};
};

TEST_F(LogEditor, EditingWhileLoggingThenOkRewritesTheLog) {
    LogthisSession1Click(doc);
    // The editor may open only after this Yes closes the running log.
    host.confirmAnswers = {true};
    ASSERT_TRUE(EditLog1Click(doc));
    EXPECT_FALSE(doc.Logging());
    EXPECT_EQ(host.loggingChanges.back(), false);

    ASSERT_TRUE(editor.Load());
    ASSERT_EQ(editor.Lines().size(), 1u);
    // Showing the editor must not count as typing, so the flag stays clear.
    editor.Activate();
    EXPECT_FALSE(editor.Modified());
    editor.TextEdited("My tile\nTwist, Looseness 100\n\nend");
    EXPECT_TRUE(editor.Modified());
    ASSERT_TRUE(editor.Ok());
    EXPECT_FALSE(editor.Modified());
    // The typed text uses bare line feeds. The file gets CR LF after each line, including the
    // empty one and the last, which had no break.
    EXPECT_EQ(ReadFile(doc.LogFilePath()), "My tile\r\nTwist, Looseness 100\r\n\r\nend\r\n");
    EXPECT_FALSE(doc.Logging());  // the user appends to continue
}

TEST_F(LogEditor, LoadClearsTheFlag) {
    PutLog("a\r\nb\r\n");
    // Typing before the load sets the flag, so the check below proves that loading clears it and
    // drops the typed text.
    editor.TextEdited("typed");
    ASSERT_TRUE(editor.Load());
    EXPECT_FALSE(editor.Modified());
    EXPECT_EQ(editor.Lines(), (std::vector<std::string>{"a", "b"}));
}

TEST_F(LogEditor, ClosingAfterTypingAsksAndNoKeepsItOpen) {
    PutLog("a\r\n");
    ASSERT_TRUE(editor.Load());
    editor.Activate();
    EXPECT_TRUE(editor.MayClose());  // nothing typed: no question
    EXPECT_TRUE(host.confirms.empty());

    editor.TextEdited("a\nb");
    // Two attempts to close: the first answer refuses and must keep text and flag, the second lets
    // the editor close.
    host.confirmAnswers = {false, true};
    EXPECT_FALSE(editor.MayClose());
    EXPECT_EQ(host.confirms, std::vector<std::string>{"Changes not saved.  Do you still wish to exit?"});
    EXPECT_TRUE(editor.Modified());
    EXPECT_EQ(editor.Lines(), (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(editor.MayClose());
    EXPECT_EQ(ReadFile(doc.LogFilePath()), "a\r\n");  // closing never saves
}

TEST_F(LogEditor, CancelClearsTheFlagWithoutSaving) {
    PutLog("a\r\n");
    ASSERT_TRUE(editor.Load());
    editor.TextEdited("changed");
    editor.Cancel();
    EXPECT_FALSE(editor.Modified());
    // The cleared flag lets the editor close without a question, though the file still holds the
    // old text.
    EXPECT_TRUE(editor.MayClose());
    EXPECT_TRUE(host.confirms.empty());
    EXPECT_EQ(ReadFile(doc.LogFilePath()), "a\r\n");
}

TEST_F(LogEditor, SaveAsWritesACopyAndClearsTheFlag) {
    PutLog("a\r\n");
    ASSERT_TRUE(editor.Load());
    editor.TextEdited("a\nb");
    const std::string copy = TempFolder() + "/copy.txt";
    host.saveTextAnswers = {copy};
    ASSERT_TRUE(editor.SaveAs());
    // The editor's dialog starts wherever it likes.
    EXPECT_EQ(host.saveTextRequests, std::vector<std::string>{"|Text files (*.txt)|txt"});
    // Only the copy receives the new text; the log itself is unchanged although the flag is
    // cleared.
    EXPECT_EQ(ReadFile(copy), "a\r\nb\r\n");
    EXPECT_EQ(ReadFile(doc.LogFilePath()), "a\r\n");
    EXPECT_FALSE(editor.Modified());

    editor.TextEdited("c");
    // The one prepared file name is used up, so this dialog counts as cancelled and the flag must
    // stay set.
    EXPECT_FALSE(editor.SaveAs());  // cancelled
    EXPECT_TRUE(editor.Modified());
}

TEST_F(LogEditor, NothingToSaveWhenEmpty) {
    PutLog("a\r\n");
    ASSERT_TRUE(editor.Load());
    editor.TextEdited("");
    EXPECT_FALSE(editor.SaveAs());
    EXPECT_EQ(host.informs, std::vector<std::string>{"Nothing to Save!"});
    // The emptiness check comes before the dialog, so no file name is requested.
    EXPECT_TRUE(host.saveTextRequests.empty());
    EXPECT_TRUE(editor.Modified());
    // OK still writes the emptied log.
    ASSERT_TRUE(editor.Ok());
    EXPECT_EQ(ReadFile(doc.LogFilePath()), "");
}

TEST_F(LogEditor, AnOkThatCannotWriteKeepsTheTextAndTheFlag) {
    PutLog("a\r\n");
    ASSERT_TRUE(editor.Load());
    editor.TextEdited("precious");
    // The folder changes after loading, so OK has to work out the log path at the time of writing,
    // and the write fails.
    doc.ProgramFolder += "/no such folder";
    EXPECT_FALSE(editor.Ok());
    EXPECT_EQ(host.errors.size(), 1u);
    EXPECT_TRUE(editor.Modified());
    EXPECT_EQ(editor.Lines(), std::vector<std::string>{"precious"});

    // Save As to the same missing folder fails too, and must keep the flag like the failed OK.
    host.saveTextAnswers = {doc.ProgramFolder + "/copy.txt"};
    EXPECT_FALSE(editor.SaveAs());
    EXPECT_EQ(host.errors.size(), 2u);
    EXPECT_TRUE(editor.Modified());
}

TEST_F(LogEditor, AnUnreadableLogIsReported) {
    // No log was put in place, so loading fails with one error and no lines.
    EXPECT_FALSE(editor.Load());
    EXPECT_EQ(host.errors.size(), 1u);
    EXPECT_TRUE(editor.Lines().empty());
}

// A log too large for the window is refused with a message, and OK then
// writes nothing: the log is not replaced by the empty memo.
TEST_F(LogEditor, ALogTooLargeToShowIsReportedAndOkLeavesIt) {
    PutLog("a\r\n");
    const std::uintmax_t size = kMaxShownLogBytes + 1;
    std::filesystem::resize_file(doc.LogFilePath(), size);  // sparse: no disk taken
    EXPECT_FALSE(editor.Load());
    ASSERT_EQ(host.errors.size(), 1u);
    EXPECT_NE(host.errors[0].find("too large to show"), std::string::npos) << host.errors[0];
    EXPECT_NE(host.errors[0].find(doc.LogFilePath()), std::string::npos) << host.errors[0];
    EXPECT_TRUE(editor.Lines().empty());
    editor.TextEdited("x");
    EXPECT_FALSE(editor.Ok());
    EXPECT_EQ(std::filesystem::file_size(doc.LogFilePath()), size);
}

}  // namespace
