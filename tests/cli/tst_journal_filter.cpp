// SPDX-License-Identifier: GPL-3.0-or-later
#include <QTest>

#include "cli/journal_command.h"

using namespace qalt;
using namespace qalt::cli;

namespace {

WriteRecord WrittenAt(const QString& time) {
  WriteRecord record;
  record.time = time.toStdString();
  record.parameter = 104;
  record.after = "0190";
  return record;
}

}  // namespace

// The command history --since: which journal records it lists for the time typed, across the
// offsets the journal's times carry, and which typed times it refuses.
class JournalFilterTest : public QObject {
  Q_OBJECT

 private slots:
  void listsTheWritesFromTheTimeOn_data() {
    QTest::addColumn<QString>("since");
    QTest::addColumn<QString>("written");
    QTest::addColumn<bool>("listed");
    QTest::newRow("the same instant") << "2026-12-15T10:04:05.123+01:00"
                                      << "2026-12-15T10:04:05.123+01:00" << true;
    QTest::newRow("the same instant in another offset") << "2026-12-15T08:00+01:00"
                                                        << "2026-12-15T07:00:00.000Z" << true;
    QTest::newRow("a millisecond before") << "2026-12-15T08:00+01:00"
                                          << "2026-12-15T06:59:59.999Z" << false;
    QTest::newRow("later the same day") << "2026-12-15"
                                        << "2026-12-15T23:59:59.999" << true;
    QTest::newRow("the day before") << "2026-12-15"
                                    << "2026-12-14T23:59:59.999" << false;
    QTest::newRow("without milliseconds") << "2026-12-15T08:00:00Z"
                                          << "2026-12-15T08:00:01Z" << true;
    QTest::newRow("a time it cannot read") << "2026-12-15"
                                           << "not a time" << true;
    QTest::newRow("no time at all") << "2999-01-01T00:00:00Z"
                                    << "" << true;
  }
  void listsTheWritesFromTheTimeOn() {
    QFETCH(QString, since);
    QFETCH(QString, written);
    QFETCH(bool, listed);
    const QDateTime from = ParseJournalTime(since.toStdString());
    QVERIFY(from.isValid());
    QCOMPARE(ListedSince(WrittenAt(written), from), listed);
  }

  void refusesWhatIsNotATime_data() {
    QTest::addColumn<QString>("since");
    QTest::newRow("a word") << "yesterday";
    QTest::newRow("nothing") << "";
    QTest::newRow("no such month") << "2026-13-01";
    QTest::newRow("no such hour") << "2026-12-15T25:00";
    QTest::newRow("a date cut short") << "2026-12-1";
  }
  void refusesWhatIsNotATime() {
    QFETCH(QString, since);
    QVERIFY(!ParseJournalTime(since.toStdString()).isValid());
  }
};

QTEST_GUILESS_MAIN(JournalFilterTest)
#include "tst_journal_filter.moc"
