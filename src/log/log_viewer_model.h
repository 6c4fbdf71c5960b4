#pragma once
// The log viewer's behaviour (the window TfLog): its lines, loaded from the
// log file without disturbing logging, and Save As, which may hand the
// saved name on to the picture save dialog.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

class WorkingDocument;

// What the viewer's Save As leaves for the picture save dialog.
struct LogSaveOutcome {
    bool saved = false;
    // With the save-image-with-log-name option: the folder the picture
    // dialog starts in from now on (the text file's folder) and the file
    // name it proposes.  Empty otherwise.
    std::string pictureFolder;
    std::optional<std::string> proposedPictureName;
};

// The picture name proposed for a saved log text: the file-name part of
// `textPath` with its extension changed to "jpg" (added when it has none).
// "/home/u/notes1.txt" gives "notes1.jpg".
std::string PictureNameForLogFile(std::string_view textPath);

class LogViewerModel {
public:
    explicit LogViewerModel(WorkingDocument& doc) : doc_(&doc) {}

    // On showing and on bRefresh: the lines of the log file.  An open log is
    // closed around the reading and opened again for appending, so logging
    // stays as it was.  False (lines empty, error shown) when it cannot be
    // read.
    bool Load();
    bool Refresh() { return Load(); }

    // The log's entries (LogEntries): its lines, a text of several lines as one.
    const std::vector<std::string>& Lines() const { return lines_; }

    // bSaveAs: "Nothing to Save!" without lines; otherwise asks for a text
    // file name starting in `pictureFolder` (the last-used picture folder)
    // and writes the lines with CR LF.  With `saveImageWithLogFileName`, a
    // saved text also gives the picture dialog's folder and proposed name.
    LogSaveOutcome SaveAs(std::string_view pictureFolder, bool saveImageWithLogFileName);

private:
    WorkingDocument* doc_;
    std::vector<std::string> lines_;
};
