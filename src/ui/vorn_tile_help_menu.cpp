#include "ui/vorn_tile.h"

// The Options and Help menus' own handlers (the shortcut key list, the help
// window, the About box) and the tool bar's buttons of their own.

#include <functional>

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QPrintDialog>
#include <QPrinter>
#include <QTextBrowser>
#include <QTextDocument>

#include "commands/command_table.h"
#include "ui/about_box.h"
#include "ui/print_dialog.h"
#include "core/qt_text.h"
#include "document/undo_ring.h"
#include "ui/tool_box.h"

namespace {

// The help page, with the menus' shortcut keys and the command line's named
// commands filled in from the command table where the page marks their place.
class HelpBrowser : public QTextBrowser {
public:
    using QTextBrowser::QTextBrowser;

protected:
    QVariant loadResource(int type, const QUrl& name) override {
        if (type != QTextDocument::HtmlResource || name != QUrl("qrc:/help.html"))
            return QTextBrowser::loadResource(type, name);
        QFile file(":/help.html");
        if (!file.open(QIODevice::ReadOnly)) return {};
        QString page = QString::fromUtf8(file.readAll());
        QString keys;
        for (const std::string& text : ShortcutKeyTexts())
            keys += (keys.isEmpty() ? "" : "\n") + QText(text).toHtmlEscaped();
        QString commands =
            "<table border=\"1\" cellspacing=\"0\" cellpadding=\"4\" width=\"100%\">\n"
            "<tr><th>Command</th><th>What it does</th></tr>\n";
        for (const CommandRow* r : CommandLineRows())
            commands += "<tr><td class=\"key\">" + QText(r->cliName).toHtmlEscaped() + "</td><td>" +
                        QText(r->cliHelp).toHtmlEscaped() + "</td></tr>\n";
        commands += "</table>";
        return page.replace(kKeysMark, keys)
            .replace(kCommandsMark, commands)
            .replace(kBudgetMark, QText(MemoryBudgetText(UndoRing::DefaultMemoryBudget())));
    }

private:
    static constexpr const char* kKeysMark = "<!-- the menus' shortcut keys -->";
    static constexpr const char* kCommandsMark = "<!-- the command line's named commands -->";
    static constexpr const char* kBudgetMark = "<!-- the undo history's memory budget -->";
};

}  // namespace

void TfVornTile::AddHelpMenuHooks(Hooks& hooks) {
    hooks["PrintShortcutKeyList1"] = [this] { PrintShortcutKeyList1Click(); };
    hooks["Contents1"] = [this] { Contents1Click(); };
    hooks["About1"] = [this] {
        if (!about_) about_ = new TfAbout(this);
        about_->exec();
    };
    hooks["bTools"] = [this] { bToolsClick(); };
    hooks["bColor"] = [this] { bColorClick(); };
}

void TfVornTile::bToolsClick() {
    toolBox_->setVisible(!toolBox_->isVisible());
    // Read back from the widget, so the flag holds what Qt reports after the change, not what was
    // asked for.
    toolBoxShown_ = toolBox_->isVisible();
}

void TfVornTile::bColorClick() { toolBox_->SetColoursVisible(!toolBox_->ColoursVisible()); }

void TfVornTile::Contents1Click() {
    if (!helpWindow_) {
        auto* browser = new HelpBrowser(this);
        // Without this flag a widget with a parent would be drawn inside the main window.
        browser->setWindowFlag(Qt::Window);
        browser->setObjectName("HelpWindow");
        browser->setWindowTitle("Tessellor 99 Help");
        browser->setOpenExternalLinks(true);
        browser->setSource(QUrl("qrc:/help.html"));
        browser->resize(640, 600);
        helpWindow_ = browser;
    }
    helpWindow_->show();
    helpWindow_->raise();
}

QStringList TfVornTile::ShortcutList() const {
    QStringList lines;
    // A std::function, since the lambda has to call itself for sub-menus. path carries the titles
    // so far: an item Copy in the menu Edit gives "Edit > Copy", a tab and its keys.
    std::function<void(const QMenu*, const QString&)> walk = [&](const QMenu* menu, const QString& path) {
        for (QAction* a : menu->actions()) {
            if (a->isSeparator()) continue;
            const QString text = QString(a->text()).remove('&');
            if (a->menu()) {
                walk(a->menu(), path + text + " > ");
            } else if (!a->shortcut().isEmpty()) {
                lines << path + text + "\t" + a->shortcut().toString(QKeySequence::NativeText);
            }
        }
    };
    for (QAction* top : menuBar()->actions())
        if (top->menu()) walk(top->menu(), QString(top->text()).remove('&') + " > ");
    return lines;
}

void TfVornTile::PrintShortcutKeyList1Click() {
    QPrinter printer;
    QPrintDialog dialog(&printer, this);
    dialog.setWindowTitle("Print Shortcut Key List");
    if (dialog.exec() != QDialog::Accepted) return;
    PrintShortcutList(printer);
    ReportPrintedFile(this, printer);
}

void TfVornTile::PrintShortcutList(QPrinter& printer) const {
    QString html = "<h2>Tessellor 99 shortcut keys</h2><table cellspacing=0 cellpadding=2>";
    for (const QString& line : ShortcutList()) {
        const QStringList parts = line.split('\t');
        html += "<tr><td>" + parts.value(0).toHtmlEscaped() + "</td><td>&nbsp;&nbsp;<b>" +
                parts.value(1).toHtmlEscaped() + "</b></td></tr>";
    }
    html += "</table>";
    QTextDocument doc;
    doc.setHtml(html);
    doc.print(&printer);
}
