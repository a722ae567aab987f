// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QChar>
#include <QCoreApplication>
#include <QString>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "catalogue/sheet_fill.h"
#include "serial/drive_session.h"
#include "values/parameter_number.h"

class QWidget;

namespace qalt {

struct SharedState;
class StringGrid;
class UserDialogs;
class ValueStore;
struct ParameterRule;

// What the grid's editing needs of the window that shows the grid.
class GridEditingHost {
 public:
  virtual StringGrid& Grid() = 0;
  // The sheet whose rows the grid shows; 65535 while it shows a monitor page or nothing.
  virtual std::uint16_t ShownSheet() const = 0;
  // The store the grid shows: the drive's, or that of the file open now.
  virtual ValueStore& Values() = 0;
  // Draws the grid anew with a sheet from the store.
  virtual void ShowSheet(std::uint16_t sheet) = 0;
  // The status bar's word on the last write-back.
  virtual void SetWriteStatus(const QString& text) = 0;
  // Whether the drive took a new value for the parameter that acts only after a restart.
  virtual bool AwaitsRestart(std::uint16_t number) const = 0;
  // An entry was kept in the store of an open file (EntryTarget::File); a drive's grid writes
  // its entries and has nothing to do here.
  virtual void EntryKept() {}

 protected:
  ~GridEditingHost() = default;
};

// Where a confirmed entry goes: to the drive, written back at once, or into the store of an open
// parameter file, checked with the file's own Pn904 and kept, marked, until the file is saved.
enum class EntryTarget { Drive, File };

// The grid's editing: which cells open an editor, their masks, the key filter, and the commit
// of an entered value with its check and the write-back to the drive. An entry belongs to the
// parameter its row showed when the editor opened: it is written to that parameter or to none.
class GridEditing {
  Q_DECLARE_TR_FUNCTIONS(GridEditing)

 public:
  // What the editing uses of the program besides the grid's window.
  struct Services {
    // The drive the entries are written to; none for a file's entries (EntryTarget::File).
    DriveSession* session;
    UserDialogs& dialogs;
    // The window the message boxes of the editing belong to.
    QWidget* window;
    // The mode flags: no cell opens an editor while the monitor runs.
    const SharedState& state;
  };

  GridEditing(const Services& services, GridEditingHost& host,
              EntryTarget target = EntryTarget::Drive);

  void grdPnxxxSheetSelectCell(int col, int row);
  QString grdPnxxxSheetGetEditMask(int col, int row) const;
  // False drops the key.
  bool grdPnxxxSheetKeyPress(QChar key);

  // Starts a job of the drive session whose end draws the grid anew (a sheet's read, Undo, the
  // writes of Compare): from its start until its `done` has run no editor is open on the grid,
  // since the rows under it are about to change. An entry open at the start is dropped.
  bool StartJobThatRedraws(const QString& what, DriveSession::StoreJob job,
                           DriveSession::Done done);
  // Whether such a job runs.
  bool RedrawPending() const { return redrawingJobs_ > 0; }

  // The grid was drawn anew with a sheet: marks its values, the ones that could not be read
  // among them; their Value cells open no editor until the next draw.
  void SheetShown(std::uint16_t sheet, std::vector<UnreadableValue> unreadable);
  // Marks the Value cells of the shown sheet: amber where the drive has not accepted an edit
  // yet or where its reply is not a value, pale blue where an accepted value waits for the
  // drive's restart.
  void ShowValueMarks(std::uint16_t sheet);

  // An editor opened on a cell: the entry is for the parameter the cell's row shows now.
  void EntryStarted(int col, int row);
  // The user confirmed the entry on `row` with Enter: a changed entry is checked and written to
  // its parameter, if the row still shows it; an entry left as it opened writes nothing.
  void EntryConfirmed(int row, const QString& value);
  // An editor closed: the entry and its change mark go with it, so nothing of an abandoned entry
  // can reach the next one.
  void ForgetEntry();
  // The editor's text changed by a key the filter does not see (Delete, a paste).
  void EntryEdited() { EditModified = 1; }

  // The open entry has changed since its editor opened.
  std::uint8_t EditModified = 0;

 private:
  // The parameter an open editor's text is for, on the sheet and row that showed it.
  struct Entry {
    std::uint16_t sheet;
    int row;
    std::uint16_t number;
  };

  // The sheet the grid's rows show: a row's parameter is always taken from it, never from the
  // selected tab, which can differ after a failed read. kNoSheet while no sheet is shown.
  std::uint16_t ShownSheet() const;
  bool OpensEditor(int col, int row) const;
  // Whether the grid still shows the entry's parameter on the cell that delivered the text.
  bool StillShown(const Entry& entry, int row) const;
  bool ShowsUnreadableValue(std::uint16_t sheet, int row) const;
  // Whether the row's value is one the drive of this connection reported or accepted, or an
  // entry made in it: only such a value is something to decide a new one on.
  bool ShowsThisConnectionsValue(std::uint16_t sheet, int row) const;
  // The rule of the parameter on a row of the shown sheet, if its Value cell may be edited.
  const ParameterRule* RuleOfRow(std::uint16_t sheet, int row) const;
  void CommitEntry(const Entry& entry, const QString& value);
  void RunWriteBack(std::uint16_t sheet);
  void StartWriteBack(std::uint16_t sheet);
  // The write-back's word on entries it dropped: the drive held another value by then.
  void ReportDroppedEntries(const std::vector<std::uint16_t>& dropped);
  // After a new Pn904: the values the store holds outside the limits it sets, in a message.
  void ListValuesOutsideSpeedLimits();
  void RedrawEnded();

  DriveSession& Session() const;

  Services services_;
  GridEditingHost& host_;
  const EntryTarget target_;
  std::optional<Entry> entry_;
  // The entries confirmed with Enter whose write-back has not started yet, by sheet: they go out
  // as typed. Any other mark is an entry left from before, written only from the value seen.
  std::map<std::uint16_t, std::set<std::uint16_t>> confirmedNow_;
  int redrawingJobs_ = 0;
  // The user chose a cell while such a job ran; its end forgets the choice.
  bool chosenDuringRedraw_ = false;
  // The sheet last drawn and the values in it that could not be read.
  std::uint16_t drawnSheet_ = kNoSheet;
  std::vector<UnreadableValue> unreadable_;
};

}  // namespace qalt
