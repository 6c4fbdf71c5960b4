#pragma once
// TfVornTile: the main window.  It owns the working document and forwards
// every command to the engine; it holds no pixel logic of its own.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <QMainWindow>
#include <QPointer>

#include "document/settings.h"
#include "commands/session.h"
#include "effects/colour_sliders.h"
#include "commands/panel_model.h"
#include "tools/drawing_tools.h"
#include "ui/qt_host.h"

struct CommandRow;
struct MenuRow;
class DisplayView;
class QPainter;
class DisplayViewport;
class QAction;
class QActionGroup;
class QPrinter;
class QLabel;
class QMenu;
class QScrollArea;
class QStatusBar;
class TfFilter;
class TfrmSizer;
class TfAbout;
class LoggingPanel;
class Label3D;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class TfToolBox;
class TfTester;
class Thumbnail;

class TfVornTile : public QMainWindow {
    Q_OBJECT
public:
    explicit TfVornTile(QStringList arguments = {}, QWidget* parent = nullptr);
    ~TfVornTile() override;

    Session& Document() { return *doc_; }
    PanelModel& Panel() { return *panel_; }
    DrawingTools& Drawing() { return *drawing_; }
    ColourSliders& Sliders() { return colourSliders_; }
    TfToolBox* ToolBox() const { return toolBox_; }
    TfTester* TilePreview() const { return tester_.get(); }
    QTreeWidget* Tree() const { return tree_; }
    QToolButton* ExpandButton() const { return bExpand_; }
    bool ToolBoxShown() const { return toolBoxShown_; }
    // Where the settings file and the log live.
    // The settings file's folder; the log and the recovery copy live in
    // StateFolder() (the document's ProgramFolder).
    const std::string& ProgramFolder() const { return settingsFolder_; }
    QtHost& HostForDialogs() { return host_; }
    // A menu command or tool bar button by its component name ("UnDo1", "bUndo").
    QAction* Action(const QString& name) const;
    // Whether the window has its own handler for the command table's row of
    // that name (the rows that need one).
    bool HandlesRow(std::string_view name) const { return hooks_.count(name) != 0; }
    QString StatusText(int panel) const;
    DisplayView* Display() const { return imSine_; }
    // The seam map shown over the display, nullptr while Seam Map is off.
    const TFastDIB* SeamMap() const { return seamMap_.Empty() ? nullptr : &seamMap_; }
    class ViewMenu* View() const {
        return viewMenu_;
    }
    TfFilter* FilterDialog() const { return filterDialog_; }
    TfrmSizer* SizerDialog() const { return sizerDialog_; }
    bool DeferredStartDone() const { return deferredStartDone_; }
    int DeferredStartRuns() const { return deferredStartRuns_; }
    // Ends the program without the save question, through the event loop
    // (not while a command runs; the signals end it through EndOnSignal).
    void QuitWithoutAsking();
    // SIGTERM or SIGINT: ends the program, at once or once the running
    // command has stopped (ui/vorn_tile_runner.cpp).
    void EndOnSignal(int signal);
    // Puts on disk what outlasts the program (the settings, the log), as
    // the window's end does; the program may then end at once.
    void FinishForExit();
    // Every menu command with a shortcut: "Menu > Item<TAB>Shortcut", menu order.
    QStringList ShortcutList() const;
    void PrintShortcutList(QPrinter& printer) const;
    // Keeps a recovery copy of the picture in `folder` after every change
    // and offers one a crashed session left there at the deferred start
    // (the desktop program does this; windows made by tests do not).
    void KeepRecoveryCopies(const std::string& folder);
    class RecoveryCopy* Recovery() const {
        return recovery_;
    }
    // Opens a picture file as Open does once the name is chosen: the Open
    // row run with the file (a file dropped on the window).
    void OpenFile(const QString& name);
    // The worker thread the commands run on (vorn_tile_runner.cpp).
    class CommandRunner& Runner() { return *runner_; }
    // Whether a command is running on the worker.
    bool CommandRunning() const;
    // The tool box's live preview (vorn_tile_runner.cpp).
    class LivePreview& Preview() { return *preview_; }
    // Runs when the window closes for good (settings are written here).
    std::function<void()> onClosing;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    using Command = std::function<void()>;
    // The window's own handlers of the command table's rows, by row name.
    using Hooks = std::map<std::string_view, Command>;
    void AddFileMenuHooks(Hooks& hooks);   // File and File > Log
    void AddImageMenuHooks(Hooks& hooks);  // Edit, Image, Pen and View
    void AddHelpMenuHooks(Hooks& hooks);   // Options, Help and the tool bar's own buttons
    // The menu bar, the pop-up menu and the tool bar, from the command table.
    void BuildMenus();
    void FillMenu(QMenu* menu, const MenuRow& row);
    QAction* AddRowItem(QMenu* menu, const CommandRow& row, std::map<std::string_view, QActionGroup*>& groups);
    void BuildPenModes(QMenu* pen);
    void BuildEffectsMenu(QMenu* effects);
    // Runs a row as its menu item or button does: its routine or the
    // window's handler, then what the window shows after it.  `line`: the
    // texts of the row's template's slots, for a routine that takes them
    // (the Open row given a dropped file).
    void RunRow(const CommandRow& row, const std::vector<std::string>* line = nullptr);
    void BuildLeftPanel(QWidget* panel);
    // The left panel's width that shows every effect name whole.
    int LeftPanelWidthForNames() const;
    void ReadSettings();  // vorn_tile_settings.cpp
    void WriteSettings();
    void AfterEffectCommand();
    void ApplyClick();
    void MenuEffectClick(int n);
    // Selects the current effect's leaf in the tree, as a menu chose it.
    void ShowCurrentEffectInTree();
    void bToolsClick();
    // F6: the keyboard's way into the tool box's panel and back.
    void SwitchToolBoxFocus();
    // The tool box above the main window, on its screen and clear of the
    // menu bar and the tool bar.
    void BringToolBoxForward();
    void KeepToolBoxClearOfBars();

public:
    // The title bar, menu bar and tool bar, in screen coordinates.
    QRect BarsOnScreen() const;

private:
    void TestTiles1Click();
    void bColorClick();
    void ExpandClick();
    void Contents1Click();
    void TreeChoose(QTreeWidgetItem* item);
    void BuildToolBar();
    void BuildLayout();
    void BuildStatusBar();
    QAction* AddItem(QMenu* menu, const char* name, const QString& text, const QString& shortcut = {},
                     Command command = {});
    void DeferredStart();
    // Runs a command on the worker inside RunCommandSafely, the window kept
    // answering meanwhile; returns when it has ended (vorn_tile_runner.cpp).
    void RunOnWorker(std::string_view name, const std::function<void()>& command);
    void SetUpRunner();
    void SetUpPreview();
    class LivePreview* preview_ = nullptr;
    // What the display paints while a command runs, and what was disabled.
    TFastDIB shownPicture_;
    std::vector<QPointer<QWidget>> disabledWhileRunning_;
    void ShowPicture(const TFastDIB& picture);
    void SetStatus(int panel, const QString& text);

