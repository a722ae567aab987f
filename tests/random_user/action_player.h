// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "random_user/action.h"
#include "random_user/playground.h"
#include "random_user/user_bench.h"

class QLineEdit;

namespace qalt::test {

// Plays actions through the bench's window as a user would, with clicks, keys, the menu and the
// scripted dialogs, and tells the bench's ledger what the user confirmed at the moment of each
// confirming click, from what the window showed then.
class ActionPlayer {
 public:
  explicit ActionPlayer(UserBench& bench) : bench_(bench) {}

  // An action with `inWait` is held until the first wait inside a job of the next action.
  void Play(const Action& action);
  // Plays what is still held, as if right after the last action.
  void Finish();

  int Swaps() const { return swaps_; }
  int ExceptionsCaught() const { return exceptions_; }

 private:
  void Perform(const Action& action, bool insideJob);
  // Plays the held actions, in order; with `driveEventsOnly` (a modal file chooser is up, the
  // user clicks nothing else) only those at the front that happen to the drive.
  void RunHeld(bool driveEventsOnly);

  void SelectCell(int place, bool insideJob);
  void Type(int number);
  void Enter();
  void Escape();
  void Undo(bool redo);
  void OpenFile(const FileRecords& records, const QString& name);
  void Compare(int seed);
  void WriteSelected(int filter, int rows);
  void Connect(int choice);
  void FindDrive(int choice);
  void EditFile(int seed);
  void Pull(int drive);
  void Reconnect();
  bool ConnectedFromDialog(int connectionsBefore, qsizetype messagesBefore);

  QLineEdit* OpenEditor() const;
  // The parameter the grid's row names in its number column, as the user reads it.
  std::optional<std::uint16_t> ParameterOnRow(int row) const;

  UserBench& bench_;
  std::vector<Action> held_;
  bool inHeld_ = false;
  // The parameter of a Value cell the user clicked while a job ran: the user goes on with that
  // cell in mind even if the grid is drawn anew under the click. Cleared by the next selection,
  // tab, Enter or Escape.
  std::optional<std::uint16_t> clickedDuringJob_;
  // The records of the file last compared, as the bench wrote them.
  FileRecords compared_;
  int swaps_ = 0;
  int exceptions_ = 0;
  int files_ = 0;
};

}  // namespace qalt::test
