// SPDX-License-Identifier: GPL-3.0-or-later
#include "soak/user_steps.h"

#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <iostream>

#include "gui/widgets/string_grid.h"
#include "gui/widgets/tab_control.h"
#include "values/parameter_number.h"

namespace qalt::soak {

UserSteps::UserSteps(TMainForm& form, AppContext& context, test::ScriptedDialogs& dialogs,
                     const ConnectedDrive& connection, FreshValues& values, SoakRandom& random,
                     Figures& figures, const Narration& narration, const QString& savePath)
    : form_(form),
      context_(context),
      dialogs_(dialogs),
      connection_(connection),
      values_(values),
      random_(random),
      figures_(figures),
      narration_(narration),
      savePath_(savePath) {}

void UserSteps::RunParameterSettings() {
  form_.Action("Setup_Parameters")->trigger();
  ++figures_.parameterSettingsRuns;
}

void UserSteps::StartMonitor() {
  form_.Action("Online_Monitor")->trigger();
  ++figures_.monitorStarts;
  monitoring_ = true;
}

// Two chains of timers run side by side: one makes the steps, the other only changes which mode
// the steps aim for.
void UserSteps::Begin() {
  ScheduleStep();
  ScheduleModeChange();
}

// The next timer is set only after Step() has returned, so steps do not pile up or nest when one
// takes long. Once `ending_` is set the chain stops by itself.
void UserSteps::ScheduleStep() {
  QTimer::singleShot(random_.Between(400, 2500), &timers_, [this] {
    if (!ending_) {
      Step();
      ScheduleStep();
    }
  });
}

// Errors are collected first, while `lastStep_` still names the step that caused them. A turn
// spent on restoring the mode makes no other step. Outside the monitor 60 turns in 100 edit; of
// the rest, 2 in 20 undo, 1 redoes, 1 saves and 16 change the tab.
void UserSteps::Step() {
  CollectErrors();
  if (RestoreMode()) return;
  if (!monitoring_ && random_.Pick(100) < 60) return Edit();
  switch (random_.Pick(20)) {
    case 0:
    case 1:
      return Undo();
    case 2:
      return Redo();
    case 3:
      return Save();
    default:
      return ChangeTab();
  }
}

// Save stops the monitor and hides the tabs, and a failed command may leave them hidden: the
// user runs Parameter > Settings or the monitor again, whichever the time is for. True when it did.
bool UserSteps::RestoreMode() {
  const bool tabsShown = form_.ParaTabControl()->isVisible();
  // `monitoring_` is the mode wanted, the context's state the one the program is in; a difference
  // is what this method puts right.
  const bool inMode =
      monitoring_ ? context_.State.MonitorMode == 1 : context_.State.InParameterMode();
  if (tabsShown && inMode) return false;
  // True here as well, though nothing is triggered: the turn is given up until the connection is
  // open and the program idle.
  if (!form_.Connection().IsOpen() || !Idle()) return true;
  lastStep_ = monitoring_ ? "Online Monitor" : "Settings";
  if (monitoring_) {
    form_.Action("Online_Monitor")->trigger();
    ++figures_.monitorStarts;
  } else {
    RunParameterSettings();
  }
  return true;
}

bool UserSteps::ParameterSheetShown() const {
  const std::uint16_t sheet = form_.ShownSheet();
  return context_.State.InParameterMode() && sheet != kNoSheet && sheet == form_.SheetOfTab();
}

void UserSteps::Edit() {
  lastStep_ = "Edit";
  // An edit that cannot be made becomes a change of tab, which may bring up a sheet where the next
  // one can.
  if (!ParameterSheetShown() || !Idle()) return ChangeTab();
  const std::uint16_t sheet = form_.ShownSheet();
  std::vector<const ParameterRule*> onSheet;
  for (const ParameterRule* rule : values_.Typable()) {
    if (rule->number / 100 == sheet) onSheet.push_back(rule);
  }
  if (onSheet.empty()) return ChangeTab();
  const ParameterRule& rule = *onSheet[std::size_t(random_.Pick(int(onSheet.size())))];
  const auto [typed, valueText] = values_.Next(rule);
  StringGrid* grid = form_.grdPnxxxSheet();
  // The row is never -1 here, as TypableRules() leaves out parameters that their sheet does not
  // show.
  grid->setCurrentCell(RowOf(rule.number), 3);
  QTest::keyClick(grid, Qt::Key_Return);
  auto* editor = qobject_cast<QLineEdit*>(grid->indexWidget(grid->currentIndex()));
  // Without an editor nothing was typed, so no entry is noted; a write of this value would then
  // rightly count as unconfirmed.
  if (!editor) {
    ++figures_.editorsNotOpened;
    return;
  }
  // Selected so that the typing replaces the old text instead of adding to it.
  editor->selectAll();
  QTest::keyClicks(editor, typed);
  // Noted before Enter: the write may leave while Enter is handled.
  confirmed_.push_back({connection_.Drive(), rule.number, valueText, narration_.Seconds()});
  ++figures_.edits;
  QTest::keyClick(editor, Qt::Key_Return);
}

// The drive is marked before the action runs, because the write may leave during it.
// CheckFrameLog() then accepts the drive's values from the start as well as the entries typed for
// it.
void UserSteps::Undo() {
  lastStep_ = "Undo";
  if (SoakDrive* drive = connection_.Drive()) drive->undone = true;
  form_.Action("Undo1")->trigger();
  ++figures_.undos;
}

void UserSteps::Redo() {
  lastStep_ = "Redo";
  if (SoakDrive* drive = connection_.Drive()) drive->undone = true;
  form_.Action("Redo1")->trigger();
  ++figures_.redos;
}

// The old file goes first, so that a file found later can only come from this save.
// CollectErrors() looks for it on a later step, once the program is idle.
void UserSteps::Save() {
  lastStep_ = "Save";
  QFile::remove(savePath_);
  dialogs_.filesToSave = {savePath_};
  form_.Action("Save2")->trigger();
  ++figures_.saves;
  pendingSaveCheck_ = true;
}

void UserSteps::ChangeTab() {
  lastStep_ = "ChangeTab";
  QTabBar* tabs = form_.ParaTabControl()->Tabs();
  if (!form_.ParaTabControl()->isVisible() || tabs->count() < 2) return;
  // The offset runs from 1 to count - 1, so the tab always changes: with 4 tabs and tab 2 current,
  // draws of 0, 1 and 2 lead to tabs 3, 0 and 1. Fewer than 2 tabs would leave nothing to draw
  // from.
  tabs->setCurrentIndex((tabs->currentIndex() + 1 + random_.Pick(tabs->count() - 1)) %
                        tabs->count());
  ++figures_.tabChanges;
}

// Only the wish is flipped, every 15 to 60 seconds; the next Step() notices through RestoreMode()
// and triggers the action.
void UserSteps::ScheduleModeChange() {
  QTimer::singleShot(random_.Between(15, 60) * 1000, &timers_, [this] {
    if (ending_) return;
    monitoring_ = !monitoring_;
    ScheduleModeChange();
  });
}

void UserSteps::CollectErrors() {
  for (const QString& error : dialogs_.errors) {
    // Texts that agree in their first 90 characters are counted as one box.
    ++figures_.errors[error.left(90).toStdString()];
    if (narration_.Verbose()) {
      std::cerr << int(narration_.Seconds()) << " s, after " << lastStep_ << ": "
                << error.toStdString() << '\n';
    }
  }
  for (const QString& message : dialogs_.messages) {
    ++figures_.messages[message.left(90).toStdString()];
  }
  dialogs_.errors.clear();
  dialogs_.messages.clear();
  // While the program is busy the check stays pending for a later step, so a half-written file is
  // not judged.
  if (pendingSaveCheck_ && Idle()) {
    pendingSaveCheck_ = false;
    if (QFileInfo::exists(savePath_)) {
      ++figures_.savedFiles;
      CheckSavedFile();
    }
  }
}

// A saved file is whole: 311 records.
void UserSteps::CheckSavedFile() {
  QFile file(savePath_);
  if (!file.open(QIODevice::ReadOnly)) return;
  const QByteArray content = file.readAll();
  // Line ends are counted, so the last record needs one too: 311 records without it come to 310
  // and are reported.
  if (content.count('\n') != 311) {
    figures_.AddViolation("a saved file holds " + std::to_string(content.count('\n')) + " records");
  }
}

}  // namespace qalt::soak
