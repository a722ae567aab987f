// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's menus: one table of every menu and item, with what each does and needs.
#include <QActionGroup>
#include <QMenuBar>
#include <map>
#include <stdexcept>
#include <string>

#include "gui/app/main_form.h"
#include "gui/app/window_translators.h"
#include "gui/widgets/error_report.h"

namespace qalt {

// Builds the main window's menu bar from a table and keeps its captions in the current language.
// CreateMenu walks the table twice: first it makes menus and actions without captions, then, once
// RetranslateMenu has filled the captions in, it connects the items to their methods.
// RetranslateMenu can run again later, because it finds each widget by its object name instead of
// keeping pointers. That name is thus the key that joins the table to the widgets, and two entries
// of one kind must not share it.
struct TMainForm::MenuEntry {
  enum class Kind { Menu, Item, Separator };
  Kind kind = Kind::Item;
  // The object name of the menu it sits in; none for a menu on the menu bar.
  const char* menu = nullptr;
  // Its object name, the designer's ("Save2").
  const char* name = nullptr;
  // Its caption's English source, with its mnemonic; shown translated (RetranslateMenu).
  const char* caption = nullptr;
  // Empty means that the item has no shortcut; CreateMenu then sets none.
  QKeySequence shortcut;
  // What choosing it does, and what that needs.
  void (TMainForm::*triggered)() = nullptr;
  CommandGate::Needs needs;
  // A checkable item: what a change of its check does, and the group in which only one is
  // checked.
  bool checkable = false;
  // May stay null for a checkable item, as for History1; CreateMenu then connects nothing to its
  // check.
  void (TMainForm::*toggled)(bool) = nullptr;
  // Entries with equal text here share one QActionGroup. RetranslateMenu also takes a group as the
  // sign that the caption is shown as written, so an item put in a group is no longer translated.
  const char* exclusiveGroup = nullptr;
};

// The order of the entries is the order on screen, and a menu has to stand ahead of everything
// that names it as its parent, since CreateMenu looks parents up among the menus already made.
// QT_TRANSLATE_NOOP only marks a caption for Qt's translation tools; the lookup itself is the tr()
// in RetranslateMenu, so the context given here must stay that of the class.
std::vector<TMainForm::MenuEntry> TMainForm::MenuTable() {
  using Kind = MenuEntry::Kind;
  constexpr CommandGate::Needs kAnyTime{};
  // Save keeps what was read when no drive is connected.
  constexpr CommandGate::Needs kIdle{.drive = false, .idle = true};
  constexpr CommandGate::Needs kDriveIdle{.drive = true, .idle = true};
  // The other helpers build on this one; what they don't set keeps the defaults of MenuEntry, so a
  // handler that isn't named stays null and is not connected.
  const auto entry = [](Kind kind, const char* parent, const char* name, const char* caption) {
    MenuEntry made;
    made.kind = kind;
    made.menu = parent;
    made.name = name;
    made.caption = caption;
    return made;
  };
  const auto menu = [&](const char* parent, const char* name, const char* caption) {
    return entry(Kind::Menu, parent, name, caption);
  };
  const auto separator = [&](const char* parent, const char* name) {
    return entry(Kind::Separator, parent, name, nullptr);
  };
  const auto item = [&](const char* parent, const char* name, const char* caption,
                        void (TMainForm::*triggered)(), CommandGate::Needs needs,
                        const QKeySequence& shortcut = {}) {
    MenuEntry made = entry(Kind::Item, parent, name, caption);
    made.triggered = triggered;
    made.needs = needs;
    made.shortcut = shortcut;
    return made;
  };
  // Leaves `triggered` null, so a change of the check calls its handler directly and not through
  // RunCommand. The handler follows QAction::toggled, which also fires when code changes the
  // check.
  const auto check = [&](const char* parent, const char* name, const char* caption,
                         void (TMainForm::*toggled)(bool)) {
    MenuEntry made = entry(Kind::Item, parent, name, caption);
    made.checkable = true;
    made.toggled = toggled;
    return made;
  };
  // Acts through `triggered`, which Qt emits when the user chooses the item but not when code
  // calls setChecked, so showing the current choice does not run the command.
  const auto choice = [&](const char* parent, const char* name, const char* caption,
                          void (TMainForm::*triggered)(), const char* group) {
    MenuEntry made = item(parent, name, caption, triggered, kAnyTime);
    made.checkable = true;
    made.exclusiveGroup = group;
    return made;
  };
  // The nesting comes from the parent names alone: "View" has none and goes on the menu bar,
  // "Language" names "View" and becomes its submenu, and "English" names "Language" and becomes an
  // item in it.
  return {
      menu(nullptr, "File", QT_TRANSLATE_NOOP("qalt::TMainForm", "&File")),
      item("File", "Open2", QT_TRANSLATE_NOOP("qalt::TMainForm", "&Open"), &TMainForm::Open2Click,
           kDriveIdle, QKeySequence::Open),
      item("File", "Save2", QT_TRANSLATE_NOOP("qalt::TMainForm", "&Save"), &TMainForm::Save2Click,
           kIdle, QKeySequence::Save),
      item("File", "CompareWithFile", QT_TRANSLATE_NOOP("qalt::TMainForm", "&Compare with File..."),
           &TMainForm::CompareWithFileClick, kDriveIdle),
      item("File", "Report1", QT_TRANSLATE_NOOP("qalt::TMainForm", "&Report..."),
           &TMainForm::Report1Click, kDriveIdle),
      item("File", "EditFile1", QT_TRANSLATE_NOOP("qalt::TMainForm", "&Edit File..."),
           &TMainForm::EditFileClick, kAnyTime),
      item("File", "CompareFiles1", QT_TRANSLATE_NOOP("qalt::TMainForm", "Compare &Files..."),
           &TMainForm::CompareFilesClick, kAnyTime),
      check("File", "BackupBeforeOpen1",
            QT_TRANSLATE_NOOP("qalt::TMainForm", "&Back up the drive before Open"),
            &TMainForm::BackupBeforeOpen1Toggled),
      separator("File", "N2"),
      item("File", "Connect1", QT_TRANSLATE_NOOP("qalt::TMainForm", "Co&nnect..."),
           &TMainForm::Connect1Click, kAnyTime),
      item("File", "Disconnect1", QT_TRANSLATE_NOOP("qalt::TMainForm", "&Disconnect"),
           &TMainForm::Disconnect1Click, kAnyTime),
      separator("File", "N1"),
      item("File", "Exit1", QT_TRANSLATE_NOOP("qalt::TMainForm", "E&xit"), &TMainForm::Exit1Click,
           kAnyTime, QKeySequence(Qt::CTRL | Qt::Key_Q)),

      menu(nullptr, "Edit", QT_TRANSLATE_NOOP("qalt::TMainForm", "&Edit")),
      item("Edit", "Undo1", QT_TRANSLATE_NOOP("qalt::TMainForm", "&Undo"), &TMainForm::Undo1Click,
           kDriveIdle, QKeySequence::Undo),
      item("Edit", "Redo1", QT_TRANSLATE_NOOP("qalt::TMainForm", "&Redo"), &TMainForm::Redo1Click,
           kDriveIdle, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)),

      menu(nullptr, "Parameters", QT_TRANSLATE_NOOP("qalt::TMainForm", "&Parameter")),
      item("Parameters", "Setup_Parameters", QT_TRANSLATE_NOOP("qalt::TMainForm", "&Settings"),
           &TMainForm::Setup_ParametersClick, kDriveIdle),
      item("Parameters", "FindParameter", QT_TRANSLATE_NOOP("qalt::TMainForm", "&Find..."),
           &TMainForm::FindParameterClick, kAnyTime, QKeySequence::Find),
      item("Parameters", "ReadSheetAgain",
           QT_TRANSLATE_NOOP("qalt::TMainForm", "Read Sheet &Again"),
           &TMainForm::ReadSheetAgainClick, kDriveIdle, QKeySequence(Qt::Key_F5)),
      separator("Parameters", "N3"),
      item("Parameters", "DriveRestarted1",
           QT_TRANSLATE_NOOP("qalt::TMainForm", "Drive &restarted"),
           &TMainForm::DriveRestarted1Click, kAnyTime),

      menu(nullptr, "Monitor", QT_TRANSLATE_NOOP("qalt::TMainForm", "&Monitor")),
      item("Monitor", "Online_Monitor", QT_TRANSLATE_NOOP("qalt::TMainForm", "&Online Monitor"),
           &TMainForm::Online_MonitorClick, kDriveIdle),
      item("Monitor", "ExportCsv", QT_TRANSLATE_NOOP("qalt::TMainForm", "&Export CSV..."),
           &TMainForm::ExportCsvClick, kAnyTime),
      check("Monitor", "FastSampling",
            QT_TRANSLATE_NOOP("qalt::TMainForm", "Sample as &fast as the line allows"),
            &TMainForm::FastSamplingToggled),

      menu(nullptr, "PlotMenu", QT_TRANSLATE_NOOP("qalt::TMainForm", "P&lot")),
      item("PlotMenu", "SaveImage", QT_TRANSLATE_NOOP("qalt::TMainForm", "&Save image..."),
           &TMainForm::SaveImageClick, kAnyTime),

      menu(nullptr, "View", QT_TRANSLATE_NOOP("qalt::TMainForm", "&View")),
      // Shows and hides the history dock, which is made with the history (CreateHistory).
      check("View", "History1", QT_TRANSLATE_NOOP("qalt::TMainForm", "&History"), nullptr),
      menu("View", "Language", QT_TRANSLATE_NOOP("qalt::TMainForm", "&Language")),
      choice("Language", "English", "&English", &TMainForm::EnglishClick, "languages"),
      choice("Language", "Chinese", "繁體中文(&C)", &TMainForm::ChineseClick, "languages"),

      menu(nullptr, "Help", QT_TRANSLATE_NOOP("qalt::TMainForm", "&Help")),
      item("Help", "About1", QT_TRANSLATE_NOOP("qalt::TMainForm", "&About"),
           &TMainForm::About1Click, kAnyTime),
  };
}

