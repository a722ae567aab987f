#include "gui/editing/grid_editing.h"

#include <array>
#include <memory>

#include "catalogue/catalogue.h"
#include "core/shared_state.h"
#include "editing/edit_check.h"
#include "editing/parameter_rules.h"
#include "editing/write_back.h"
#include "gui/app/error_report.h"
#include "gui/app/string_grid.h"
#include "journal/write_record.h"
#include "serial/drive_session.h"
#include "values/parameter_number.h"
#include "values/value_store.h"

namespace qalt {
namespace {

constexpr int kValueColumn = 3;

struct RowRange {
  int first;
  int last;
};

// The value rows that open an editor, by sheet. The ranges run to the sheet's slot count, past
// its last row; on sheet 9 row 1, the drive's software version, is read-only. Sheet 8 shows row
// ordinals, not values: none of its rows opens an editor.
constexpr std::array<std::optional<RowRange>, 10> kEditableRows = {{
    RowRange{1, 4},
    RowRange{1, 21},
    RowRange{1, 14},
    RowRange{1, 42},
    RowRange{1, 16},
    RowRange{1, 41},
    RowRange{1, 34},
    RowRange{1, 50},
    std::nullopt,
    RowRange{2, 89},
}};

constexpr char kNotAcceptedNote[] = "Not yet accepted by the drive";
constexpr char kRestartNote[] = "Takes effect after the drive restarts";

}  // namespace

GridEditing::GridEditing(GridEditingHost& host) : host_(host) {}

void GridEditing::grdPnxxxSheetSelectCell(int col, int row) {
  StringGrid& grid = host_.Grid();
  const SharedState& state = host_.State();
  if (state.ParameterMode == 0 && state.MonitorMode == 1) {
    grid.SetEditing(false);
    return;
  }
  const std::uint16_t sheet = ShownSheet();
  if (sheet > 9) return;
  const std::optional<RowRange> rows = kEditableRows[sheet];
  grid.SetEditing(col == kValueColumn && rows && row >= rows->first && row <= rows->last);
}

std::uint16_t GridEditing::ShownSheet() const {
  return host_.ShownSheet();
}

void GridEditing::ForgetEntry() {
  EditModified = 0;
  CommitRequested = 0;
}

const ParameterRule* GridEditing::RuleOfRow(std::uint16_t sheet, int row) const {
  const std::span<const CatalogueRow> rows = SheetRows(sheet);
  if (row < 1 || static_cast<std::size_t>(row) > rows.size()) return nullptr;
  return FindRule(rows[static_cast<std::size_t>(row) - 1].number);
}

QString GridEditing::grdPnxxxSheetGetEditMask(int col, int row) const {
  if (col != kValueColumn) return {};
  const ParameterRule* rule = RuleOfRow(ShownSheet(), row);
  if (!rule || !rule->isDigitRule) return {};
  const std::string_view mask = EditMask(rule->layout);
  return QString::fromLatin1(mask.data(), static_cast<qsizetype>(mask.size()));
}

bool GridEditing::grdPnxxxSheetKeyPress(QChar key) {
  const char16_t code = key.unicode();
  if ((code >= '0' && code <= '9') || code == '\b' || code == '-' || code == '.') {
    EditModified = 1;
    return true;
  }
  if (code == '\r') {
    if (EditModified == 1) {
      CommitRequested = 1;
      EditModified = 0;
    }
    return true;
  }
  return false;
}

void GridEditing::grdPnxxxSheetSetEditText(int col, int row, const QString& value) {
  if (CommitRequested != 1) return;
  CommitRequested = 0;
  const std::uint16_t sheet = ShownSheet();
  if (col == kValueColumn && sheet <= 9) CommitEntry(sheet, row, value);
  RunWriteBack(sheet);
}

void GridEditing::CommitEntry(std::uint16_t sheet, int row, const QString& value) {
  const ParameterRule* rule = RuleOfRow(sheet, row);
  if (!rule) return;
  ValueStore& store = host_.Values();
  const EditVerdict verdict = CheckEdit(*rule, value.toStdString(), store);
  if (verdict.kind == EditVerdict::Rejected) {
    host_.Grid().SetCell(kValueColumn, row, verdict.previousValue);
    host_.Dialogs().ShowMessage(host_.DialogParent(), QString::fromStdString(verdict.message));
  } else if (verdict.kind == EditVerdict::Accepted) {
    store.StoreEnteredText(rule->number, verdict.valueText);
  }
}

void GridEditing::RunWriteBack(std::uint16_t sheet) {
  // A commit while another job runs is written after it, in order; commits made meanwhile share
  // one write-back, which writes every mark of the sheet.
  DriveSession& session = host_.Session();
  session.WhenIdle("write-back " + QString::number(sheet),
                   [this, sheet] { StartWriteBack(sheet); });
}

void GridEditing::StartWriteBack(std::uint16_t sheet) {
  auto refused = std::make_shared<std::optional<std::uint16_t>>();
  host_.Session().StartOnStore(
      "Writing to the drive",
      [sheet, refused](SessionLink& drive, ValueStore& store) {
        drive.history.SetCause(kCauseEdit);
        *refused = WriteBack(drive.link, store, sheet);
      },
      Reported(host_.Dialogs(), host_.DialogParent(),
               [this, sheet, refused](std::exception_ptr error) {
                 if (host_.ShownSheet() == sheet) ShowValueMarks(sheet);
                 if (error) std::rethrow_exception(error);
                 host_.SetWriteStatus(*refused ? QString::fromStdString(ParameterName(**refused)) +
                                                     " was not accepted by the drive"
                                               : QString());
               }));
}

void GridEditing::ShowValueMarks(std::uint16_t sheet) {
  const std::span<const CatalogueRow> rows = SheetRows(sheet);
  const ValueStore& store = host_.Values();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const int row = static_cast<int>(i) + 1;
    if (store.PendingWriteMark(rows[i].number) == 1) {
      host_.Grid().SetCellNote(kValueColumn, row, kNotAcceptedNote);
    } else if (host_.AwaitsRestart(rows[i].number)) {
      host_.Grid().SetCellNote(kValueColumn, row, kRestartNote, StringGrid::NoteKind::Reminder);
    } else {
      host_.Grid().SetCellNote(kValueColumn, row, QString());
    }
  }
}

}  // namespace qalt