    // Commands of the window itself.
    void OpenStartupFile();
    void UpdateBufferState();
    void PrintShortcutKeyList1Click();

    QtHost host_;
    // Declared before the document, which talks to its host to the end.
    std::unique_ptr<class CommandRunner> runner_;
    std::unique_ptr<Session> doc_;
    std::unique_ptr<PanelModel> panel_;
    std::unique_ptr<DrawingTools> drawing_;
    std::unique_ptr<class TextTool> textTool_;
    class PasteOverlay* pasteOverlay_ = nullptr;
    class ViewMenu* viewMenu_ = nullptr;
    ColourSliders colourSliders_;
    MainWindowSettings settings_;
    ToolBoxSettings toolBoxSettings_;
    TfToolBox* toolBox_ = nullptr;
    QTreeWidget* tree_ = nullptr;
    QToolButton* bExpand_ = nullptr;
    Thumbnail* imGrad_ = nullptr;
    Thumbnail* imBuffer_ = nullptr;
    Label3D* Lbl3D1_ = nullptr;
    Label3D* Lbl3D2_ = nullptr;
    QWidget* helpWindow_ = nullptr;
    bool toolBoxShown_ = true;
    bool settingsWritten_ = false;
    // Why the settings file was not read (too large, unreadable); it is
    // then left as it is at exit.
    std::string settingsProblem_;
    std::string settingsFolder_ = ".";
    QStringList arguments_;
    std::map<QString, QAction*> actions_;
    Hooks hooks_;
    DisplayView* imSine_ = nullptr;
    QWidget* pnlSine_ = nullptr;
    QScrollArea* ScrollBox1_ = nullptr;
    QLabel* panels_[6] = {};
    LoggingPanel* loggingPanel_ = nullptr;
    TfFilter* filterDialog_ = nullptr;
    TfrmSizer* sizerDialog_ = nullptr;
    QMenu* popMenu_ = nullptr;
    QActionGroup* penGroup_ = nullptr;
    TfAbout* about_ = nullptr;
    std::unique_ptr<TfTester> tester_;
    // The seam map over the display while Image > Seam Map is checked,
    // made afresh whenever the display changes.
    TFastDIB seamMap_;
    void UpdateSeamMap();
    void PaintSeamMap(QPainter& painter, const QRect& exposed, const DisplayViewport& viewport) const;
    class TfLog* logViewer_ = nullptr;
    class TfELog* logEditor_ = nullptr;
    bool shownOnce_ = false;
    bool deferredStartDone_ = false;
    int deferredStartRuns_ = 0;
    bool quitting_ = false;
    // Panel 4 shows what the last command did (Host::ReportOutcome).
    bool outcomeShown_ = false;
    class RecoveryCopy* recovery_ = nullptr;
    class DisplayTools* displayTools_ = nullptr;
    // At the deferred start: the copy a crashed session left, offered back.
    void OfferRecovery();
    // Where the keyboard was in the main window before F6 went to the tool box.
    QPointer<QWidget> focusBeforeToolBox_;
};
