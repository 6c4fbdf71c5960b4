#include "ui/vorn_tile.h"

// The main window's menu bar, pop-up menu and tool bar, built from the
// command table (and the Effects menu from the effect table, the Pen menu's
// modes from the pen modes' table).  Each item runs its row's routine, or
// the window's handler of that name (the vorn_tile_*_menu.cpp files).

#include <algorithm>
#include <sstream>
#include <vector>

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>

#include "commands/command_table.h"
#include "document/command_guard.h"
#include "commands/catalogue.h"
#include "commands/dispatch.h"
#include "effects/effect_numbers.h"
#include "ui/display_view.h"
#include "ui/glyphs.h"
#include "core/qt_text.h"
#include "ui/tool_box.h"
#include "ui/view_menu.h"

namespace {

// A menu's sub-menus and items in their places.
struct MenuEntry {
    int place;
    // One of menu and row is set and the other is null, which tells the entry's kind.
    const MenuRow* menu;
    const CommandRow* row;
};

// Merges sub-menus and rows into one list ordered by place. The name "" gives the top-level menus
// alone, since rows with no menu are left out. std::sort does not keep the order of equal places,
// so entries under the same parent need different ones to have a fixed order.
std::vector<MenuEntry> EntriesOf(std::string_view menu) {
    std::vector<MenuEntry> entries;
    for (const MenuRow& m : CommandMenus())
        if (m.parent == menu && !m.popup) entries.push_back({m.place, &m, nullptr});
    for (const CommandRow& r : CommandRows())
        if (!r.menu.empty() && r.menu == menu) entries.push_back({r.place, nullptr, &r});
    std::sort(entries.begin(), entries.end(), [](const MenuEntry& a, const MenuEntry& b) { return a.place < b.place; });
    return entries;
}

}  // namespace

QAction* TfVornTile::AddItem(QMenu* menu, const char* name, const QString& text, const QString& shortcut,
                             Command command) {
    auto* a = new QAction(text, this);
    a->setObjectName(name);
    if (!shortcut.isEmpty()) a->setShortcut(QKeySequence(shortcut, QKeySequence::PortableText));
    if (command) {
        // Running out of memory anywhere in a command ends it with a message.
        connect(a, &QAction::triggered, this, [this, command] { RunCommandSafely(*doc_, command); });
    } else {
        a->setEnabled(false);  // its feature is not built yet
    }
    menu->addAction(a);
    actions_[name] = a;
    return a;
}

void TfVornTile::RunRow(const CommandRow& row, const std::vector<std::string>* line) {
    const auto hook = row.windowHook ? hooks_.find(row.name) : hooks_.end();
    // The window's own handlers need the window's widgets and stay on this
    // thread, except the replay, which is all engine work.
    const bool onWorker = !row.windowHook || row.name == "ReplayLog1";
    const auto command = [this, &row, hook, line] {
        if (row.windowHook) {
            if (hook != hooks_.end()) hook->second();
        } else if (row.run) {
            std::ostringstream err;
            RunCommandRow(row, *doc_, *panel_, nullptr, err, line);
            if (!err.str().empty()) doc_->host().ShowError(err.str());
        }
    };
    if (onWorker) {
        std::string name(row.caption);
        std::erase(name, '&');
        RunOnWorker(name, command);
    }
    RunCommandSafely(*doc_, [this, &row, &command, onWorker] {
        if (!onWorker) command();
        if (row.after == AfterCommand::TreeAndPanels) ShowCurrentEffectInTree();
        if (row.after != AfterCommand::Nothing) AfterEffectCommand();
    });
}

QAction* TfVornTile::AddRowItem(QMenu* menu, const CommandRow& row, std::map<std::string_view, QActionGroup*>& groups) {
    auto* a = new QAction(QText(row.caption), this);
    a->setObjectName(QText(row.name));
    if (!row.otherShortcut.empty())
        a->setShortcuts({QKeySequence(QText(row.shortcut), QKeySequence::PortableText),
                         QKeySequence(QText(row.otherShortcut), QKeySequence::PortableText)});
    else if (!row.shortcut.empty()) a->setShortcut(QKeySequence(QText(row.shortcut), QKeySequence::PortableText));
    a->setCheckable(row.kind != ItemKind::Action);
    if (row.kind == ItemKind::Radio) {
        // A reference into the map, so the new group is kept for the menu's next radio item. A
        // QActionGroup is exclusive by default: checking one item unchecks the others.
        QActionGroup*& group = groups[row.menu];
        if (!group) group = new QActionGroup(this);
        group->addAction(a);
    }
    // Set before the connection below; a switch checked at start would otherwise emit toggled and
    // run its row while the menus are being built.
    a->setChecked(row.checkedAtStart);
    const bool runs = row.run || row.windowHook;
    // toggled also fires when code changes the check, triggered only on a user's choice or
    // trigger(). The lambda keeps the row's address, so the table's rows must live as long as the
    // action.
    if (runs && row.kind == ItemKind::Switch) connect(a, &QAction::toggled, this, [this, &row] { RunRow(row); });
    else if (runs) connect(a, &QAction::triggered, this, [this, &row] { RunRow(row); });
    a->setEnabled(!row.disabledAtStart);
    menu->addAction(a);
    actions_[QText(row.name)] = a;
    return a;
}

