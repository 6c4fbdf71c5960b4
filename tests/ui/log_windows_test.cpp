/*
 * Tests the log viewer, the log editor and log printing on real files in temp folders. The fixture
 * gives each test a session and a scripted host, which hands out answers queued by the test and
 * records the questions and messages it gets. The windows report hiding and showing the tool box
 * through a callback, so the order of those calls can be compared. Windows shown without blocking
 * are clicked directly; the one modal run needs its actions queued first. Printing is tested
 * without the fixture, on PDF output.
 */
#include <fstream>

#include <QApplication>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "commands/session_commands.h"
#include "log/log_commands.h"
#include "support/test_support.h"
#include "ui/log_editor.h"
#include "ui/log_printing.h"
#include "ui/log_viewer.h"

namespace {

class LogWindows : public ::testing::Test {
protected:
    void SetUp() override { doc.ProgramFolder = TempFolder(); }
    // Binary mode keeps \r\n exactly as given. The temporary stream closes at the end of the
    // statement, so the bytes are on disk before a window reads them.
    void PutLog(const std::string& bytes) { std::ofstream(doc.LogFilePath(), std::ios::binary) << bytes; }
    // Searches below the pLog panel only, so a button placed elsewhere in the window counts as
    // missing. Gives null if either the panel or the button is not there. The template keyword is
    // needed because the type of w depends on W.
    template <class W>
    QPushButton* ButtonOf(W& w, const char* name) {
        auto* panel = w.template findChild<QWidget*>("pLog");
        return panel ? panel->template findChild<QPushButton*>(name) : nullptr;
    }

    ScriptedHost host;
    // Built from host, so it must stay declared after it; members are created in this order and
    // destroyed in reverse.
    Session doc{host};
    std::vector<bool> toolBox;  // every showToolBox call
};

TEST_F(LogWindows, ViewerShowsTheLogAndKeepsLogging) {
    // Starting the log writes the first line itself, which is why two lines are expected below
    // after a single WriteLogLine.
    LogthisSession1Click(doc);
    doc.WriteLogLine("Twist, Looseness 100");
    TfLog viewer(doc);
    viewer.showToolBox = [this](bool on) { toolBox.push_back(on); };
    for (const char* name : {"bRefresh", "bSaveAs", "bCancel", "bPrint"})
        EXPECT_NE(ButtonOf(viewer, name), nullptr) << name;
    // The command only says whether the log may be viewed; the test opens the window itself.
    ASSERT_TRUE(ViewLog1Click(doc));
    viewer.ShowLog();
    EXPECT_TRUE(viewer.isVisible());
    EXPECT_TRUE(viewer.Memo()->isReadOnly());
    EXPECT_EQ(viewer.Memo()->objectName(), "mLog");
    // The line break at the end of the file must not show up as an empty third line.
    const QStringList lines = viewer.Memo()->toPlainText().split('\n');
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].startsWith("Log starts  - current Gradient: Width 256"));
    EXPECT_EQ(lines[1], "Twist, Looseness 100");
    EXPECT_TRUE(doc.Logging());

    // Written while the viewer is open, so it has to come in through Refresh.
    doc.WriteLogLine("UnDo");
    ButtonOf(viewer, "bRefresh")->click();
    EXPECT_TRUE(viewer.Memo()->toPlainText().endsWith("\nUnDo"));

    ButtonOf(viewer, "bCancel")->click();
    EXPECT_FALSE(viewer.isVisible());
    // Hidden once on showing and shown once on closing; the Refresh in between adds no call.
    EXPECT_EQ(toolBox, (std::vector<bool>{false, true}));
    EXPECT_TRUE(doc.Logging());
    EXPECT_TRUE(host.errors.empty());
}

TEST_F(LogWindows, ViewerSaveAsHandsThePictureNameOn) {
    PutLog("one\r\n");
    TfLog viewer(doc);
    viewer.saveImageWithLogFileName = [] { return true; };
    // Only the starting folder of the save dialog, as the recorded request shows; the picture's
    // folder below is the one the text was saved in.
    viewer.pictureFolder = [] { return std::string("/pictures/"); };
    std::optional<LogSaveOutcome> handed;
    viewer.pictureSave = [&](const LogSaveOutcome& o) { handed = o; };
    viewer.ShowLog();
    const std::string folder = TempFolder();
    // Takes the place of the file name the user would pick.
    host.saveTextAnswers = {folder + "/notes1.txt"};
    ButtonOf(viewer, "bSaveAs")->click();
    ASSERT_TRUE(handed);
    // The picture's name is the text file's with its extension changed, notes1.txt to notes1.jpg.
    EXPECT_EQ(handed->proposedPictureName, std::optional<std::string>("notes1.jpg"));
    EXPECT_EQ(handed->pictureFolder, folder);
    EXPECT_EQ(host.saveTextRequests, std::vector<std::string>{"/pictures/|Text files (*.txt)|txt"});
    EXPECT_EQ(ReadFile(folder + "/notes1.txt"), "one\r\n");
    viewer.close();
}

