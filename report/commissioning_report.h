// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "journal/write_record.h"
#include "values/value_store.h"

namespace qalt {

// Where a row's value in a report comes from.
enum class ReportValueSource : std::uint8_t {
  Drive,        // read from or accepted by the drive of this connection, or shown by rule
  Unconfirmed,  // a text the drive of this connection has not confirmed (typed, from a file,
                // or read over an earlier connection)
  Unknown,      // no text at all: never read
};

// One parameter row, with its texts exactly as its sheet shows them.
struct ReportRow {
  std::string number;  // "Pn304"
  std::string description;
  std::string value;
  std::string unit;
  std::string min;
  std::string max;
  ReportValueSource source = ReportValueSource::Drive;
  // The value lies outside a limit that follows the maximum speed Pn904: left there when Pn904
  // was lowered, since a new Pn904 changes no other value.
  bool outsideSpeedLimits = false;

  bool operator==(const ReportRow&) const = default;
};

struct ReportSheet {
  std::string caption;  // "Pn3xx"
  std::vector<ReportRow> rows;
};

// An accepted write of the connection: the parameter's values before and after as its sheet
// shows them.
struct ReportChange {
  std::string time;  // "2026-12-18 07:58:00+01:00"
  std::string number;
  std::string description;
  std::string before;  // empty when the value before was not known
  std::string after;
};

// Where the values of a report come from.
enum class ReportOrigin : std::uint8_t { Drive, File };

// What identifies the drive and the moment of a report.
struct ReportIdentity {
  ReportOrigin origin = ReportOrigin::Drive;
  std::string port;  // the drive's port; empty for a file
  std::string file;  // the parameter file the values came from; empty for a drive
  // When the report was made: an ISO 8601 time is shown "2026-12-18 07:58:00+01:00", any other
  // text as it is.
  std::string date;
  std::uint16_t model = 0;
  std::string modelText;    // Pn000's text as its sheet shows it: "0-7-1"
  std::string versionText;  // Pn901's as its sheet shows it; empty when not known
};

// What follows the value of a row outside the limits that follow Pn904, and starts the line that
// lists them.
inline constexpr char kOutsideSpeedLimitsMark[] = "\u2020";

// The fixed texts of a report in one language.
struct ReportTexts {
  std::string title;
  std::string port;
  std::string file;
  std::string model;
  std::string version;
  std::string date;
  std::string fileOrigin;  // under the identity of a report made from a file
  std::string unconfirmedNote;
  // "With Pn904 %1, these values lie outside the limits it sets: %2. ...": %2 the list of
  // outsideMax and outsideMin items, joined by listSeparator.
  std::string outsideSpeedLimitsNote;
  std::string outsideMax;  // "%1 %2 (Max %3)": number, value, limit
  std::string outsideMin;
  std::string listSeparator;
  std::string unknownValue;
  std::string changesTitle;
  std::string noChanges;
  std::string noteTitle;
  std::string continued;
  std::string page;  // "Page %1 of %2"
  std::vector<std::string> sheetHeaders;
  std::vector<std::string> changeHeaders;
};

// A commissioning report: the drive's identity, every parameter of every sheet its model shows,
// the changes made over the connection, and the engineer's note. Built from the catalogue, the
// value store and the journal; rendered elsewhere.
struct CommissioningReport {
  std::int32_t language = 0;  // 0 English, 1 Traditional Chinese
  ReportTexts texts;
  ReportIdentity identity;
  std::vector<ReportSheet> sheets;
  std::vector<ReportChange> changes;
  std::string note;
  // The line that names every row outside the limits that follow Pn904, after the mark; empty
  // when there is none.
  std::string outsideSpeedLimits;

  // Whether any row shows a value the drive has not confirmed.
  bool HasUnconfirmedValues() const;
};

// The report's fixed texts in the language (0 English, 1 Traditional Chinese).
ReportTexts ReportTextsFor(std::int32_t language);

// The report of what `store` holds for the sheets of `identity.model`, in the language. Rows of
// a drive's report whose value the drive of the store's connection has not confirmed say so; a
// file's values are the file's. Rows whose value lies outside the limits the store's Pn904 sets
// are marked and listed. `writes` are the connection's writes, oldest first: the accepted
// ones become its changes.
CommissioningReport MakeCommissioningReport(const ReportIdentity& identity, const ValueStore& store,
                                            const std::vector<WriteRecord>& writes,
                                            std::int32_t language, std::string note);

}  // namespace qalt