void TfVornTile::FillMenu(QMenu* menu, const MenuRow& row) {
    menu->setObjectName(QText(row.name));
    if (row.contents == MenuContents::Effects) {
        BuildEffectsMenu(menu);
        return;
    }
    if (row.contents == MenuContents::PenModes) BuildPenModes(menu);
    std::map<std::string_view, QActionGroup*> groups;
    for (const MenuEntry& e : EntriesOf(row.name)) {
        if (e.menu ? e.menu->separatorBefore : e.row->separatorBefore) menu->addSeparator();
        if (e.menu) FillMenu(menu->addMenu(QText(e.menu->caption)), *e.menu);
        else AddRowItem(menu, *e.row, groups);
    }
}

void TfVornTile::BuildMenus() {
    AddFileMenuHooks(hooks_);
    AddImageMenuHooks(hooks_);
    AddHelpMenuHooks(hooks_);
    for (const MenuEntry& e : EntriesOf("")) FillMenu(menuBar()->addMenu(QText(e.menu->caption)), *e.menu);
    for (const MenuRow& m : CommandMenus()) {
        if (!m.popup) continue;
        // The display's context menu.
        popMenu_ = new QMenu(this);
        FillMenu(popMenu_, m);
        connect(imSine_, &DisplayView::ContextMenuAt, this, [this](const QPoint& at) { popMenu_->popup(at); });
    }
    viewMenu_->UseTiledItem(Action("TiledView1"));
}

void TfVornTile::BuildPenModes(QMenu* pen) {
    penGroup_ = new QActionGroup(this);
    // ExclusiveOptional lets a click on the checked mode uncheck it, leaving none checked;
    // triggered fires then too, so SetPenMode gets the same i again.
    penGroup_->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    for (int i = 0; i < kPenModeCount; ++i) {
        const PenModeInfo& m = kPenModes[static_cast<std::size_t>(i)];
        QAction* a =
            AddItem(pen, std::string(m.menuItem).c_str(), QText(m.caption), {}, [this, i] { drawing_->SetPenMode(i); });
        a->setCheckable(true);
        penGroup_->addAction(a);
    }
    // setChecked emits no triggered, so this marks the item without calling SetPenMode.
    Action("Normal1")->setChecked(true);
}

void TfVornTile::BuildEffectsMenu(QMenu* effects) {
    for (const EffectGroupInfo& g : EffectGroups()) {
        QString title = QText(g.name);
        // Qt takes a single & as the mark of an access key, so it is doubled: "Cut & Fold" becomes
        // "Cut && Fold" and shows one &.
        QMenu* sub = effects->addMenu(title.replace("&", "&&"));
        sub->setObjectName(QText(g.menuItem));
        for (const EffectInfo* e : MenuEffects(g.group)) {
            const QString item = QText(e->menuItem);
            QString text = QText(e->name).replace("&", "&&");
            if (e->number == kEffectDesignYourOwn) text += "...";
            const QString key = QText(e->shortcut);
            const int n = e->number;
            // Stays empty for an effect that is not available, and AddItem then adds the item
            // disabled.
            Command command;
            if (EffectAvailable(n)) command = [this, n] { MenuEffectClick(n); };
            AddItem(sub, StdText(item).c_str(), text, key, command);
        }
    }
}

void TfVornTile::BuildToolBar() {
    QToolBar* tb = addToolBar("Tools");
    tb->setObjectName("ToolBar1");
    tb->setMovable(false);
    tb->setFloatable(false);
    tb->setIconSize(QSize(16, 16));
    tb->setToolButtonStyle(Qt::ToolButtonIconOnly);
    std::vector<const CommandRow*> buttons;
    for (const CommandRow& r : CommandRows())
        if (!r.button.empty()) buttons.push_back(&r);
    std::sort(buttons.begin(), buttons.end(),
              [](const CommandRow* a, const CommandRow* b) { return a->buttonPlace < b->buttonPlace; });
    for (const CommandRow* b : buttons) {
        const CommandRow& row = *b;
        if (row.separatorBeforeButton) tb->addSeparator();
        const QString hint = QText(row.hint);
        auto* a = new QAction(GlyphIcon(static_cast<Glyph>(row.glyph)), hint, this);
        a->setObjectName(QText(row.button));
        a->setToolTip(hint);
        tb->addAction(a);
        actions_[QText(row.button)] = a;
        // A row without a menu has no item to trigger, so its button runs the row directly and the
        // loop moves on before the lookup below.
        if (row.menu.empty()) {
            // A button of its own; one with a caption shows it left of its glyph.
            connect(a, &QAction::triggered, this, [this, &row] { RunRow(row); });
            if (row.caption.empty()) continue;
            a->setText(QText(row.caption));
            a->setIconText(QText(row.caption));
            if (auto* button = qobject_cast<QToolButton*>(tb->widgetForAction(a))) {
                button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
                button->setLayoutDirection(Qt::RightToLeft);  // glyph right of the caption
                button->setMinimumWidth(63);
            }
            continue;
        }
        // The button runs its menu item.
        QAction* item = Action(QText(row.name));
        // Going through the item keeps one path: a checkable item flips its check, and the row
        // runs as it does from the menu.
        connect(a, &QAction::triggered, item, &QAction::trigger);
        // An Own button starts disabled and does not follow its menu item. The others copy the
        // item's state now, as changed reports later changes only.
        if (row.buttonState == ButtonState::Own) {
            a->setEnabled(false);
        } else {
            a->setEnabled(item->isEnabled());
            connect(item, &QAction::changed, a, [a, item] { a->setEnabled(item->isEnabled()); });
        }
    }
}