TEST_F(LogWindows, EmptyLogOpensAnEmptyViewerWithNothingToSave) {
    PutLog("");
    TfLog viewer(doc);
    bool handed = false;
    // Switched on so that the missing hand-over below is due to the empty log and not to this
    // option.
    viewer.saveImageWithLogFileName = [] { return true; };
    viewer.pictureSave = [&](const LogSaveOutcome&) { handed = true; };
    viewer.ShowLog();
    EXPECT_TRUE(viewer.Memo()->toPlainText().isEmpty());
    ButtonOf(viewer, "bSaveAs")->click();
    ButtonOf(viewer, "bPrint")->click();  // no lines: no print dialog
    // A single message for two clicks: Save As explains itself and Print stays silent.
    EXPECT_EQ(host.informs, std::vector<std::string>{"Nothing to Save!"});
    EXPECT_FALSE(handed);
    viewer.close();
}

TEST_F(LogWindows, EditorEnterAloneBreaksNoLineButCtrlEnterDoes) {
    PutLog("first\r\n");
    TfELog editor(doc);
    editor.show();
    TLogMemo* memo = editor.Memo();
    EXPECT_FALSE(memo->isReadOnly());
    EXPECT_FALSE(editor.Model().Modified());
    // The closing \r\n of the file gives no second line in the memo, so the end is right behind
    // "first".
    memo->moveCursor(QTextCursor::End);
    // Key_Return is the main key and Key_Enter the one on the keypad; both must be swallowed, with
    // Shift as well, and leave the text unmodified.
    QTest::keyClick(memo, Qt::Key_Return);
    QTest::keyClick(memo, Qt::Key_Enter);
    QTest::keyClick(memo, Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(memo->toPlainText(), "first");
    EXPECT_FALSE(editor.Model().Modified());
    QTest::keyClick(memo, Qt::Key_Return, Qt::ControlModifier);
    QTest::keyClicks(memo, "second");
    EXPECT_EQ(memo->toPlainText(), "first\nsecond");
    EXPECT_TRUE(editor.Model().Modified());
    EXPECT_TRUE(editor.isVisible());  // Enter pressed no button
    // Closing a modified editor asks first, and no answer is queued here, so the change is
    // cancelled beforehand.
    editor.Model().Cancel();
    editor.close();
}

TEST_F(LogWindows, EditorAsksBeforeClosingAndOkRewritesTheLog) {
    LogthisSession1Click(doc);
    // The answer is queued before the edit command, which ends logging; after it the session no
    // longer logs.
    host.confirmAnswers = {true};
    ASSERT_TRUE(EditLog1Click(doc));
    EXPECT_FALSE(doc.Logging());

    TfELog editor(doc);
    editor.showToolBox = [this](bool on) { toolBox.push_back(on); };
    editor.show();
    EXPECT_EQ(toolBox, std::vector<bool>{false});
    editor.Memo()->moveCursor(QTextCursor::End);
    QTest::keyClick(editor.Memo(), Qt::Key_Return, Qt::ControlModifier);
    QTest::keyClicks(editor.Memo(), "my note");

    // Answering no must leave everything as it was: window open, text kept and no second tool box
    // call.
    host.confirmAnswers = {false};
    editor.close();
    EXPECT_TRUE(editor.isVisible());
    EXPECT_EQ(host.confirms.back(), "Changes not saved.  Do you still wish to exit?");
    EXPECT_TRUE(editor.Memo()->toPlainText().endsWith("\nmy note"));
    EXPECT_EQ(toolBox, std::vector<bool>{false});

    // Read before OK so that the new file can be compared as a whole. The memo's plain line break
    // becomes \r\n, and the file again ends with one, so exactly "my note\r\n" is added.
    const std::string before = ReadFile(doc.LogFilePath());
    editor.findChild<QPushButton*>("bOK")->click();
    EXPECT_FALSE(editor.isVisible());
    EXPECT_EQ(editor.result(), QDialog::Accepted);
    EXPECT_EQ(ReadFile(doc.LogFilePath()), before + "my note\r\n");
    EXPECT_EQ(toolBox, (std::vector<bool>{false, true}));
    EXPECT_FALSE(doc.Logging());
}

TEST_F(LogWindows, EditorRunsModallyAndCancelClosesWithoutAsking) {
    PutLog("a\r\n");
    TfELog editor(doc);
    editor.showToolBox = [this](bool on) { toolBox.push_back(on); };
    // Run blocks, so typing and Cancel are queued. The typed x makes the text modified, yet Cancel
    // asks nothing and the file keeps its old bytes.
    QTimer::singleShot(0, [&] {
        QTest::keyClicks(editor.Memo(), "x");
        editor.findChild<QPushButton*>("bCancel")->click();
    });
    EXPECT_EQ(editor.Run(), QDialog::Rejected);
    EXPECT_TRUE(host.confirms.empty());
    EXPECT_EQ(ReadFile(doc.LogFilePath()), "a\r\n");
    EXPECT_EQ(toolBox, (std::vector<bool>{false, true}));
}

TEST(LogPrinting, PrintsOneLinePerLineAndBreaksPages) {
    // Each call builds its own printer, so no settings or pages carry over from one document to
    // the next; the result is the number of pages.
    auto pdfPages = [](const std::vector<std::string>& lines, const std::string& file) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(file));
        return PrintLogLines(printer, lines);
    };
    const std::string folder = TempFolder();
    EXPECT_EQ(pdfPages({"Log starts", "Twist, Looseness 100"}, folder + "/short.pdf"), 1);
    // rfind with position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(ReadFile(folder + "/short.pdf").rfind("%PDF", 0), 0u);
    // 10 pt lines: a few hundred do not fit on one page.
    const std::vector<std::string> many(300, "Blur, Blurriness 3");
    const int pages = pdfPages(many, folder + "/long.pdf");
    // A range, since line height depends on the fonts installed. At about 12 points a line, 300
    // lines take 3600 points, roughly five A4 or Letter pages.
    EXPECT_GE(pages, 3);
    EXPECT_LE(pages, 8);
    // Without lines there is no page at all, not one blank page.
    EXPECT_EQ(pdfPages({}, folder + "/none.pdf"), 0);
}

