// SPDX-License-Identifier: GPL-3.0-or-later
#include "random_user/action_player.h"

#include <QLineEdit>
#include <QTabBar>
#include <QTest>
#include <array>
#include <cstdio>
#include <exception>

#include "catalogue/sheet_fill.h"
#include "editing/edit_check.h"
#include "editing/parameter_rules.h"
#include "gui/connection/connection_watch.h"
#include "gui/history/write_history.h"
#include "gui/parameter_files/compare_commands.h"
#include "gui/parameter_files/compare_form.h"
#include "gui/parameter_files/file_edit_form.h"
#include "gui/widgets/error_report.h"
#include "gui/widgets/tab_control.h"
#include "support/files.h"
#include "values/parameter_number.h"

namespace qalt::test {
namespace {

constexpr int kValueColumn = 3;
constexpr int kNumberColumn = 0;

// What a user types in the compare window's filter.
constexpr std::array<const char*, 6> kFilters = {"", "1", "2", "3", "pn1", "speed"};

}  // namespace

void ActionPlayer::Play(const Action& action) {
  if (action.inWait) {
    held_.push_back(action);
    return;
  }
  bench_.duringWait = [this] {
    if (!inHeld_ && !held_.empty() && !bench_.MainForm.Session().CurrentJob().isEmpty()) {
      RunHeld(false);
    }
  };
  // A file chooser is modal: while the user looks for the file, the drive may go away or
  // another answer, but the user clicks nothing else in the window.
  bench_.dialogs.whileChoosing = [this] {
    if (!inHeld_ && !held_.empty()) RunHeld(true);
  };
  Perform(action, false);
  bench_.duringWait = nullptr;
  bench_.dialogs.whileChoosing = nullptr;
  Finish();
}

void ActionPlayer::Finish() {
  while (!held_.empty()) {
    const Action action = held_.front();
    held_.erase(held_.begin());
    Perform(action, false);
  }
}

void ActionPlayer::RunHeld(bool driveEventsOnly) {
  inHeld_ = true;
  while (!held_.empty() && (!driveEventsOnly || IsDriveEvent(held_.front()))) {
    const Action action = held_.front();
    held_.erase(held_.begin());
    Perform(action, true);
  }
  inHeld_ = false;
}

void ActionPlayer::Perform(const Action& action, bool insideJob) {
  TMainForm& form = bench_.MainForm;
  if (bench_.ledger.trace) {
    std::fprintf(stderr, "%s%s\n", ToText(action).c_str(), insideJob ? " (inside a job)" : "");
  }
  using K = Action::Kind;
  // A click the program does not handle is its own news, not a write the user did not confirm.
  try {
    switch (action.kind) {
      case K::Tab: {
        clickedDuringJob_.reset();
        QTabBar* tabs = form.ParaTabControl()->Tabs();
        if (tabs->count() > 0 && form.ParaTabControl()->isVisibleTo(&form)) {
          tabs->setCurrentIndex(action.a % tabs->count());
        }
        break;
      }
      case K::ParameterSettings:
        clickedDuringJob_.reset();
        form.Action("Setup_Parameters")->trigger();
        break;
      case K::Cell:
        SelectCell(action.a, insideJob);
        break;
      case K::Type:
        Type(action.a);
        break;
      case K::Enter:
        Enter();
        break;
      case K::Escape:
        Escape();
        break;
      case K::ReadAgain:
        form.Action("ReadSheetAgain")->trigger();
        break;
      case K::Undo:
      case K::Redo:
        Undo(action.kind == K::Redo);
        break;
      case K::OpenWhole:
        OpenFile(WholeFile(action.a), "whole");
        break;
      case K::OpenOne: {
        const std::uint16_t number = PlaygroundParameter(action.a);
        OpenFile({{number, PlaygroundValue(number, action.b)}}, "one");
        break;
      }
      case K::Save:
        bench_.dialogs.filesToSave = {bench_.FilePath(QString("saved%1.qalt").arg(files_++))};
        form.Action("Save2")->trigger();
        bench_.dialogs.filesToSave.clear();
        break;
      case K::Compare:
        Compare(action.a);
        break;
      case K::WriteSelected:
        WriteSelected(action.a, action.b);
        break;
      case K::Connect:
        Connect(action.a);
        break;
      case K::FindDrive:
        FindDrive(action.a);
        break;
      case K::Disconnect:
        form.Action("Disconnect1")->trigger();
        break;
      case K::Language:
        form.Action(action.a == 0 ? "English" : "Chinese")->trigger();
        break;
      case K::Monitor:
        form.Action("Online_Monitor")->trigger();
        break;
      case K::MonitorTick:
        if (form.Timer1()->isActive()) {
          RunReportingErrors(bench_.dialogs, &form, [&form] { form.Timer1Timer(); });
        }
        break;
      case K::EditFile:
        EditFile(action.a);
        break;
      case K::Pull:
        Pull(action.a);
        break;
      case K::Reconnect:
        Reconnect();
        break;
      case K::Swap:
        Pull(action.a);
        Reconnect();
        break;
      case K::Latency:
        bench_.MachineDrive().Faults().extraLatency = std::chrono::milliseconds(action.a);
        break;
      case K::Drop:
        bench_.MachineDrive().Faults().dropEveryNth = action.a;
        break;
      case K::Garble:
        bench_.MachineDrive().Faults().garbageEveryNth = action.a;
        break;
      case K::Refuse:
        if (action.a < 0) {
          bench_.MachineDrive().Faults().refuseWrites.clear();
        } else {
          bench_.MachineDrive().Faults().refuseWrites.insert(PlaygroundParameter(action.a));
        }
        break;
      case K::Panel: {
        const std::uint16_t number = PlaygroundParameter(action.a);
        bench_.MachineDrive().SetValueText(number, PlaygroundValue(number, action.b));
        break;
      }
    }
  } catch (const std::exception&) {
    ++exceptions_;
  }
}

QLineEdit* ActionPlayer::OpenEditor() const {
  StringGrid* grid = bench_.MainForm.grdPnxxxSheet();
  return qobject_cast<QLineEdit*>(grid->indexWidget(grid->currentIndex()));
}

std::optional<std::uint16_t> ActionPlayer::ParameterOnRow(int row) const {
  StringGrid* grid = bench_.MainForm.grdPnxxxSheet();
  if (row < 1 || row >= grid->rowCount()) return std::nullopt;
  return ParseParameterName(grid->Cell(kNumberColumn, row).toStdString());
}

void ActionPlayer::SelectCell(int place, bool insideJob) {
  StringGrid* grid = bench_.MainForm.grdPnxxxSheet();
  if (grid->rowCount() < 2) return;
  const int row = 1 + place % (grid->rowCount() - 1);
  clickedDuringJob_.reset();
  if (insideJob) clickedDuringJob_ = ParameterOnRow(row);
  grid->setCurrentCell(row, kValueColumn);
}

void ActionPlayer::Type(int number) {
  StringGrid* grid = bench_.MainForm.grdPnxxxSheet();
  QLineEdit* editor = OpenEditor();
  if (!editor) {
    QTest::keyClick(grid, Qt::Key_Return);
    editor = OpenEditor();
    if (!editor) return;
    editor->selectAll();
  }
  QTest::keyClicks(editor, QString::number(number));
}

void ActionPlayer::Enter() {
  StringGrid* grid = bench_.MainForm.grdPnxxxSheet();
  QLineEdit* editor = OpenEditor();
  if (!editor) {
    QTest::keyClick(grid, Qt::Key_Return);
    return;
  }
  // The entry is for the parameter the user has in mind: the cell clicked during a job, else the
  // one its row names now; its value is what the program's own check makes of the text.
  const std::optional<std::uint16_t> number =
      clickedDuringJob_ ? clickedDuringJob_ : ParameterOnRow(grid->currentRow());
  clickedDuringJob_.reset();
  if (number && grid->currentColumn() == kValueColumn) {
    if (const ParameterRule* rule = FindRule(*number)) {
      try {
        const EditVerdict verdict =
            CheckEdit(*rule, editor->text().toStdString(), bench_.context.Values);
        if (verdict.kind == EditVerdict::Accepted) {
          bench_.ledger.Confirm(bench_.CurrentConnection(), *number, verdict.valueText);
        }
      } catch (const std::exception&) {
        // Not a number: the program refuses it, and nothing is confirmed.
      }
    }
  }
  QTest::keyClick(editor, Qt::Key_Return);
}

void ActionPlayer::Escape() {
  clickedDuringJob_.reset();
  QLineEdit* editor = OpenEditor();
  QTest::keyClick(editor ? static_cast<QWidget*>(editor) : bench_.MainForm.grdPnxxxSheet(),
                  Qt::Key_Escape);
}

void ActionPlayer::Undo(bool redo) {
  // What the History list shows: the change taken back (or made again), and the value the drive
  // holds after it.
  const WriteHistory& history = bench_.MainForm.History();
  const std::optional<WriteHistory::Change> change = redo ? history.NextRedo() : history.NextUndo();
  if (change && !change->before.empty()) {
    bench_.ledger.ConfirmOver(bench_.CurrentConnection(), change->parameter,
                              redo ? change->after : change->before,
                              redo ? change->before : change->after);
  }
  bench_.MainForm.Action(redo ? "Redo1" : "Undo1")->trigger();
}

void ActionPlayer::OpenFile(const FileRecords& records, const QString& name) {
  const QString path = bench_.FilePath(QString("%1%2.qalt").arg(name).arg(files_++));
  WriteBytes(path, FileBytes(records));
  // Picking the file is the confirmation of every record in it, on the connection there is.
  for (const auto& [number, value] : records) {
    bench_.ledger.Confirm(bench_.CurrentConnection(), number, value);
  }
  bench_.dialogs.filesToOpen = {path};
  bench_.MainForm.Action("Open2")->trigger();
  bench_.dialogs.filesToOpen.clear();
}

void ActionPlayer::Compare(int seed) {
  const FileRecords records = SomeRecords(seed);
  const QString path = bench_.FilePath(QString("compare%1.qalt").arg(files_++));
  WriteBytes(path, FileBytes(records));
  bench_.dialogs.filesToOpen = {path};
  bench_.MainForm.Action("CompareWithFile")->trigger();
  // The window compares with this file only if its chooser took it.
  if (bench_.dialogs.filesToOpen.isEmpty()) compared_ = records;
  bench_.dialogs.filesToOpen.clear();
}

void ActionPlayer::WriteSelected(int filter, int rows) {
  TCompareForm* window = bench_.MainForm.Comparing()->Form();
  if (!window->isVisible() || window->ComparesFiles()) return;
  window->filter->clear();
  QTest::keyClicks(window->filter, kFilters[static_cast<std::size_t>(filter) % kFilters.size()]);
  const std::vector<std::uint16_t> visible = window->VisibleNumbers();
  for (std::size_t i = 0; i < visible.size() && i < 8; ++i) {
    if ((rows >> i) & 1) window->SetChecked(visible[i], true);
  }
  // Each row checked and shown: the file's value, over the drive's value the row shows.
  for (const auto& [number, chosen] : window->Chosen()) {
    const auto file = compared_.find(number);
    if (file == compared_.end()) continue;
    for (int row = 0; row < window->table->rowCount(); ++row) {
      const QTableWidgetItem* name = window->table->item(row, TCompareForm::kNumber);
      const QTableWidgetItem* drive = window->table->item(row, TCompareForm::kDrive);
      if (!name || !drive || name->text() != QString::fromStdString(ParameterName(number))) {
        continue;
      }
      if (drive->text() == QString::fromStdString(ShownValue(number, chosen.expected))) {
        bench_.ledger.ConfirmOver(bench_.CurrentConnection(), number, file->second,
                                  chosen.expected);
      }
    }
  }
  if (window->btnWriteSelected->isEnabled()) window->btnWriteSelected->click();
}

void ActionPlayer::Connect(int choice) {
  TCommForm& dialog = *bench_.MainForm.CommForm();
  bench_.MainForm.Action("Connect1")->trigger();
  if (!dialog.isVisible()) return;
  if (choice == 2) {
    dialog.btnExit->click();
    return;
  }
  int index = 0;  // the first numbered port: the machine's
  if (choice == 1) {
    for (int i = 0; i < dialog.ComboBox1->count(); ++i) {
      if (dialog.ComboBox1->itemText(i).startsWith(UserBench::kOtherPort)) index = i;
    }
  }
  dialog.ComboBox1->setCurrentIndex(index);
  const int connections = bench_.Connections();
  const qsizetype messages = bench_.dialogs.messages.size();
  dialog.btnConnect->click();
  if (ConnectedFromDialog(connections, messages)) bench_.ConnectionShown();
  if (dialog.isVisible()) dialog.btnExit->click();
}

void ActionPlayer::FindDrive(int choice) {
  TCommForm& dialog = *bench_.MainForm.CommForm();
  bench_.MainForm.Action("Connect1")->trigger();
  if (!dialog.isVisible()) return;
  const int connections = bench_.Connections();
  const qsizetype messages = bench_.dialogs.messages.size();
  const qsizetype offered = bench_.dialogs.offered.size();
  const bool working = bench_.MainForm.Connection().IsOpen();
  bench_.dialogs.choices = {choice - 1};
  dialog.btnFind->click();
  // The probes run on threads of their own, on the wall clock; what they found, and the
  // connection made from it, arrive as the window's events.
  (void)QTest::qWaitFor([&dialog] { return !dialog.Searching(); }, 15000);
  QCoreApplication::processEvents();
  bench_.dialogs.choices.clear();
  // A working drive is left only when the user picks another: a connection made without asking
  // leaves the user at the drive before, and what they type next is meant for that one.
  const bool asked = bench_.dialogs.offered.size() != offered;
  if (ConnectedFromDialog(connections, messages) && (asked || !working)) {
    bench_.ConnectionShown();
  }
  if (dialog.isVisible()) dialog.btnExit->click();
}

void ActionPlayer::EditFile(int seed) {
  const QString path = bench_.FilePath(QString("edit%1.qalt").arg(files_++));
  WriteBytes(path, FileBytes(WholeFile(seed)));
  bench_.dialogs.filesToOpen = {path};
  bench_.MainForm.Action("EditFile1")->trigger();
  bench_.dialogs.filesToOpen.clear();
  TFileEditForm* window = bench_.MainForm.FileEditForm();
  if (!window || !window->isVisible()) return;
  // An entry in the file, which no drive may see; then closed without saving.
  window->Tabs()->Tabs()->setCurrentIndex(1);
  StringGrid* grid = window->SheetGrid();
  if (grid->rowCount() > 2) {
    grid->setCurrentCell(1 + seed % (grid->rowCount() - 1), kValueColumn);
    QTest::keyClick(grid, Qt::Key_Return);
    if (auto* editor = qobject_cast<QLineEdit*>(grid->indexWidget(grid->currentIndex()))) {
      editor->selectAll();
      QTest::keyClicks(editor, QString::number(seed % 300));
      QTest::keyClick(editor, Qt::Key_Return);
    }
  }
  bench_.dialogs.unsavedAnswers = {UserDialogs::UnsavedChanges::Discard};
  window->Action("CloseFile")->trigger();
  bench_.dialogs.unsavedAnswers.clear();
}

void ActionPlayer::Reconnect() {
  const bool away = bench_.MainForm.Connection().Away();
  // The window says "Reconnected" once the drive answered, even when a read right after fails
  // and it is lost again at once: the sheet then shows what was read from the new connection.
  bool reconnected = false;
  const QMetaObject::Connection said =
      QObject::connect(&bench_.MainForm.Connection(), &ConnectionWatch::Reconnected,
                       [&reconnected](const DriveIdentity&) { reconnected = true; });
  bench_.MainForm.Connection().RetryNow();
  QObject::disconnect(said);
  if (bench_.ledger.trace) {
    std::fprintf(stderr, "  reconnect: away before %d, open after %d, busy %d\n", int(away),
                 int(bench_.MainForm.Connection().IsOpen()), int(bench_.MainForm.Session().Busy()));
  }
  if (away && (reconnected || bench_.MainForm.Connection().IsOpen())) bench_.ConnectionShown();
}

bool ActionPlayer::ConnectedFromDialog(int connectionsBefore, qsizetype messagesBefore) {
  // The dialog went away after a port was opened, without the word of a time-out or of a drive
  // that did not say who it is: the window shows the new connection. Other messages (an entry
  // typed meanwhile that was out of range) say nothing about the connection.
  const TCommForm& dialog = *bench_.MainForm.CommForm();
  for (qsizetype i = messagesBefore; i < bench_.dialogs.messages.size(); ++i) {
    const QString& message = bench_.dialogs.messages[i];
    if (message.contains("Connection time out") || message.contains("no connection was made") ||
        message.contains("No drive answered")) {
      return false;
    }
  }
  return !dialog.isVisible() && bench_.Connections() > connectionsBefore;
}

void ActionPlayer::Pull(int drive) {
  ++swaps_;
  if (RecordingPort* port = bench_.MachinePort()) port->Disconnect();
  bench_.PlugIn(drive);
  bench_.MainForm.Connection().CheckPortNow();
}

}  // namespace qalt::test
