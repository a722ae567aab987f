// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QTest>
#include <vector>

#include "journal/journal_line.h"
#include "journal/write_record.h"
#include "support/spreadsheet.h"
#include "values/parameter_number.h"

namespace qalt::test {

// Writes whose value texts a spreadsheet would take for something else if written plainly:
// 0071 and 0190 for numbers without their zeros, 00E5 and 1E10 for numbers in scientific
// notation, 1-7-1 and 12-1 for dates, -3000 for a number.
inline std::vector<WriteRecord> RecordsWithAwkwardTexts() {
  return {
      {"2026-12-15T10:04:05.123+01:00", "COM3", "0071", "00E5", 0, "0071", "0171", "1-7-1", true,
       kCauseEdit, ""},
      {"2026-12-15T10:04:06.000-05:00", "/dev/ttyUSB0", "0190", "1E10", 304, "0064", "F448",
       "-3000", false, kCauseSet, ""},
      {"2026-12-15T10:04:07.250+00:00", "demo", "0071", "0106", 9, "", "0C01", "12-1", true,
       kCauseUpload, "/home/me/backups/drive \"1\", first.qalt"},
  };
}

// Checks that Calc read a CSV of the write records `records` (View > History's export or the
// journal's) with every text as written: the header, and each record's fields as texts, an unknown
// earlier value as an empty cell.
inline void CheckWriteRecordsInCalc(const CalcImport& calc,
                                    const std::vector<WriteRecord>& records) {
  QVERIFY2(calc.failure.isEmpty(), qPrintable(calc.failure));
  QCOMPARE(calc.rows.size(), qsizetype(records.size() + 1));
  const QStringList header = QString::fromLatin1(kCsvHeader).split(',');
  QCOMPARE(calc.rows[0].size(), header.size());
  for (int column = 0; column < header.size(); ++column) {
    QCOMPARE(calc.rows[0][column].value, header[column]);
  }
  for (std::size_t i = 0; i < records.size(); ++i) {
    const WriteRecord& r = records[i];
    const std::string fields[] = {r.time,
                                  r.port,
                                  r.model,
                                  r.version,
                                  ParameterName(r.parameter),
                                  r.before,
                                  r.after,
                                  r.shown,
                                  r.accepted ? "yes" : "no",
                                  r.cause,
                                  r.backup};
    const QList<SheetCell>& row = calc.rows[qsizetype(i) + 1];
    for (int column = 0; column < header.size(); ++column) {
      const QString expected = QString::fromStdString(fields[column]);
      const SheetCell cell = column < row.size() ? row[column] : SheetCell{};
      const QByteArray where = header[column].toUtf8() + " of record " + QByteArray::number(i);
      QVERIFY2(cell.kind == (expected.isEmpty() ? QString() : QString("string")),
               where + ": a " + cell.kind.toUtf8() + " cell");
      QVERIFY2(cell.value == expected, where + ": " + cell.value.toUtf8());
    }
  }
}

}  // namespace qalt::test