TEST(LogPrinting, WrapsLongLinesInsideQuarterInchMargins) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const std::string folder = TempFolder();
    printer.setOutputFileName(QString::fromStdString(folder + "/wrap.pdf"));
    ASSERT_EQ(PrintLogLines(printer, {"Blur"}), 1);
    // Read after printing, because PrintLogLines sets the margins on the printer it is given.
    const QMarginsF margins = printer.pageLayout().margins(QPageLayout::Inch);
    EXPECT_DOUBLE_EQ(margins.left(), 0.25);
    EXPECT_DOUBLE_EQ(margins.top(), 0.25);
    EXPECT_DOUBLE_EQ(margins.right(), 0.25);
    EXPECT_DOUBLE_EQ(margins.bottom(), 0.25);

    QFont font("Times New Roman");
    font.setPointSize(10);
    // At the 1200 dots per inch of high-resolution PDF output this is about 1.67 inches.
    const int width = 2000;  // device pixels: under two inches
    std::string longLine = "Text Tool, Font Sans";
    for (int i = 0; i < 40; ++i) longLine += " word" + std::to_string(i);
    // Four cases: a line that fits, one that wraps between words, one with a line break inside,
    // and 300 letters without a space, which have to be cut within the word.
    const QStringList printed = PrintedLogLines({"short", longLine, "two\r\nlines", std::string(300, 'q')}, font,
                                                width, &printer);
    // Made for the same printer, so the widths are in the device pixels that the limit uses.
    const QFontMetrics metrics(font, &printer);
    ASSERT_GT(printed.size(), 6);
    EXPECT_EQ(printed.first(), "short");
    QString joined;
    for (const QString& line : printed) {
        EXPECT_LE(metrics.horizontalAdvance(line), width) << line.toStdString();
        joined += line;
    }
    // Nothing is lost: the words of the long line follow one another.
    EXPECT_TRUE(joined.contains("word0"));
    EXPECT_TRUE(joined.contains("word39"));
    EXPECT_TRUE(printed.contains("two"));
    EXPECT_TRUE(printed.contains("lines"));
    // No other input contains a q, so 300 means that cutting the long word neither lost nor
    // repeated a letter.
    EXPECT_EQ(joined.count('q'), 300);
}

}  // namespace
