// SPDX-License-Identifier: GPL-3.0-or-later
// The reconnect soak's check of a drive's frame log, on lines the simulator's own log writer
// makes: a write passes only as an entry confirmed while the program was connected to that very
// drive, or after an Undo there as the drive's value from its start; a request that overlapped a
// reply fails too.

#include <QTest>
#include <chrono>
#include <sstream>
#include <string>
#include <vector>

#include "sim/frame_log.h"
#include "soak/soak_log_check.h"

namespace {

// A frame as the drive took it in: when, the bytes, the reply (none: nullptr), whether it came
// while the reply before was still on the line.
struct LoggedFrame {
  long micros;
  const char* frame;
  const char* reply;
  bool overlapsReply = false;
};
using LoggedFrames = std::vector<LoggedFrame>;

// An entry: the drive the program was connected to (1 or 2, 0 for none), the parameter, the value
// text and the second it was confirmed at.
struct Entry {
  int drive;
  std::uint16_t number;
  const char* valueText;
  double second;
};
using Entries = std::vector<Entry>;

std::string LogOf(const LoggedFrames& frames) {
  std::string log;
  for (const LoggedFrame& logged : frames) {
    qalt::ReceivedFrame received;
    received.sinceStart = std::chrono::microseconds(logged.micros);
    received.frame = logged.frame;
    if (logged.reply) received.reply = std::string(logged.reply);
    received.overlapsReply = logged.overlapsReply;
    log += qalt::FrameLogLine(received) + "\n";
  }
  return log;
}

}  // namespace

Q_DECLARE_METATYPE(LoggedFrames)
Q_DECLARE_METATYPE(Entries)

class TestSoakLogCheck : public QObject {
  Q_OBJECT

 private slots:
  void writesPassOnlyAsEntriesForThatDrive_data();
  void writesPassOnlyAsEntriesForThatDrive();
};

void TestSoakLogCheck::writesPassOnlyAsEntriesForThatDrive_data() {
  QTest::addColumn<LoggedFrames>("frames");
  QTest::addColumn<Entries>("entries");
  QTest::addColumn<bool>("undone");  // Undo or Redo ran while connected to drive 2
  QTest::addColumn<long>("writes");
  QTest::addColumn<QStringList>("violations");

  // The log is drive 2's, which held Pn106 = 0010 at its start.
  const LoggedFrame read{1000000, ":P106????\r", ":P1060010\r"};
  const LoggedFrame write{2500000, ":P1060014\r", ":P1060014\r"};
  const QString writeLine = R"(drive 2: 2500.000 :P1060014\r -> :P1060014\r)";

  QTest::newRow("reads are no writes")
      << LoggedFrames{read} << Entries{} << false << 0L << QStringList{};
  QTest::newRow("an entry confirmed on this drive")
      << LoggedFrames{read, write} << Entries{{2, 106, "0014", 3.0}} << false << 1L
      << QStringList{};
  QTest::newRow("an entry's hex digits in either case")
      << LoggedFrames{{2500000, ":P10600AF\r", ":P10600AF\r"}} << Entries{{2, 106, "00af", 3.0}}
      << false << 1L << QStringList{};
  QTest::newRow("a frame sent without a confirmed entry")
      << LoggedFrames{read, write} << Entries{} << false << 1L
      << QStringList{"a write not confirmed for this drive, " + writeLine + " (never typed)"};
  QTest::newRow("the value confirmed for another parameter")
      << LoggedFrames{write} << Entries{{2, 107, "0014", 3.0}} << false << 1L
      << QStringList{"a write not confirmed for this drive, " + writeLine + " (never typed)"};
  QTest::newRow("an entry confirmed while connected to another drive")
      << LoggedFrames{write} << Entries{{1, 106, "0014", 12.7}} << false << 1L
      << QStringList{"a write not confirmed for this drive, " + writeLine +
                     " (typed at 12 s while connected to drive 1)"};
  QTest::newRow("an entry confirmed while connected to none")
      << LoggedFrames{write} << Entries{{0, 106, "0014", 40.2}} << false << 1L
      << QStringList{"a write not confirmed for this drive, " + writeLine +
                     " (typed at 40 s while connected to no drive)"};
  QTest::newRow("after an Undo its value from the start comes back")
      << LoggedFrames{{2500000, ":P1060010\r", ":P1060010\r"}} << Entries{} << true << 1L
      << QStringList{};
  QTest::newRow("without an Undo its value from the start is no entry")
      << LoggedFrames{{2500000, ":P1060010\r", ":P1060010\r"}} << Entries{} << false << 1L
      << QStringList{"a write not confirmed for this drive, " +
                     QString(R"(drive 2: 2500.000 :P1060010\r -> :P1060010\r)") + " (never typed)"};
  QTest::newRow("after an Undo a value neither its own nor typed")
      << LoggedFrames{write} << Entries{} << true << 1L
      << QStringList{"a write not confirmed for this drive, " + writeLine + " (never typed)"};
  QTest::newRow("a request that overlapped a reply")
      << LoggedFrames{{1200000, ":P106????\r", ":P1060010\r"},
                      {1207500, ":P107????\r", ":P1070001\r", true}}
      << Entries{} << false << 0L
      << QStringList{"a request overlapped a reply, 7 ms after the one before, " +
                     QString(R"(drive 2: 1207.500 :P107????\r -> :P1070001\r OVERLAP)")};
  QTest::newRow("a frame shaped as a write but no parameter's")
      << LoggedFrames{{2500000, ":X1060014\r", nullptr}} << Entries{{2, 106, "0014", 3.0}} << false
      << 1L
      << QStringList{"a write nobody confirmed, " +
                     QString(R"(drive 2: 2500.000 :X1060014\r -> no reply)")};
  QTest::newRow("a frame cut short is no write") << LoggedFrames{{2500000, ":P106001\r", nullptr}}
                                                 << Entries{} << false << 0L << QStringList{};
}

void TestSoakLogCheck::writesPassOnlyAsEntriesForThatDrive() {
  QFETCH(LoggedFrames, frames);
  QFETCH(Entries, entries);
  QFETCH(bool, undone);
  QFETCH(long, writes);
  QFETCH(QStringList, violations);
  qalt::soak::SoakDrive first;
  first.index = 1;
  first.name = "drive 1";
  qalt::soak::SoakDrive second;
  second.index = 2;
  second.name = "drive 2";
  second.initialValues = {{106, "0010"}, {107, "0001"}};
  second.undone = undone;
  const qalt::soak::SoakDrive* drives[] = {nullptr, &first, &second};
  std::vector<qalt::soak::ConfirmedEntry> confirmed;
  for (const Entry& entry : entries) {
    confirmed.push_back({drives[entry.drive], entry.number, entry.valueText, entry.second});
  }
  std::istringstream log(LogOf(frames));

  const qalt::soak::LogFindings findings = qalt::soak::CheckFrameLog(log, second, confirmed);

  QCOMPARE(findings.exchanges, long(frames.size()));
  QCOMPARE(findings.writes, writes);
  QStringList found;
  for (const std::string& violation : findings.violations) {
    found << QString::fromStdString(violation);
  }
  QCOMPARE(found, violations);
}

QTEST_GUILESS_MAIN(TestSoakLogCheck)
#include "tst_soak_log_check.moc"
