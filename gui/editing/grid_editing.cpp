// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/editing/grid_editing.h"

#include <algorithm>
#include <array>
#include <memory>
#include <stdexcept>
#include <utility>

#include "catalogue/catalogue.h"
#include "core/shared_state.h"
#include "editing/edit_check.h"
#include "editing/parameter_rules.h"
#include "editing/speed_limit_check.h"
#include "editing/write_back.h"
#include "gui/widgets/core_text.h"
#include "gui/widgets/error_report.h"
#include "gui/widgets/string_grid.h"
#include "journal/write_record.h"
#include "parameter_files/edited_parameter_file.h"
#include "serial/drive_session.h"
#include "values/parameter_number.h"
#include "values/sheet_layout.h"
#include "values/value_store.h"

namespace qalt {
namespace {

// Decides which grid cells can be edited, and carries a typed value from the cell into the value
// store and, for a drive, on to a write-back job. An entry is tied to its parameter when it
// starts, and is checked against the grid again when it is confirmed. For a file the value is kept
// at once; for a drive it is stored and written when the session is idle. Jobs that redraw the
// grid are counted, and editing is decided afresh as each ends. Notes on the value cells show what
// is unreadable, pending or awaiting a restart.
constexpr int kNumberColumn = 0;
constexpr int kValueColumn = 3;

}  // namespace

DriveSession& GridEditing::Session() const {
  // Asked only to write to a drive, which a file's entries never are.
  if (!services_.session) throw std::logic_error("A parameter file's window has no drive session");
  return *services_.session;
}

GridEditing::GridEditing(const Services& services, GridEditingHost& host, EntryTarget target)
    : services_(services), host_(host), target_(target) {}

void GridEditing::grdPnxxxSheetSelectCell(int col, int row) {
  // The user's choice, not the redraw's own carrying over of the current cell.
  if (RedrawPending() && !host_.Grid().CarriedOver()) chosenDuringRedraw_ = true;
  host_.Grid().SetEditing(OpensEditor(col, row));
}

bool GridEditing::OpensEditor(int col, int row) const {
  const SharedState& state = services_.state;
  if (state.ParameterMode == 0 && state.MonitorMode == 1) return false;
  // The rows are about to change under the editor; the job's end decides afresh.
  if (RedrawPending()) return false;
  const std::uint16_t sheet = ShownSheet();
  if (!IsParameterSheet(sheet) || col != kValueColumn || ShowsUnreadableValue(sheet, row)) {
    return false;
  }
  const std::optional<RowRange> rows = EditableRows(sheet);
  if (!rows || row < rows->first || row > rows->last) return false;
  return ShowsThisConnectionsValue(sheet, row);
}

bool GridEditing::ShowsThisConnectionsValue(std::uint16_t sheet, int row) const {
  if (target_ == EntryTarget::File) return true;
  const std::span<const CatalogueRow> rows = SheetRows(sheet);
  if (row < 1 || static_cast<std::size_t>(row) > rows.size()) return false;
  const std::uint16_t number = rows[static_cast<std::size_t>(row) - 1].number;
  // A value read before the drive was connected again, which may be another drive now, is
  // nothing to decide a new one on: the sheet is read again first.
  const ValueStore& store = host_.Values();
  return store.FromDriveMark(number) == 1 || store.PendingWriteMark(number) == 1;
}

std::uint16_t GridEditing::ShownSheet() const {
  return host_.ShownSheet();
}

bool GridEditing::StartJobThatRedraws(const QString& what, DriveSession::StoreJob job,
                                      DriveSession::Done done) {
  ++redrawingJobs_;
  host_.Grid().SetEditing(false);
  const bool started = Session().StartOnStore(
      what, std::move(job), [this, done = std::move(done)](std::exception_ptr error) {
        try {
          done(error);
        } catch (...) {
          RedrawEnded();
          throw;
        }
        RedrawEnded();
      });
  if (!started) RedrawEnded();
  return started;
}

void GridEditing::RedrawEnded() {
  --redrawingJobs_;
  // A cell chosen while the job ran was chosen on rows that were about to go: the user chooses
  // again on the rows shown now, rather than a value going to a parameter never clicked.
  if (std::exchange(chosenDuringRedraw_, false)) {
    host_.Grid().ForgetCurrentCell();
    return;
  }
  // Whether the job drew the grid anew or failed before, the current cell's editing is decided
  // by what the grid shows now.
  host_.Grid().SelectCurrentCellAgain();
}

void GridEditing::SheetShown(std::uint16_t sheet, std::vector<UnreadableValue> unreadable) {
  // Both fields must be set before the marks are drawn, because ShowValueMarks asks
  // ShowsUnreadableValue, which reads them.
  drawnSheet_ = sheet;
  unreadable_ = std::move(unreadable);
  ShowValueMarks(sheet);
}

bool GridEditing::ShowsUnreadableValue(std::uint16_t sheet, int row) const {
  // The row numbers in the list belong to the sheet drawn last; on another sheet the same row is a
  // different parameter.
  return sheet == drawnSheet_ &&
         std::any_of(unreadable_.begin(), unreadable_.end(),
                     [row](const UnreadableValue& value) { return value.row == row; });
}

void GridEditing::EntryStarted(int col, int row) {
  // The old entry goes first, so a start outside the value column or the catalogue rows leaves
  // none to confirm.
  ForgetEntry();
  const std::uint16_t sheet = ShownSheet();
  const std::span<const CatalogueRow> rows = SheetRows(sheet);
  if (col != kValueColumn || row < 1 || static_cast<std::size_t>(row) > rows.size()) return;
  // Grid rows count from 1 and catalogue rows from 0, so grid row 1 is rows[0]. The number is kept
  // because the row may show another parameter by the time the entry is confirmed.
  entry_ = Entry{sheet, row, rows[static_cast<std::size_t>(row) - 1].number};
}

void GridEditing::ForgetEntry() {
  EditModified = 0;
  entry_.reset();
}

bool GridEditing::StillShown(const Entry& entry, int row) const {
  // Row and sheet alone are not enough: the name in the number column must still be that of the
  // parameter the entry began on, and its value must be readable.
  return row == entry.row && ShownSheet() == entry.sheet &&
         host_.Grid().Cell(kNumberColumn, row) ==
             QString::fromStdString(ParameterName(entry.number)) &&
         !ShowsUnreadableValue(entry.sheet, row);
}

const ParameterRule* GridEditing::RuleOfRow(std::uint16_t sheet, int row) const {
  const std::span<const CatalogueRow> rows = SheetRows(sheet);
  if (row < 1 || static_cast<std::size_t>(row) > rows.size()) return nullptr;
  return FindRule(rows[static_cast<std::size_t>(row) - 1].number);
}

QString GridEditing::grdPnxxxSheetGetEditMask(int col, int row) const {
  if (col != kValueColumn) return {};
  const ParameterRule* rule = RuleOfRow(ShownSheet(), row);
  // An empty mask is returned for parameters without a digit rule.
  if (!rule || !rule->isDigitRule) return {};
  const std::string_view mask = EditMask(rule->layout);
  return QString::fromLatin1(mask.data(), static_cast<qsizetype>(mask.size()));
}

bool GridEditing::grdPnxxxSheetKeyPress(QChar key) {
  const char16_t code = key.unicode();
  // Only these keys mark the entry as modified. Enter is let through without marking, so
  // confirming an untouched cell stores and writes nothing; other keys, such as a letter, are
  // turned down.
  if ((code >= '0' && code <= '9') || code == '\b' || code == '-' || code == '.') {
    EditModified = 1;
    return true;
  }
  return code == '\r';
}

void GridEditing::EntryConfirmed(int row, const QString& value) {
  if (EditModified != 1) return;
  EditModified = 0;
  // A text for a parameter the grid no longer shows there is dropped without a word: the user
  // confirmed it for that parameter, not for whatever the row shows now.
  if (!entry_ || !StillShown(*entry_, row)) return;
  const Entry entry = *entry_;
  if (!ShowsThisConnectionsValue(entry.sheet, entry.row)) {
    services_.dialogs.ShowMessage(
        services_.window,
        tr("%1 was not changed: the value shown was read before the drive was connected again, "
           "and the drive answering now may be another one. Read the sheet again (F5), then "
           "enter the value.")
            .arg(QString::fromStdString(ParameterName(entry.number))));
    return;
  }
  CommitEntry(entry, value);
  if (target_ == EntryTarget::File) {
    host_.EntryKept();
    ShowValueMarks(entry.sheet);
    return;
  }
  RunWriteBack(entry.sheet);
}

void GridEditing::CommitEntry(const Entry& entry, const QString& value) {
  const ParameterRule* rule = FindRule(entry.number);
  if (!rule) return;
  ValueStore& store = host_.Values();
  // A file's entry is checked with the limits of the file's own Pn904 and kept at once; a
  // drive's is stored here and goes out with the write-back.
  const EditVerdict verdict = target_ == EntryTarget::File
                                  ? EnterFileValue(store, *rule, value.toStdString())
                                  : CheckEdit(*rule, value.toStdString(), store);
  if (verdict.kind == EditVerdict::Rejected) {
    host_.Grid().SetCell(kValueColumn, entry.row, verdict.previousValue);
    services_.dialogs.ShowMessage(services_.window, CoreText(verdict.message));
  } else if (verdict.kind == EditVerdict::Accepted && target_ == EntryTarget::Drive) {
    // Marked with the connection current now, at the Enter: that is the drive it is for.
    store.StoreEnteredText(rule->number, verdict.valueText);
    confirmedNow_[entry.sheet].insert(rule->number);
  } else if (verdict.kind == EditVerdict::Accepted && rule->number == kMaxSpeedParameter) {
    ListValuesOutsideSpeedLimits();
  }
}

void GridEditing::ListValuesOutsideSpeedLimits() {
  const ValueStore& store = host_.Values();
  const std::vector<OutsideSpeedLimit> outside = ValuesOutsideSpeedLimits(store);
  if (outside.empty()) return;
  services_.dialogs.ShowMessage(services_.window,
                                CoreText(OutsideSpeedLimitsMessage(store, outside)) + "\n\n" +
                                    tr("A new Pn904 changes no other value: enter these again "
                                       "within the new limits, or they are marked where shown."));
}

void GridEditing::RunWriteBack(std::uint16_t sheet) {
  // A commit while another job runs is written after it, in order; commits made meanwhile share
  // one write-back, which writes every mark of the sheet.
  DriveSession& session = Session();
  session.WhenIdle("write-back " + QString::number(sheet),
                   [this, sheet] { StartWriteBack(sheet); });
}

void GridEditing::StartWriteBack(std::uint16_t sheet) {
  auto result = std::make_shared<WriteBackResult>();
  std::set<std::uint16_t> confirmedNow = std::move(confirmedNow_[sheet]);
  confirmedNow_.erase(sheet);
  const bool maxSpeedEntered = confirmedNow.count(kMaxSpeedParameter) != 0;
  Session().StartOnStore(
      tr("Writing to the drive"),
      [sheet, result, confirmedNow](DriveAccess& drive, ValueStore& store) {
        drive.history.SetCause(kCauseEdit);
        *result = WriteBack(drive.link, store, sheet, confirmedNow);
      },
      Reported(services_.dialogs, services_.window,
               [this, sheet, result, maxSpeedEntered](std::exception_ptr error) {
                 if (host_.ShownSheet() == sheet) {
                   if (result->dropped.empty()) {
                     ShowValueMarks(sheet);
                   } else {
                     host_.ShowSheet(sheet);
                   }
                 }
                 if (error) std::rethrow_exception(error);
                 host_.SetWriteStatus(result->refused ? tr("%1 was not accepted by the drive")
                                                            .arg(QString::fromStdString(
                                                                ParameterName(*result->refused)))
                                                      : QString());
                 ReportDroppedEntries(result->dropped);
                 if (maxSpeedEntered && host_.Values().PendingWriteMark(kMaxSpeedParameter) != 1) {
                   ListValuesOutsideSpeedLimits();
                 }
               }));
}

void GridEditing::ReportDroppedEntries(const std::vector<std::uint16_t>& dropped) {
  if (dropped.empty()) return;
  QStringList names;
  for (const std::uint16_t number : dropped) names << QString::fromStdString(ParameterName(number));
  services_.dialogs.ShowMessage(
      services_.window,
      tr("Not written: %1. The drive holds another value than when the entry was made, so the "
         "entry was dropped and the drive's value is shown; enter it again if it is still wanted.")
          .arg(names.join(", ")));
}

void GridEditing::ShowValueMarks(std::uint16_t sheet) {
  const std::span<const CatalogueRow> rows = SheetRows(sheet);
  const ValueStore& store = host_.Values();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const int row = static_cast<int>(i) + 1;
    if (ShowsUnreadableValue(sheet, row)) {
      host_.Grid().SetCellNote(kValueColumn, row, tr("The drive's reply is not a value"));
    } else if (FindOutsideSpeedLimit(store, rows[i].number)) {
      host_.Grid().SetCellNote(kValueColumn, row,
                               tr("Outside the limits that follow Pn904: enter it again"));
    } else if (store.PendingWriteMark(rows[i].number) == 1) {
      host_.Grid().SetCellNote(kValueColumn, row,
                               target_ == EntryTarget::File ? tr("Changed since the file was saved")
                                                            : tr("Not yet accepted by the drive"));
    } else if (host_.AwaitsRestart(rows[i].number)) {
      host_.Grid().SetCellNote(kValueColumn, row, tr("Takes effect after the drive restarts"),
                               StringGrid::NoteKind::Reminder);
    } else {
      host_.Grid().SetCellNote(kValueColumn, row, QString());
    }
  }
}

}  // namespace qalt
