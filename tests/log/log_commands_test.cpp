#include "log/log_commands.h"

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "commands/session_commands.h"
#include "commands/dispatch.h"
#include "commands/effect_log.h"
#include "commands/panel_model.h"
#include "log/log_viewer_model.h"
#include "support/test_support.h"

namespace {

// The start line of an untouched document, without its line end. Tests add CR LF when they compare
// it with the file.
const std::string kDefaultStart =
    "Log starts  - current Gradient: Width 256, Height 256, Gradient vertical centre, "
    "From Color R: 0 G: 0 B: 128, To Color R: 0 G: 255 B: 255, Angle 0";

// Gives each test its own document, host and program folder. The host comes before the document
// because the document is constructed with a reference to it.
class LogCommands : public ::testing::Test {
protected:
    void SetUp() override { doc.ProgramFolder = TempFolder(); }

    std::string Path() const { return doc.LogFilePath(); }
    std::string Contents() const { return ReadFile(Path()); }
    // Binary mode keeps CR LF and control bytes exactly as given, and the unnamed stream is closed
    // when the statement ends, so the file is ready for the next command.
    void PutFile(const std::string& bytes) { std::ofstream(Path(), std::ios::binary) << bytes; }

    ScriptedHost host;
    Session doc{host};
};

TEST_F(LogCommands, TheLogFileLivesInTheProgramFolder) {
    EXPECT_EQ(Path(), doc.ProgramFolder + "/VornLog.txt");
}

TEST_F(LogCommands, NewLogStartsWithTheGradientLine) {
    LogthisSession1Click(doc);
    EXPECT_TRUE(doc.Logging());
    EXPECT_TRUE(host.confirms.empty());  // no file yet: nothing to overwrite
    EXPECT_EQ(Contents(), kDefaultStart + "\r\n");
    // The host is told once that logging went on; the menu state depends on neither a missing nor
    // a doubled notice.
    EXPECT_EQ(host.loggingChanges, std::vector<bool>{true});
}

TEST_F(LogCommands, StartLineTakesTheDisplayedSizeAndTheDesignersTexts) {
    doc.TakeNewPicture(Gradient(17, 13));
    GradientLogTexts g;
    // These sizes are deliberately wrong for the 17 by 13 picture: the line must take its size
    // from the picture and the rest from these texts.
    g.width = "999";  // the designer's own size is not the picture's
    g.height = "888";
    g.style = "diagonal";
    g.beginColour = RGBColour(1, 2, 3);
    g.endColour = RGBColour(250, 251, 252);
    g.angle = "45";
    EXPECT_EQ(LogStartLine(doc, g),
              "Log starts  - current Gradient: Width 17, Height 13, Gradient diagonal, "
              "From Color R: 1 G: 2 B: 3, To Color R: 250 G: 251 B: 252, Angle 45");
}

TEST_F(LogCommands, OverwriteQuestionGuardsAnExistingLog) {
    struct Case {
        const char* what;
        bool yes;
        std::string after;
        bool logging;
    };
    const Case cases[] = {
        {"No keeps the old log", false, "old\r\n", false},
        {"Yes empties it", true, kDefaultStart + "\r\n", true},
    };
    for (const auto& c : cases) {
        // Each case gets its own host, document and folder, so the answer and the file of one
        // cannot leak into the next.
        ScriptedHost h;
        Session d{h};
        d.ProgramFolder = TempFolder();
        std::ofstream(d.LogFilePath(), std::ios::binary) << "old\r\n";
        // Declining must leave the old bytes untouched and logging off; agreeing replaces the
        // content with the start line.
        h.confirmAnswers = {c.yes};
        LogthisSession1Click(d);
        EXPECT_EQ(h.confirms, std::vector<std::string>{"Overwrite Existing Log?"}) << c.what;
        EXPECT_EQ(ReadFile(d.LogFilePath()), c.after) << c.what;
        EXPECT_EQ(d.Logging(), c.logging) << c.what;
    }
}

TEST_F(LogCommands, StartingOrAppendingTwiceSaysAlreadyLogging) {
    LogthisSession1Click(doc);
    const std::string before = Contents();
    LogthisSession1Click(doc);
    AppendtoLog1Click(doc);
    // Both commands check for running logging before anything else, so neither asks a question nor
    // touches the file.
    EXPECT_EQ(host.informs, (std::vector<std::string>{"Already Logging", "Already Logging"}));
    EXPECT_TRUE(host.confirms.empty());
    EXPECT_EQ(Contents(), before);
    EXPECT_TRUE(doc.Logging());
}

TEST_F(LogCommands, AppendContinuesTheExistingFile) {
    PutFile("first\r\nsecond\r\n");
    AppendtoLog1Click(doc);
    EXPECT_TRUE(doc.Logging());
    doc.WriteLogLine("UnDo");
    // Appending adds its mark after the old lines without a new gradient line, and later entries
    // follow the mark.
    EXPECT_EQ(Contents(), "first\r\nsecond\r\n<=Appending to Existing Log=>\r\nUnDo\r\n");
    EXPECT_EQ(host.loggingChanges, std::vector<bool>{true});
    EXPECT_TRUE(host.confirms.empty());
}

// The end-of-file mark an old editor leaves ends the file; a code 26 with
// text after it is part of the text and stays.
TEST_F(LogCommands, AppendCutsAtAnEndOfFileMarkFirst) {
    PutFile("kept\r\n\x1A\x1A");
    AppendtoLog1Click(doc);
    EXPECT_EQ(Contents(), "kept\r\n<=Appending to Existing Log=>\r\n");
    CloseLog1Click(doc);
    PutFile("kept\r\n\x1A typed text\r\n");
    AppendtoLog1Click(doc);
    EXPECT_EQ(Contents(), "kept\r\n\x1A typed text\r\n<=Appending to Existing Log=>\r\n");
}

TEST_F(LogCommands, AppendWithoutAFileOffersANewLog) {
    // Declining must not leave an empty file behind, or the second attempt would find a log and
    // append to it.
    host.confirmAnswers = {false};
    AppendtoLog1Click(doc);
    EXPECT_EQ(host.confirms, std::vector<std::string>{"File not found, starting New Log. OK?"});
    EXPECT_FALSE(doc.Logging());
    EXPECT_FALSE(std::filesystem::exists(Path()));

    host.confirmAnswers = {true};
    AppendtoLog1Click(doc);
    EXPECT_TRUE(doc.Logging());
    // A new log: the gradient line, not the appending mark.
    EXPECT_EQ(Contents(), kDefaultStart + "\r\n");
}

TEST_F(LogCommands, CloseEndsLoggingOrSaysItIsClosed) {
    CloseLog1Click(doc);
    EXPECT_EQ(host.informs, std::vector<std::string>{"Log already Closed"});
    LogthisSession1Click(doc);
    CloseLog1Click(doc);
    EXPECT_FALSE(doc.Logging());
    EXPECT_EQ(host.loggingChanges, (std::vector<bool>{true, false}));
    // Writing to a closed log is silently ignored, so callers need not test the state first.
    doc.WriteLogLine("not written");
    EXPECT_EQ(Contents(), kDefaultStart + "\r\n");
}

TEST_F(LogCommands, ViewAndEditNeedTheFile) {
    EXPECT_FALSE(ViewLog1Click(doc));
    EXPECT_FALSE(EditLog1Click(doc));
    EXPECT_EQ(host.informs, (std::vector<std::string>{"Log File Not Found in Current Directory",
                                                       "Log File Not Found in Current Directory"}));
    // An empty file is enough, since the commands ask whether the file exists and not what it
    // holds.
    PutFile("");
    EXPECT_TRUE(ViewLog1Click(doc));
    EXPECT_TRUE(EditLog1Click(doc));  // not logging: no question
    EXPECT_TRUE(host.confirms.empty());
}

TEST_F(LogCommands, EditWhileLoggingAsksToCloseTheLog) {
    LogthisSession1Click(doc);
    // Declining keeps the log running and refuses the editor; agreeing closes the log before the
    // editor may open, so the two do not write the same file.
    host.confirmAnswers = {false};
    EXPECT_FALSE(EditLog1Click(doc));
    EXPECT_TRUE(doc.Logging());
    EXPECT_EQ(host.confirms, std::vector<std::string>{"This will Close the Log. OK?"});

    host.confirmAnswers = {true};
    EXPECT_TRUE(EditLog1Click(doc));
    EXPECT_FALSE(doc.Logging());
    EXPECT_EQ(host.loggingChanges, (std::vector<bool>{true, false}));
}

TEST_F(LogCommands, ViewingWhileLoggingShowsTheEffectLineAndKeepsLogging) {
    doc.TakeNewPicture(Gradient(5, 5));
    PanelModel panel{doc};
    LogthisSession1Click(doc);
    ASSERT_TRUE(ViewLog1Click(doc));
    ASSERT_EQ(RunMenuCommand(doc, panel, 18), EffectOutcome::Done);  // Twist
    LogViewerModel viewer{doc};
    // Loading reads the file while logging is on, and the log is open again afterwards, which the
    // line written below depends on.
    ASSERT_TRUE(viewer.Load());
    ASSERT_EQ(viewer.Lines().size(), 2u);
    // rfind with position 0 can match only at the start, so this is a prefix test; the rest of the
    // line is covered elsewhere.
    EXPECT_EQ(viewer.Lines()[0].rfind("Log starts  - current Gradient: Width 5, Height 5,", 0), 0u);
    EXPECT_EQ(viewer.Lines()[1], "Twist, Looseness 100");
    EXPECT_TRUE(doc.Logging());
    // The re-opened log goes on at the end, without a mark.
    doc.WriteLogLine("UnDo");
    ASSERT_TRUE(viewer.Refresh());
    EXPECT_EQ(viewer.Lines().size(), 3u);
    EXPECT_EQ(viewer.Lines()[2], "UnDo");
    EXPECT_TRUE(host.errors.empty());
}

TEST_F(LogCommands, AFileThatCannotBeCreatedIsReportedAndLoggingStaysOff) {
    // The missing folder is one that logging does not create, so opening the file fails.
    doc.ProgramFolder = TempFolder() + "/no such folder";
    LogthisSession1Click(doc);
    ASSERT_EQ(host.errors.size(), 1u);
    EXPECT_NE(host.errors[0].find("VornLog.txt"), std::string::npos) << host.errors[0];
    EXPECT_FALSE(doc.Logging());
    // The off state is reported even though logging was never on, so a display that had already
    // switched is put back.
    EXPECT_EQ(host.loggingChanges, std::vector<bool>{false});

    // Append finds no file, offers a new log and, after this Yes, fails in the same way. That
    // gives the second error.
    host.confirmAnswers = {true};
    AppendtoLog1Click(doc);
    EXPECT_EQ(host.errors.size(), 2u);
    EXPECT_FALSE(doc.Logging());
}

TEST_F(LogCommands, AnExistingLogThatCannotBeOpenedIsReported) {
    // A folder in the log file's place exists but cannot be written.
    std::filesystem::create_directory(Path());
    AppendtoLog1Click(doc);
    EXPECT_EQ(host.errors.size(), 1u);
    EXPECT_FALSE(doc.Logging());
    EXPECT_EQ(host.loggingChanges, std::vector<bool>{false});

    // The folder counts as an existing log, so starting anew asks the overwrite question first and
    // fails only after the Yes.
    host.confirmAnswers = {true};
    LogthisSession1Click(doc);
    EXPECT_EQ(host.errors.size(), 2u);
    EXPECT_FALSE(doc.Logging());
}

}  // namespace
