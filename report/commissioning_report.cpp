// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/commissioning_report.h"

#include <algorithm>
#include <array>

#include "catalogue/catalogue.h"
#include "catalogue/drive_model.h"
#include "catalogue/sheet_fill.h"
#include "catalogue/text_grid.h"
#include "core/core_message.h"
#include "editing/speed_limit_check.h"
#include "parameter_files/parameter_comparison.h"
#include "values/parameter_number.h"
#include "values/value_text.h"

namespace qalt {
namespace {

// The sheet's columns a report keeps: number, description, value, unit, min and max.
enum SheetColumn { kNumber = 0, kDescription = 1, kValue = 3, kUnit = 4, kMin = 5, kMax = 6 };
constexpr std::array<int, 6> kReportedColumns = {kNumber, kDescription, kValue, kUnit, kMin, kMax};

// The order of the tests decides the result. Rows shown by rule and all rows of a file's report
// count as Drive before the store is looked at, so even an empty text in a file's report is not
// Unknown.
ReportValueSource SourceOf(const CatalogueRow& row, const ValueStore& store, ReportOrigin origin,
                           bool unreadable) {
  // The Pn8xx rows show their ordinal, whatever the drive holds.
  if (row.form == ValueForm::RowOrdinal || origin == ReportOrigin::File) {
    return ReportValueSource::Drive;
  }
  // Tested before the mark, so that a row with no text is reported as Unknown and not as
  // Unconfirmed.
  if (store.Text(row.number).empty()) return ReportValueSource::Unknown;
  // A text that FillSheet could not read stays Unconfirmed even when it carries a mark from the
  // drive; a mark of 0 means the drive of this connection has not confirmed it.
  if (unreadable || store.FromDriveMark(row.number) == 0) return ReportValueSource::Unconfirmed;
  return ReportValueSource::Drive;
}

// `outside` collects the sheet's values outside the limits that follow Pn904.
ReportSheet MakeSheet(int sheet, const ValueStore& store, ReportOrigin origin,
                      std::int32_t language, std::vector<OutsideSpeedLimit>& outside) {
  TextGrid grid;
  // One call fills the grid with the texts in the report's language and returns the rows whose
  // value could not be read. The rows below take their texts from this grid, so it has to be
  // filled before the loop.
  const std::vector<UnreadableValue> unreadable =
      FillSheet(static_cast<std::uint16_t>(sheet), store, language, grid);
  const std::span<const CatalogueRow> rows = SheetRows(sheet);
  ReportSheet result{SheetCaption(sheet), {}};
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // Catalogue rows count from 0 and grid rows from 1: rows[0] is found in grid row 1.
    // UnreadableValue::row is compared with the grid's number, not with i.
    const int r = static_cast<int>(i) + 1;
    const bool garbled = std::any_of(unreadable.begin(), unreadable.end(),
                                     [r](const UnreadableValue& value) { return value.row == r; });
    result.rows.push_back({grid.Cell(kNumber, r), grid.Cell(kDescription, r), grid.Cell(kValue, r),
                           grid.Cell(kUnit, r), grid.Cell(kMin, r), grid.Cell(kMax, r),
                           SourceOf(rows[i], store, origin, garbled)});
    // Each hit is recorded twice: as a flag on the row just added, and in the list shared by all
    // sheets, from which the line under the report is made. The list therefore follows the order
    // of sheets and rows.
    if (const auto found = FindOutsideSpeedLimit(store, rows[i].number)) {
      result.rows.back().outsideSpeedLimits = true;
      outside.push_back(*found);
    }
  }
  return result;
}

// "2026-12-18T07:58:00.123+01:00" as "2026-12-18 07:58:00+01:00": a reader needs no
// milliseconds, and the time then fits its column; any other text stays as it is.
std::string ReadableTime(const std::string& iso) {
  // Characters 0 to 9 are the date, 11 to 18 the time, 19 to 22 the dot and milliseconds, and the
  // zone starts at 23. A text of exactly 23 characters has no zone; substr(23) then gives an empty
  // string and does not throw.
  if (iso.size() < 23 || iso[10] != 'T' || iso[19] != '.') return iso;
  return iso.substr(0, 10) + " " + iso.substr(11, 8) + iso.substr(23);
}

// Keeps the order of `writes`, so the changes come out oldest first when the journal's records do.
std::vector<ReportChange> AcceptedChanges(const std::vector<WriteRecord>& writes,
                                          std::int32_t language) {
  std::vector<ReportChange> changes;
  for (const WriteRecord& write : writes) {
    if (!write.accepted) continue;
    // An unknown value before stays an empty text and is not passed to ShownValue. For the value
    // after, the text recorded in `shown` takes precedence, and `after` is converted only when
    // there is none.
    changes.push_back(
        {ReadableTime(write.time), ParameterName(write.parameter),
         ParameterDescription(write.parameter, language),
         write.before.empty() ? std::string() : ShownValue(write.parameter, write.before),
         write.shown.empty() ? ShownValue(write.parameter, write.after) : write.shown});
  }
  return changes;
}

std::string OutsideSpeedLimitsLine(const ReportTexts& texts, const ValueStore& store,
                                   const std::vector<OutsideSpeedLimit>& outside) {
  // With nothing to list the whole line is empty, so the mark never appears without a list behind
  // it.
  if (outside.empty()) return {};
  std::string list;
  for (const OutsideSpeedLimit& value : outside) {
    if (!list.empty()) list += texts.listSeparator;
    // The bound picks the pattern: in English a value of 3500 over a limit of 3000 ends in "3500
    // (Max 3000)", one under its lower limit in "(Min ...)".
    list += FillPlaceholders(
        value.bound == LimitBound::Max ? texts.outsideMax : texts.outsideMin,
        {ParameterName(value.number), std::to_string(value.value), std::to_string(value.limit)});
  }
  // Pn904 is converted only past the early return, so a report with no value outside the limits
  // does not depend on its text being a number.
  const std::string maxSpeed = std::to_string(ValueTextToUnsigned(store.Text(kMaxSpeedParameter)));
  return std::string(kOutsideSpeedLimitsMark) + " " +
         FillPlaceholders(texts.outsideSpeedLimitsNote, {maxSpeed, list});
}

// The texts are matched to the members of ReportTexts by position alone. Nearly all are strings,
// so two in the wrong order still compile and appear under each other's heading; a new member
// needs its text at the same place in both languages.
ReportTexts EnglishTexts() {
  return {"Commissioning report",
          "Port",
          "Parameter file",
          "Drive model (Pn000)",
          "Software version (Pn901)",
          "Date",
          "The values are those of the parameter file; they were not read from a drive.",
          "* The drive of this connection has not confirmed this value: it is the program's, "
          "not read from the drive.",
          "With Pn904 %1, these values lie outside the limits it sets: %2. A new Pn904 changes "
          "no other value, so these kept what they held before; enter them again within the "
          "limits.",
          "%1 %2 (Max %3)",
          "%1 %2 (Min %3)",
          ", ",
          "(unknown)",
          "Changes made over this connection",
          "No change was written over this connection.",
          "Note",
          "(continued)",
          "Page %1 of %2",
          {"No.", "Description", "Value", "Unit", "Min", "Max"},
          {"Time", "No.", "Description", "Before", "After"}};
}

// The placeholders keep the meaning they have in English, since the same code fills both: %1 is
// Pn904 and %2 the list in the speed limit note. The header lists need the same columns in the
// same order too.
ReportTexts ChineseTexts() {
  return {"調機報告",
          "通訊埠",
          "參數檔",
          "驅動器型號 (Pn000)",
          "軟體版本 (Pn901)",
          "日期",
          "數值取自參數檔，並非從驅動器讀取。",
          "* 此連線的驅動器尚未確認此數值：它是程式中的數值，並非從驅動器讀取。",
          "Pn904 為 %1 時，下列數值超出其所設定的範圍：%2。新的 Pn904 不會變更其他數值，"
          "因此這些數值維持原值；請在範圍內重新輸入。",
          "%1 %2（上限 %3）",
          "%1 %2（下限 %3）",
          "、",
          "(未知)",
          "此連線所做的變更",
          "此連線沒有寫入任何變更。",
          "備註",
          "(續)",
          "第 %1 頁，共 %2 頁",
          {"編號", "說明", "數值", "單位", "最小值", "最大值"},
          {"時間", "編號", "說明", "變更前", "變更後"}};
}

}  // namespace