// Must run before Action or RetranslateMenu is used, as both look for what is made here.
void TMainForm::CreateMenu() {
  const std::vector<MenuEntry> table = MenuTable();
  std::map<std::string, QMenu*, std::less<>> menus;
  std::map<std::string, QActionGroup*, std::less<>> groups;
  for (const MenuEntry& entry : table) {
    // at() throws std::out_of_range when the named parent has not been made yet. Only a menu may
    // go without a parent: items and separators are added through this pointer.
    QMenu* parent = entry.menu ? menus.at(entry.menu) : nullptr;
    if (entry.kind == MenuEntry::Kind::Menu) {
      QMenu* created = parent ? parent->addMenu(QString()) : menuBar()->addMenu(QString());
      created->setObjectName(entry.name);
      menus[entry.name] = created;
      continue;
    }
    QAction* action = entry.kind == MenuEntry::Kind::Separator ? parent->addSeparator()
                                                               : parent->addAction(QString());
    action->setObjectName(entry.name);
    if (!entry.shortcut.isEmpty()) action->setShortcut(entry.shortcut);
    action->setCheckable(entry.checkable);
    if (entry.exclusiveGroup) {
      // A reference into the map, so that a new group is stored there as well: "English" finds a
      // null pointer and makes the group "languages", and "Chinese" then joins the same one. The
      // menu owns the group, which therefore outlives this local map.
      QActionGroup*& group = groups[entry.exclusiveGroup];
      if (!group) group = new QActionGroup(parent);
      group->addAction(action);
    }
  }
  // Needs every menu and item of the table to exist, so it comes after the whole first pass.
  RetranslateMenu();
  // The check marks the program starts with are set before a change of one is acted on.
  Action("BackupBeforeOpen1")->setChecked(preferences_.BackupBeforeOpen());
  for (const MenuEntry& entry : table) {
    if (entry.kind != MenuEntry::Kind::Item) continue;
    QAction* action = Action(entry.name);
    if (entry.toggled) {
      // The member pointer is copied into the lambda, because the table is gone by the time the
      // signal fires.
      connect(action, &QAction::toggled, this,
              [this, toggled = entry.toggled](bool on) { (this->*toggled)(on); });
    }
    if (!entry.triggered) continue;
    // Each choice of an item goes through RunCommand, which receives the entry's needs together
    // with the call. A handler connected straight to the action would leave those needs out.
    connect(
        action, &QAction::triggered, this,
        Guarded(dialogs_, this, [this, action, triggered = entry.triggered, needs = entry.needs] {
          // The caption is handed over as a function that reads the action's text when it is
          // called, so it gives the wording of that moment: "&Open" becomes "Open", and after a
          // change of language the translated word.
          RunCommand(action->objectName(),
                     WindowText::Rendered([action] { return WithoutMnemonic(action->text()); }),
                     needs, [this, triggered] { (this->*triggered)(); });
        }));
  }
}

