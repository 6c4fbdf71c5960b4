#include "ui/vorn_tile.h"

// The main window's part of the settings file: read when the window is
// made, written once when it closes (or the program ends at once).

#include <QAction>
#include <QDir>

#include "commands/value_ranges.h"
#include "document/program_folder.h"
#include "ui/screen_placement.h"
#include "ui/tool_box.h"
#include "ui/window_placement.h"

void TfVornTile::ReadSettings() {
    const ProgramFolders folders = FindProgramFolders();
    settingsFolder_ = folders.settings;
    doc_->ProgramFolder = folders.state;  // the log's folder
    const char decimal = panel_->DecimalSeparator();
    const IniFile ini = LoadSettingsFile(SettingsFileIn(settingsFolder_), decimal, &settingsProblem_);
    if (!settingsProblem_.empty()) qWarning("%s", settingsProblem_.c_str());
    // Pictures start in the program's folder when everything lives in one,
    // else in the user's home (not in the hidden settings folder).
    const std::string pictures = folders.kind == FolderKind::Xdg ? QDir::homePath().toStdString() : settingsFolder_;
    settings_.DefaultDirectory = pictures + "/";
    LoadMainSettings(ini, doc_->Params, settings_, pictures);
    // A stored value outside its range is refused with the panel's message
    // (shown once the window is up) and goes back to its default.
    if (const std::string refused = ResetRefusedValues(doc_->Params); !refused.empty())
        settingsProblem_ += (settingsProblem_.empty() ? "" : "\n") + refused;
    LoadToolBoxSettings(ini, toolBoxSettings_);
    FilterTexts texts;
    for (std::size_t i = 0; i < texts.size(); ++i) texts[i] = doc_->CustomFilter.texts[i];
    if (LoadFilterSettings(ini, texts))
        for (std::size_t i = 0; i < texts.size(); ++i) doc_->CustomFilter.texts[i] = texts[i];
    doc_->Undo.Reset(settings_.UndoLevels);
    doc_->PenMode = settings_.PenStyle;
    for (int i = 0; i < kPenModeCount; ++i)
        Action(std::string(kPenModes[i].menuItem).c_str())->setChecked(i == settings_.PenStyle);
    drawing_->PenSize = toolBoxSettings_.PenSize;
    doc_->PenColor = toolBoxSettings_.PenColor;
    doc_->BrushColor = toolBoxSettings_.BrushColor;
    doc_->Files.LastFolder = settings_.DefaultDirectory;
    JpegDialogSettings jpeg;
    if (LoadJpegSettings(ini, jpeg)) doc_->Files.JpegDialog.Restore(jpeg);
    const QRect placed = ClampedFrameToScreens(*this, settings_.Left, settings_.Top, settings_.Width, settings_.Height);
    PlaceWindowFrame(*this, placed.left(), placed.top(), placed.width(), placed.height());
    if (settings_.Status == WindowStatus::Maximized) setWindowState(Qt::WindowMaximized);
    else if (settings_.Status == WindowStatus::Minimized) setWindowState(Qt::WindowMinimized);
    Action("PromptforSaveAtTermination1")->setChecked(settings_.PromptForSaveAtTermination);
    Action("SaveImagewithLogFileName1")->setChecked(settings_.SaveImageWithLogFileName);
}

void TfVornTile::WriteSettings() {
    if (settingsWritten_) return;
    settingsWritten_ = true;
    if (isMaximized()) settings_.Status = WindowStatus::Maximized;
    else if (isMinimized()) settings_.Status = WindowStatus::Minimized;
    else {
        settings_.Status = WindowStatus::Normal;
        const QRect g = WindowFramePlacement(*this);
        settings_.Left = g.left();
        settings_.Top = g.top();
        settings_.Width = g.width();
        settings_.Height = g.height();
    }
    settings_.UndoLevels = doc_->Undo.MaxUndo();
    settings_.PenStyle = doc_->PenMode;
    toolBoxSettings_.PenSize = drawing_->PenSize;
    settings_.PromptForSaveAtTermination = Action("PromptforSaveAtTermination1")->isChecked();
    settings_.SaveImageWithLogFileName = Action("SaveImagewithLogFileName1")->isChecked();
    if (!doc_->Files.LastFolder.empty()) settings_.DefaultDirectory = doc_->Files.LastFolder;
    toolBoxSettings_.PenColor = doc_->PenColor;
    toolBoxSettings_.BrushColor = doc_->BrushColor;
    if (toolBox_) {
        toolBoxSettings_.Left = toolBox_->pos().x();
        toolBoxSettings_.Top = toolBox_->pos().y();
    }
    FilterTexts texts;
    for (std::size_t i = 0; i < texts.size(); ++i) texts[i] = doc_->CustomFilter.texts[i];
    std::string error;
    const bool ok = UpdateSettingsFile(
        SettingsFileIn(settingsFolder_),
        [&](IniFile& ini) {
            SaveMainSettings(ini, doc_->Params, settings_);
            SaveToolBoxSettings(ini, toolBoxSettings_);
            SaveFilterSettings(ini, texts);
            SaveJpegSettings(ini, doc_->Files.JpegDialog.Settings());
        },
        &error, panel_->DecimalSeparator());
    // A file that was not read has been reported at start already.
    if (!ok && !error.empty() && settingsProblem_.empty()) qWarning("%s", error.c_str());
}