// Unknown rows count as well as Unconfirmed ones. For a report made from a file this is false,
// because SourceOf gives Drive for each of its rows.
bool CommissioningReport::HasUnconfirmedValues() const {
  return std::any_of(sheets.begin(), sheets.end(), [](const ReportSheet& sheet) {
    return std::any_of(sheet.rows.begin(), sheet.rows.end(),
                       [](const ReportRow& row) { return row.source != ReportValueSource::Drive; });
  });
}

ReportTexts ReportTextsFor(std::int32_t language) {
  // Any code other than 0 gives the Chinese texts; there is no error for an unknown language.
  return language == 0 ? EnglishTexts() : ChineseTexts();
}

CommissioningReport MakeCommissioningReport(const ReportIdentity& identity, const ValueStore& store,
                                            const std::vector<WriteRecord>& writes,
                                            std::int32_t language, std::string note) {
  CommissioningReport report;
  report.language = language;
  report.texts = ReportTextsFor(language);
  report.identity = identity;
  // The date, model text and version text replace whatever the caller put into `identity`. The two
  // texts come from the store, while the sheets are chosen by identity.model, so the caller has to
  // pass the model that belongs to the store.
  report.identity.date = ReadableTime(identity.date);
  report.identity.modelText = ShownValue(kModelParameter, store.Text(kModelParameter));
  report.identity.versionText =
      ShownValue(kSoftwareVersionParameter, store.Text(kSoftwareVersionParameter));
  // Filled by MakeSheet across all sheets, so the line can be made only after the loop.
  std::vector<OutsideSpeedLimit> outside;
  for (const int sheet : SheetsOfModel(identity.model)) {
    report.sheets.push_back(MakeSheet(sheet, store, identity.origin, language, outside));
  }
  report.outsideSpeedLimits = OutsideSpeedLimitsLine(report.texts, store, outside);
  report.changes = AcceptedChanges(writes, language);
  report.note = std::move(note);
  return report;
}

}  // namespace qalt