// Replaces the text of every captioned entry and leaves checks, shortcuts and connections alone,
// so it can be repeated at each change of language. Separators have no caption and are passed
// over.
void TMainForm::RetranslateMenu() {
  for (const MenuEntry& entry : MenuTable()) {
    if (!entry.caption) continue;
    // The names of the languages are each in its own language.
    const QString caption =
        entry.exclusiveGroup ? QString::fromUtf8(entry.caption) : tr(entry.caption);
    if (entry.kind == MenuEntry::Kind::Menu) {
      // findChild searches the whole tree under the menu bar, so it also reaches "Language", which
      // sits inside "View". Action() would not do here, as it looks for a QAction and the name
      // belongs to the QMenu.
      menuBar()->findChild<QMenu*>(QString::fromLatin1(entry.name))->setTitle(caption);
    } else {
      Action(entry.name)->setText(caption);
    }
  }
}

// Finds an item by its object name at any depth of the menus. A name that isn't there throws
// instead of giving null, so callers use the result unchecked, and a misspelt name shows itself at
// the first call.
QAction* TMainForm::Action(const char* name) const {
  auto* action = menuBar()->findChild<QAction*>(QString::fromLatin1(name));
  if (!action) throw std::logic_error(std::string("The main window has no menu item ") + name);
  return action;
}

}  // namespace qalt
