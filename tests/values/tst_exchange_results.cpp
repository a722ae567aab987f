// SPDX-License-Identifier: GPL-3.0-or-later
// What comes back into the live store after a job worked on its copy, and what a new connection
// leaves of the marks: an entry typed meanwhile must keep its text and waiting mark, a refused
// write its waiting mark, and nothing from an earlier connection may count as this drive's.

#include <QTest>
#include <string>

#include "catalogue/catalogue.h"
#include "values/exchange_results.h"
#include "values/value_store.h"

using qalt::CatalogueValueSets;
using qalt::ConnectionEpoch;
using qalt::MergeExchangeResults;
using qalt::ValueStore;

namespace {

constexpr std::uint16_t kPn106 = 106;

// What a job does to its copy of Pn106.
enum class JobStep { Nothing, Read, AcceptedWrite, RefusedWrite };
// What the user does to the live Pn106 while the job runs.
enum class UserStep { Nothing, Types };

struct Slot {
  std::string text;
  int pending;
  int fromDrive;
};

Slot SlotOf(const ValueStore& store) {
  return {store.Text(kPn106), store.PendingWriteMark(kPn106), store.FromDriveMark(kPn106)};
}

}  // namespace

Q_DECLARE_METATYPE(JobStep)
Q_DECLARE_METATYPE(UserStep)

class TestExchangeResults : public QObject {
  Q_OBJECT

 private slots:
  void mergeKeepsWhatTheUserDidAndTakesWhatTheDriveSaid_data();
  void mergeKeepsWhatTheUserDidAndTakesWhatTheDriveSaid();
  void marksOfAnEarlierConnectionCountForNothing();
};

void TestExchangeResults::mergeKeepsWhatTheUserDidAndTakesWhatTheDriveSaid_data() {
  QTest::addColumn<JobStep>("job");
  QTest::addColumn<UserStep>("user");
  QTest::addColumn<QString>("text");
  QTest::addColumn<int>("pending");
  QTest::addColumn<int>("fromDrive");

  // Before the job the live Pn106 holds "0032", read from the drive.
  QTest::newRow("a read replaces the drive's value")
      << JobStep::Read << UserStep::Nothing << "0014" << 0 << 1;
  QTest::newRow("an entry typed during a read keeps its text and mark")
      << JobStep::Read << UserStep::Types << "00C8" << 1 << 0;
  QTest::newRow("an accepted write is the drive's")
      << JobStep::AcceptedWrite << UserStep::Nothing << "0064" << 0 << 1;
  QTest::newRow("an entry typed during a write of another value waits to be written")
      << JobStep::AcceptedWrite << UserStep::Types << "00C8" << 1 << 0;
  QTest::newRow("a refused write keeps its waiting mark")
      << JobStep::RefusedWrite << UserStep::Nothing << "0064" << 1 << 0;
  QTest::newRow("an entry typed while nothing touched the parameter stays")
      << JobStep::Nothing << UserStep::Types << "00C8" << 1 << 0;
}

void TestExchangeResults::mergeKeepsWhatTheUserDidAndTakesWhatTheDriveSaid() {
  QFETCH(JobStep, job);
  QFETCH(UserStep, user);
  QFETCH(QString, text);
  QFETCH(int, pending);
  QFETCH(int, fromDrive);

  ValueStore live{CatalogueValueSets()};
  live.StoreDriveText(kPn106, "0032");
  const ValueStore before = live;
  ValueStore work = live;
  switch (job) {
    case JobStep::Nothing:
      break;
    case JobStep::Read:
      work.StoreDriveText(kPn106, "0014");
      break;
    case JobStep::AcceptedWrite:
      work.StoreEnteredText(kPn106, "0064");
      work.MarkWrittenToDrive(kPn106);
      break;
    case JobStep::RefusedWrite:
      work.StoreEnteredText(kPn106, "0064");
      break;
  }
  if (user == UserStep::Types) live.StoreEnteredText(kPn106, "00C8");

  MergeExchangeResults(before, work, live);

  const Slot slot = SlotOf(live);
  QCOMPARE(QString::fromStdString(slot.text), text);
  QCOMPARE(slot.pending, pending);
  QCOMPARE(slot.fromDrive, fromDrive);
}

void TestExchangeResults::marksOfAnEarlierConnectionCountForNothing() {
  ValueStore store{CatalogueValueSets()};
  store.StoreDriveText(105, "01F4");
  store.StoreEnteredText(kPn106, "0014");
  const ConnectionEpoch next = store.Connection() + 1;

  store.BeginConnection(next);

  // The texts stay on screen, but neither is this drive's nor waits to be written to it.
  QCOMPARE(store.Text(105), std::string("01F4"));
  QCOMPARE(store.FromDriveMark(105), std::uint8_t{0});
  QCOMPARE(store.PendingWriteMark(kPn106), std::uint8_t{0});
  store.StoreDriveText(105, "01F4");
  QCOMPARE(store.FromDriveMark(105), std::uint8_t{1});
}

QTEST_GUILESS_MAIN(TestExchangeResults)
#include "tst_exchange_results.moc"
