// SPDX-License-Identifier: GPL-3.0-or-later
// Random users in the real window against drives swapped behind one port: whatever the user
// does and whatever happens to the drive, every write a drive takes in was confirmed by the user
// on that drive's connection, for that parameter and value.

#include <QTest>

#include "random_user/random_run.h"
#include "random_user/write_ledger.h"

namespace qalt {
namespace {

std::vector<std::string> Lines(const QStringList& lines) {
  std::vector<std::string> plain;
  for (const QString& line : lines) plain.push_back(line.toStdString());
  return plain;
}

QString Verdict(const test::RunResult& result) {
  return result.violation ? QString::fromStdString(test::DescribeViolation(*result.violation))
                          : QString();
}

// The fixed-seed run: shorter where the sanitizers slow every call down.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kFixedSeeds = 3;
#else
constexpr int kFixedSeeds = 60;
#endif
constexpr int kFixedActions = 300;

}  // namespace

class TestRandomUser : public QObject {
  Q_OBJECT

 private slots:
  void ledgerAllowsOnlyWhatWasConfirmedThere_data();
  void ledgerAllowsOnlyWhatWasConfirmedThere();
  void keptRunsWriteOnlyWhatTheUserConfirmed_data();
  void keptRunsWriteOnlyWhatTheUserConfirmed();
  void fixedSeedsWriteOnlyWhatTheUserConfirmed_data();
  void fixedSeedsWriteOnlyWhatTheUserConfirmed();
  void aSeedPlaysTheSameRunTwice();
};

void TestRandomUser::ledgerAllowsOnlyWhatWasConfirmedThere_data() {
  QTest::addColumn<int>("connection");  // the write's
  QTest::addColumn<QString>("value");
  QTest::addColumn<QString>("driveHeld");
  QTest::addColumn<bool>("allowed");
  // Confirmed on connection 1: Pn104 = 0032 over anything, Pn105 = 0040 over 0010 only.
  QTest::newRow("entry on its connection") << 1 << "0032"
                                           << "0000" << true;
  QTest::newRow("entry in lower case") << 1 << "003a"
                                       << "0000" << true;
  QTest::newRow("entry on another connection") << 2 << "0032"
                                               << "0000" << false;
  QTest::newRow("another value") << 1 << "0033"
                                 << "0000" << false;
  QTest::newRow("replay over the value seen") << 1 << "0040"
                                              << "0010" << true;
  QTest::newRow("replay over another value") << 1 << "0040"
                                             << "0011" << false;
}

void TestRandomUser::ledgerAllowsOnlyWhatWasConfirmedThere() {
  QFETCH(int, connection);
  QFETCH(QString, value);
  QFETCH(QString, driveHeld);
  QFETCH(bool, allowed);
  test::WriteLedger ledger;
  ledger.Confirm(1, 104, "0032");
  ledger.Confirm(1, 104, "003A");
  ledger.ConfirmOver(1, 105, "0040", "0010");
  const std::uint16_t number = value == "0040" ? 105 : 104;
  test::WriteFrame write;
  write.connection = connection;
  write.parameter = number;
  write.value = value.toStdString();
  write.driveHeld = driveHeld.toStdString();
  QCOMPARE(ledger.Check(write), allowed);
  QCOMPARE(ledger.Violations().size(), std::size_t{allowed ? 0u : 1u});
}

// Runs a random user found, shrunk to what still shows the fault; the value seed makes the other
// drives' values. Each row fails while its path writes what the user did not confirm.
void TestRandomUser::keptRunsWriteOnlyWhatTheUserConfirmed_data() {
  QTest::addColumn<int>("valueSeed");
  QTest::addColumn<QStringList>("actions");
  QTest::newRow("nothing but reads") << 1 << QStringList{"tab 1", "cell 3", "f5"};
  // A cell clicked while another model's tab is read: the entry after the read goes to the
  // parameter the new sheet shows on that row, which the user never clicked.
  QTest::newRow("cell clicked during a tab's read")
      << 134 << QStringList{"wait pull 2",  "redo",  "reconnect", "tab 3",
                            "wait cell 25", "tab 8", "type 4104", "enter"};
  // The same on one drive: a cell clicked while the next tab is read.
  QTest::newRow("cell clicked during the next tab's read")
      << 102091 << QStringList{"wait cell 10", "tab 4", "type 168", "enter"};
  // Write selected writes a value; the program's own values still hold the one before, marked
  // as the drive's, and the next Open's upload writes that old value back over it.
  QTest::newRow("value written from a comparison undone by Open")
      << 602075 << QStringList{"connect 1",      "open-whole 942",       "connect 1",
                               "swap 1",         "latency 323",          "compare 463",
                               "open-whole 192", "write-selected 4 254", "open-one 91 140"};
  // A read reply garbled on the line is kept as the drive's value, and Open's upload writes it
  // back to the drive as if it were one.
  QTest::newRow("garbled read uploaded by Open")
      << 1 << QStringList{"garble 4", "settings", "open-one 1 1"};
  // A value changed at the drive's keypad after the program read it: Open's upload writes the
  // old value read before over it, though the file did not hold that parameter.
  QTest::newRow("keypad change overwritten by Open")
      << 700014 << QStringList{"tab 3", "panel 54 453", "open-one 55 58"};
  // The comparison showed a garbled value; the read before the write is garbled the same way,
  // and the two garbled texts count as the drive still holding what the comparison showed.
  QTest::newRow("garbled comparison value matched by a garbled read")
      << 10 << QStringList{"f5",          "garble 4",
                           "monitor",     "open-one 36 213",
                           "swap 0",      "pull 0",
                           "drop 3",      "reconnect",
                           "swap 2",      "connect 1",
                           "compare 842", "compare 217",
                           "compare 859", "write-selected 3 193"};
  // File > Open on one drive; while the user picks the file, the drive is pulled and another
  // answers behind the same port: the file was chosen for the first one, and reaches neither.
  QTest::newRow("a file picked while another drive answered")
      << 5 << QStringList{"settings", "wait pull 1", "wait reconnect", "open-one 1 1"};
  // Find drive while connected finds one other drive: the window stays with the working drive
  // unless the user picks the other, so the next entry is for the working drive.
  QTest::newRow("Find drive while connected")
      << 5
      << QStringList{"settings", "find-drive 0", "settings", "tab 1", "cell 6", "type 20", "enter"};
  // An Undo the drive refused stays an entry not yet accepted; the value is changed at the
  // drive's keypad; the next entry on the sheet writes the Undo again only over the value seen.
  // A drive slower than the reply timeout: a write's echo, and the answers to a read's resent
  // requests, come after their exchange gave up. The next Write selected's read took such a
  // late answer, the value from before, for the drive's, and wrote over a value the drive held.
  QTest::newRow("a late reply taken for the drive's value")
      << 1799111714
      << QStringList{"swap 1", "latency 361", "compare 554", "write-selected 5 65",
                     "write-selected 2 35"};
  QTest::newRow("a late reply taken for the drive's value, during a write")
      << 100001195
      << QStringList{"latency 322",
                     "swap 2",
                     "connect 1",
                     "compare 865",
                     "write-selected 0 105",
                     "wait write-selected 1 225"};
  // A reconnection whose first read of the sheet fails leaves the sheet of the connection
  // before on screen; a value typed over it was decided on that one.
  QTest::newRow("an entry over values read before a reconnection")
      << 1310000243
      << QStringList{"swap 1",    "f5",      "settings", "drop 4", "latency 313", "pull 0",
                     "connect 1", "cell 34", "swap 1",   "type 2", "wait enter"};
  // An entry the drive refused, then a read of all parameters (Compare): the entry's text was
  // replaced by the drive's, its mark left, and the next write-back wrote the drive's own value
  // as if the user had typed it.
  QTest::newRow("a refused entry's mark left on the drive's value")
      << 1520001477
      << QStringList{"open-whole 568", "pull 0",       "reconnect", "refuse 84", "settings",
                     "tab 2",          "wait cell 33", "save",      "type 0",    "enter",
                     "compare 641",    "cell 14",      "type 9",    "enter"};
  QTest::newRow("a refused Undo after a keypad change")
      << 5 << QStringList{"settings", "tab 1",     "cell 0",     "type 500", "enter",    "refuse 0",
                          "undo",     "refuse -1", "panel 0 77", "cell 1",   "type 300", "enter"};
}

void TestRandomUser::keptRunsWriteOnlyWhatTheUserConfirmed() {
  QFETCH(int, valueSeed);
  QFETCH(QStringList, actions);
  const test::RunResult result = test::RunActions(test::ParseActions(Lines(actions)), valueSeed);
  QCOMPARE(Verdict(result), QString());
}

void TestRandomUser::fixedSeedsWriteOnlyWhatTheUserConfirmed_data() {
  QTest::addColumn<unsigned>("seed");
  for (unsigned seed = 1; seed <= kFixedSeeds; ++seed) QTest::addRow("seed %u", seed) << seed;
}

void TestRandomUser::fixedSeedsWriteOnlyWhatTheUserConfirmed() {
  QFETCH(unsigned, seed);
  const test::RunResult result =
      test::RunActions(test::ActionsOfSeed(seed, kFixedActions), static_cast<int>(seed));
  QCOMPARE(Verdict(result), QString());
  // A run whose user never got a write through checks only that nothing else went out.
  if (result.writesChecked == 0) QSKIP("this user's run wrote nothing");
}

// The manual clock and the held timers make a seed's run the same every time: the same writes,
// over the same connections, to the same drives, over the same values.
void TestRandomUser::aSeedPlaysTheSameRunTwice() {
  const std::vector<test::Action> actions = test::ActionsOfSeed(5, kFixedActions);
  const test::RunResult first = test::RunActions(actions, 5);
  const test::RunResult second = test::RunActions(actions, 5);
  QVERIFY(!first.writeLog.empty());
  QCOMPARE(second.writeLog, first.writeLog);
  QCOMPARE(second.swaps, first.swaps);
}

}  // namespace qalt

QTEST_MAIN(qalt::TestRandomUser)
#include "tst_random_user.moc"
