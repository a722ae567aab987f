// SPDX-License-Identifier: GPL-3.0-or-later
#include <QTest>
#include <stdexcept>
#include <string>

#include "core/clock.h"
#include "parameter_files/parameter_file_reader.h"
#include "sim/drive_simulator.h"
#include "sim/frame_log.h"
#include "values/conversion_error.h"

using qalt::DriveSimulator;
using qalt::FaultPlan;
using qalt::ParameterFileError;

// Lets a FaultPlan be the type of a data column, for addColumn and QFETCH.
Q_DECLARE_METATYPE(qalt::FaultPlan)

namespace {

// Everything the drive sends back for these bytes, replies joined.
QByteArray RepliesTo(DriveSimulator& drive, const QByteArray& bytes) {
  // Joining drops the delays and the borders between replies. A reply that a fault swallowed adds
  // nothing, so an empty result stands for silence.
  std::string joined;
  for (const qalt::DriveReply& reply : drive.Receive(bytes.toStdString())) joined += reply.bytes;
  return QByteArray::fromStdString(joined);
}

// The frames the drive keeps, as the --log file shows them.
QStringList LoggedFrames(const DriveSimulator& drive) {
  // FrameLogLine shows a carriage return as a backslash and an r, which is why the expected lines
  // in this file write it with a doubled backslash.
  QStringList lines;
  for (const qalt::ReceivedFrame& received : drive.ReceivedFrames()) {
    lines << QString::fromStdString(qalt::FrameLogLine(received));
  }
  return lines;
}

const QByteArray kReadPn904 = ":P904????\r";
const QByteArray kPn904Reply = ":P9040BB8\r";

}  // namespace

// Feeds bytes straight into a DriveSimulator, with no device or process between, and looks at its
// replies, stored values, counters and frame record. Each test builds its own drive, but all share
// clock_, which is never set back. Expected stamps and monitor values still start from zero, so
// the drive must count time from its construction.
class TestDriveSimulator : public QObject {
  Q_OBJECT

 private slots:
  void answersFrame_data();
  void answersFrame();
  void storesWrite_data();
  void storesWrite();
  void completesFrameSplitAcrossPieces_data();
  void completesFrameSplitAcrossPieces();
  void appliesFaults_data();
  void appliesFaults();
  void delaysRepliesByLatency();
  void delaysOnlyTheFirstRepliesByLatency();
  void countsRequests();
  void takesModelFromConstructor();
  void answersEveryMonitorItem_data();
  void answersEveryMonitorItem();
  void monitorItemsMoveWithClock();
  void loadsValueFile_data();
  void loadsValueFile();
  void rejectsBadValueFile_data();
  void rejectsBadValueFile();
  void refusesSlotlessSetValueText();
  void recordsEveryFrameTakenIn_data();
  void recordsEveryFrameTakenIn();
  void countsAndMarksOverlappingRequests();
  void keepsTheLatestFramesAndClears();

 private:
  // A file holding `content`, in a folder that lives as long as the test.
  std::string WrittenFile(const QByteArray& content) {
    // The running number gives each call its own file, so content written earlier stays as it was.
    const QString path = files_.filePath(QString("values%1.qalt").arg(++written_));
    QFile file(path);
    // qFatal ends the whole run, so that no test goes on with a missing or half-written file and
    // passes or fails for the wrong reason.
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size()) {
      qFatal("cannot write %s", qPrintable(path));
    }
    return path.toStdString();
  }

  // Time moves only when a test calls Advance, which makes stamps and monitor values exact. No
  // test here has to sleep.
  qalt::ManualClock clock_;
  QTemporaryDir files_;
  int written_ = 0;
};

void TestDriveSimulator::answersFrame_data() {
  QTest::addColumn<QByteArray>("request");
  QTest::addColumn<QByteArray>("reply");

  QTest::newRow("read Pn904") << kReadPn904 << kPn904Reply;
  QTest::newRow("read Pn000, number field 000")
      << QByteArray(":P000????\r") << QByteArray(":P0000071\r");
  // 988 is the highest number that has a slot; 989 already has none.
  QTest::newRow("read last slot Pn988") << QByteArray(":P988????\r") << QByteArray(":P9880001\r");
  QTest::newRow("read Pn100 set by fixture")
      << QByteArray(":P100????\r") << QByteArray(":P1000064\r");
  // "None" fills the four-character value field, so this reply is as long as one that carries a
  // word.
  QTest::newRow("Pn999 missing") << QByteArray(":P999????\r") << QByteArray(":P999None\r");
  QTest::newRow("Pn004 past sheet 0") << QByteArray(":P004????\r") << QByteArray(":P004None\r");
  QTest::newRow("Pn121 past sheet 1") << QByteArray(":P121????\r") << QByteArray(":P121None\r");
  QTest::newRow("Pn050 no such sheet slot")
      << QByteArray(":P050????\r") << QByteArray(":P050None\r");
  QTest::newRow("write echoed") << QByteArray(":P10007D0\r") << QByteArray(":P10007D0\r");
  QTest::newRow("write lower case echoed as sent")
      << QByteArray(":P10007d0\r") << QByteArray(":P10007d0\r");
  // A write to a number without a slot is not echoed: its answer is the same None that a read
  // gets.
  QTest::newRow("write to missing parameter")
      << QByteArray(":P9990001\r") << QByteArray(":P999None\r");
  // A refused write is answered with the value still stored, 0064 here, so the sender can tell by
  // comparing the reply with what it sent.
  QTest::newRow("write of non-hex refused with old value")
      << QByteArray(":P100XYZ1\r") << QByteArray(":P1000064\r");
  // None is a valid text in replies and value files, but over the line it cannot be written to
  // make a parameter missing.
  QTest::newRow("write of None refused") << QByteArray(":P100None\r") << QByteArray(":P1000064\r");
  // Monitor items run from 0 to 22, so 23 is the first without a value.
  QTest::newRow("monitor item 23 missing")
      << QByteArray(":U023????\r") << QByteArray(":U023None\r");
  // Garbage gets no reply at all.
  QTest::newRow("no colon") << QByteArray("P904????\r") << QByteArray();
  QTest::newRow("value field short") << QByteArray(":P904???\r") << QByteArray();
  QTest::newRow("value field long") << QByteArray(":P904?????\r") << QByteArray();
  QTest::newRow("unknown letter") << QByteArray(":X904????\r") << QByteArray();
  QTest::newRow("lower-case letter") << QByteArray(":p904????\r") << QByteArray();
  QTest::newRow("letter in number field") << QByteArray(":P9A4????\r") << QByteArray();
  QTest::newRow("no carriage return yet") << QByteArray(":P904????") << QByteArray();
  QTest::newRow("line feed is no frame end") << QByteArray(":P904????\n") << QByteArray();
  // Resynchronisation on ':' and '\r'.
  QTest::newRow("noise before the colon dropped") << QByteArray("x?\n" + kReadPn904) << kPn904Reply;
  QTest::newRow("stray carriage returns") << QByteArray("\r\r" + kReadPn904) << kPn904Reply;
  // The second ':' discards the begun ":P1", and the frame is read from there. Without this rule
  // the good request would be lost along with the broken one.
  QTest::newRow("colon restarts a frame") << QByteArray(":P1:P904????\r") << kPn904Reply;
  QTest::newRow("bad frame then good") << QByteArray(":P9\r" + kReadPn904) << kPn904Reply;
  // However long the junk grows, its '\r' ends it, and the next frame is answered as usual.
  QTest::newRow("overlong junk then good")
      << QByteArray(":" + QByteArray(100, 'A') + "\r" + kReadPn904) << kPn904Reply;
  // One call of Receive can complete several frames; their replies come in the order of the
  // requests.
  QTest::newRow("two frames in one piece")
      << QByteArray(kReadPn904 + ":P000????\r") << QByteArray(kPn904Reply + ":P0000071\r");
}

void TestDriveSimulator::answersFrame() {
  QFETCH(QByteArray, request);
  QFETCH(QByteArray, reply);

  DriveSimulator drive(clock_);
  // Sets a known value, so that the rows on Pn100 do not depend on its default.
  drive.SetValueText(100, "0064");
  QCOMPARE(RepliesTo(drive, request), reply);
}

void TestDriveSimulator::storesWrite_data() {
  QTest::addColumn<QByteArray>("request");
  QTest::addColumn<bool>("refused");
  QTest::addColumn<QString>("stored");
  QTest::addColumn<int>("accepted");

  QTest::newRow("accepted") << QByteArray(":P10007D0\r") << false << "07D0" << 1;
  // The stored text differs from the echo: the drive echoes abcd as sent but keeps ABCD, and a
  // later read returns the upper-case form.
  QTest::newRow("lower case kept as the word it means")
      << QByteArray(":P100abcd\r") << false << "ABCD" << 1;
  // The minus sign is not a hexadecimal digit, so the four characters are no value although their
  // number is right.
  QTest::newRow("non-hex keeps old value") << QByteArray(":P100-001\r") << false << "0064" << 0;
  QTest::newRow("refused parameter keeps old value")
      << QByteArray(":P10007D0\r") << true << "0064" << 0;
}

void TestDriveSimulator::storesWrite() {
  QFETCH(QByteArray, request);
  QFETCH(bool, refused);
  QFETCH(QString, stored);
  QFETCH(int, accepted);

  DriveSimulator drive(clock_);
  drive.SetValueText(100, "0064");
  if (refused) drive.Faults().refuseWrites = {100};
  // The reply is ignored here; what counts is the state that the write leaves behind.
  RepliesTo(drive, request);
  QCOMPARE(QString::fromStdString(drive.ValueText(100)), stored);
  QCOMPARE(drive.AcceptedWrites(), std::size_t(accepted));
  // Reads the value over the line as well, to show that ValueText and the protocol agree on what
  // is stored.
  QCOMPARE(RepliesTo(drive, ":P100????\r"), QByteArray(":P100" + stored.toLatin1() + "\r"));
}

void TestDriveSimulator::completesFrameSplitAcrossPieces_data() {
  QTest::addColumn<QList<QByteArray>>("pieces");

  QTest::newRow("two halves") << QList<QByteArray>{":P90", "4????\r"};
  QTest::newRow("carriage return alone") << QList<QByteArray>{":P904????", "\r"};
  // An empty piece must neither end nor reset the frame that has been begun.
  QTest::newRow("empty piece between") << QList<QByteArray>{":P904", "", "????\r"};
  QList<QByteArray> single;
  for (const char c : kReadPn904) single.append(QByteArray(1, c));
  QTest::newRow("one character at a time") << single;
}

void TestDriveSimulator::completesFrameSplitAcrossPieces() {
  QFETCH(QList<QByteArray>, pieces);

  DriveSimulator drive(clock_);
  // Runs over all pieces but the last. None of them completes the frame, so a reply here would
  // mean that the drive answered before the '\r'.
  for (qsizetype i = 0; i + 1 < pieces.size(); ++i) {
    QCOMPARE(RepliesTo(drive, pieces[i]), QByteArray());
  }
  QCOMPARE(RepliesTo(drive, pieces.last()), kPn904Reply);
}

void TestDriveSimulator::appliesFaults_data() {
  QTest::addColumn<FaultPlan>("faults");
  QTest::addColumn<QList<QByteArray>>("requests");
  QTest::addColumn<QList<QByteArray>>("replies");

  const QByteArray write = ":P1000064\r";
  const QByteArray none;
  const QList<QByteArray> sixReads(6, kReadPn904);
  // One plan serves all rows. A row copies it when it is added, and the plan is then reset with =
  // {}, without which the faults of one row would carry over into the next.
  FaultPlan plan;

  QTest::newRow("healthy") << plan << sixReads << QList<QByteArray>(6, kPn904Reply);

  plan = {};
  plan.silent = true;
  QTest::newRow("silent") << plan << sixReads << QList<QByteArray>(6, none);

  plan = {};
  // Requests 1 to 4 stay unanswered; 5 and 6 get the normal reply.
  plan.silentForFirst = 4;
  QTest::newRow("silent for the first 4")
      << plan << sixReads << QList<QByteArray>{none, none, none, none, kPn904Reply, kPn904Reply};

  plan = {};
  // The reverse of the row above: replies 1 and 2 come, and from the third on there is silence.
  plan.silentAfter = 2;
  QTest::newRow("silent after the first 2")
      << plan << sixReads << QList<QByteArray>{kPn904Reply, kPn904Reply, none, none, none, none};

  plan = {};
  plan.dropEveryNth = 2;
  QTest::newRow("drop every 2nd") << plan << sixReads
                                  << QList<QByteArray>{kPn904Reply, none,        kPn904Reply,
                                                       none,        kPn904Reply, none};
  plan = {};
  // The cut falls after the number, so the value and the closing '\r' are both missing. A receiver
  // that waits for '\r' sees an unfinished reply, at 3 and at 6.
  plan.truncateEveryNth = 3;
  QTest::newRow("truncate every 3rd")
      << plan << sixReads
      << QList<QByteArray>{kPn904Reply, kPn904Reply, ":P904", kPn904Reply, kPn904Reply, ":P904"};

  plan = {};
  // The frame stays intact from ':' to '\r' and keeps its length; only the value is replaced, by
  // characters that are not a hexadecimal word.
  plan.garbageEveryNth = 2;
  QTest::newRow("garbage every 2nd")
      << plan << sixReads << QList<QByteArray>{kPn904Reply,   ":P904#?Z!\r", kPn904Reply,
                                               ":P904#?Z!\r", kPn904Reply,   ":P904#?Z!\r"};

  plan = {};
  // With 1 each reply is due for garbage, yet the echo of the write comes back whole and only the
  // read is spoilt.
  plan.garbageEveryNth = 1;
  QTest::newRow("garbage spares write echoes")
      << plan << QList<QByteArray>{write, kReadPn904} << QList<QByteArray>{write, ":P904#?Z!\r"};

  plan = {};
  // The replies are numbered 1 for the write, 2 for None, 3 and 4 for the reads, so None and the
  // last read are lost. If None were not counted, the first read would be lost instead.
  plan.dropEveryNth = 2;
  QTest::newRow("count runs over write and None replies too")
      << plan << QList<QByteArray>{write, ":P999????\r", kReadPn904, kReadPn904}
      << QList<QByteArray>{write, none, kPn904Reply, none};

  plan = {};
  // Reply 6 is a multiple of both 2 and 3. It is lost altogether instead of being cut to ":P904".
  plan.dropEveryNth = 2;
  plan.truncateEveryNth = 3;
  QTest::newRow("drop wins over truncate on the 6th")
      << plan << sixReads << QList<QByteArray>{kPn904Reply, none, ":P904", none, kPn904Reply, none};

  plan = {};
  // The frames not understood take no number: the reads are replies 1 and 2, so the second is
  // lost. If they were counted, the reads would be 2 and 4 and both would be lost.
  plan.dropEveryNth = 2;
  QTest::newRow("garbage frames are not counted")
      << plan << QList<QByteArray>{":P9\r", kReadPn904, ":X\r", kReadPn904}
      << QList<QByteArray>{none, kPn904Reply, none, none};

  plan = {};
  // A fault can take away a parameter that otherwise has a slot. Reads and writes of it then get
  // None, while Pn000 still answers.
  plan.missing = {904};
  QTest::newRow("missing answers None to reads and writes")
      << plan << QList<QByteArray>{kReadPn904, ":P9040FA0\r", ":P000????\r"}
      << QList<QByteArray>{":P904None\r", ":P904None\r", ":P0000071\r"};

  plan = {};
  // 0190 is the value that the test function stores in Pn100 first. The write to Pn904, which is
  // not in the set, is echoed as usual.
  plan.refuseWrites = {100};
  QTest::newRow("refused write answers old value")
      << plan << QList<QByteArray>{":P10007D0\r", ":P9040FA0\r"}
      << QList<QByteArray>{":P1000190\r", ":P9040FA0\r"};
}

void TestDriveSimulator::appliesFaults() {
  QFETCH(FaultPlan, faults);
  QFETCH(QList<QByteArray>, requests);
  QFETCH(QList<QByteArray>, replies);

  DriveSimulator drive(clock_);
  drive.SetValueText(100, "0190");
  // Replaces the whole plan on a new drive, so the reply count that the "every nth" faults rely on
  // starts at zero for each row.
  drive.Faults() = faults;
  for (qsizetype i = 0; i < requests.size(); ++i) {
    QCOMPARE(RepliesTo(drive, requests[i]), replies[i]);
  }
}

void TestDriveSimulator::delaysRepliesByLatency() {
  DriveSimulator drive(clock_);
  QCOMPARE(drive.Receive(kReadPn904.toStdString()).at(0).delay, std::chrono::microseconds(0));
  drive.Faults().extraLatency = std::chrono::milliseconds(30);
  // The delay is returned as a number with the reply and nothing waits for it, so clock_ need not
  // move. 30 ms are 30000 microseconds.
  QCOMPARE(drive.Receive(kReadPn904.toStdString()).at(0).delay, std::chrono::microseconds(30000));
}

// The count runs over every reply due, as the other counts of the fault plan do: a reply lost on
// the line still counts as one of the first.
void TestDriveSimulator::delaysOnlyTheFirstRepliesByLatency() {
  DriveSimulator drive(clock_);
  drive.Faults().extraLatency = std::chrono::milliseconds(30);
  drive.Faults().latencyForFirst = 3;
  drive.Faults().dropEveryNth = 2;
  // All five requests go in as one piece. The second is a write, so that the count is seen to
  // cover echoes as well as reads.
  const QByteArray requests = kReadPn904 + ":P1000064\r" + kReadPn904 + kReadPn904 + kReadPn904;
  QList<qint64> delays;
  // A lost reply has no entry in the returned list, which is why five requests give three delays.
  for (const qalt::DriveReply& reply : drive.Receive(requests.toStdString())) {
    delays << reply.delay.count();
  }
  // Replies 1 and 3 are late, 2 and 4 are lost, 5 leaves at once.
  QCOMPARE(delays, (QList<qint64>{30000, 30000, 0}));
}

void TestDriveSimulator::countsRequests() {
  DriveSimulator drive(clock_);
  drive.Faults().refuseWrites = {101};
  drive.Faults().silent = true;  // requests are still taken in
  // Three reads: a normal one, one of a missing parameter and one of a monitor item all count
  // alike.
  RepliesTo(drive, kReadPn904 + ":P999????\r" + ":U000????\r");
  // Four writes, of which the first alone is accepted: Pn101 is set to refuse, zzzz is not
  // hexadecimal and Pn999 has no slot.
  RepliesTo(drive, ":P1000001\r:P1010001\r:P100zzzz\r:P9990001\r");
  // Neither frame is understood, so neither counter moves.
  RepliesTo(drive, ":P9\r:Q904????\r");
  QCOMPARE(drive.ReadRequests(), std::size_t(3));
  QCOMPARE(drive.WriteRequests(), std::size_t(4));
  QCOMPARE(drive.AcceptedWrites(), std::size_t(1));
  // Silence holds back only the reply: the accepted write was still stored, and the refused zzzz
  // did not replace it.
  QCOMPARE(drive.ValueText(100), std::string("0001"));
}

void TestDriveSimulator::takesModelFromConstructor() {
  DriveSimulator drive(clock_, "0160");
  // The constructor's second argument becomes the value of Pn000; without it the drive answers
  // 0071.
  QCOMPARE(RepliesTo(drive, ":P000????\r"), QByteArray(":P0000160\r"));
}

void TestDriveSimulator::answersEveryMonitorItem_data() {
  QTest::addColumn<int>("item");
  for (int item = 0; item <= 22; ++item) QTest::addRow("U%03d", item) << item;
}

void TestDriveSimulator::answersEveryMonitorItem() {
  QFETCH(int, item);

  DriveSimulator drive(clock_);
  // Lets time pass after the drive was built, so the items are read at a moment other than the
  // start.
  clock_.Advance(std::chrono::milliseconds(2345));
  const QByteArray field = QByteArray::number(item).rightJustified(3, '0');
  const QByteArray reply = RepliesTo(drive, ":U" + field + "????\r");
  // Asks for four upper-case hexadecimal digits between the item number and '\r'. A reply of None
  // does not match, so this also proves that each item exists.
  const QRegularExpression shape("^:U" + QString::fromLatin1(field) + "[0-9A-F]{4}\r$");
  QVERIFY2(shape.match(QString::fromLatin1(reply)).hasMatch(), reply.constData());
}

void TestDriveSimulator::monitorItemsMoveWithClock() {
  DriveSimulator drive(clock_);
  const QByteArray atStart = RepliesTo(drive, ":U000????\r");
  // The drive reads the clock when a request comes in, so moving it between two requests is enough
  // to change the answer.
  clock_.Advance(std::chrono::seconds(2));
  QCOMPARE(atStart, QByteArray(":U0000000\r"));                          // the motor starts at rest
  QCOMPARE(RepliesTo(drive, ":U000????\r"), QByteArray(":U00005DC\r"));  // cruising at 1500
}

void TestDriveSimulator::loadsValueFile_data() {
  QTest::addColumn<QByteArray>("content");
  QTest::addColumn<int>("number");
  QTest::addColumn<QString>("stored");

  QTest::newRow("CR LF records") << QByteArray("P1000064\r\nP9040FA0\r\n") << 904 << "0FA0";
  // A blank separates records as well as a line end does, and the last record needs neither after
  // it.
  QTest::newRow("blank-separated records") << QByteArray("P1000064 P0010005") << 1 << "0005";
  QTest::newRow("lower case stored as upper") << QByteArray("P100abcd\r\n") << 100 << "ABCD";
  // Unlike a write over the line, a value file may say None, and the parameter is then stored as
  // missing.
  QTest::newRow("None makes the parameter missing") << QByteArray("P905None\r\n") << 905 << "None";
  // This record has exactly 11 characters, the most that are accepted. The value is the four
  // characters after the number, 00C8, and the rest is ignored.
  QTest::newRow("longer record: value from its place")
      << QByteArray("P30400C8xyz") << 304 << "00C8";
  QTest::newRow("sheet 8 held too") << QByteArray("P8000123\r\n") << 800 << "0123";
}

void TestDriveSimulator::loadsValueFile() {
  QFETCH(QByteArray, content);
  QFETCH(int, number);
  QFETCH(QString, stored);

  DriveSimulator drive(clock_);
  drive.LoadValueFile(WrittenFile(content));
  QCOMPARE(QString::fromStdString(drive.ValueText(static_cast<std::uint16_t>(number))), stored);
}

void TestDriveSimulator::rejectsBadValueFile_data() {
  QTest::addColumn<QByteArray>("content");

  QTest::newRow("letter in the number") << QByteArray("P10X0064\r\n");
  // Fewer than three digits follow the P, so no parameter number can be read.
  QTest::newRow("too short for a number") << QByteArray("P9\r\n");
  QTest::newRow("parameter without slot") << QByteArray("P0500064\r\n");
  QTest::newRow("value not hex") << QByteArray("P100XYZ1\r\n");
  QTest::newRow("value missing") << QByteArray("P100\r\n");
  // Two digits are not padded to a word: 06 is refused and not read as 0006.
  QTest::newRow("value short") << QByteArray("P10006\r\n");
  // With 12 characters this is one more than the longest record accepted.
  QTest::newRow("record over 11 characters") << QByteArray("P1000064xyzw\r\n");
}

void TestDriveSimulator::rejectsBadValueFile() {
  QFETCH(QByteArray, content);

  DriveSimulator drive(clock_);
  // The good record in front must not be stored either.
  QVERIFY_THROWS_EXCEPTION(ParameterFileError,
                           drive.LoadValueFile(WrittenFile("P9040FA0\r\n" + content)));
  // Still the default 0BB8 and not the 0FA0 of the good record: a file is taken as a whole or not
  // at all.
  QCOMPARE(drive.ValueText(904), std::string("0BB8"));
  // As Open does, the program's reader refuses an empty file.
  QVERIFY_THROWS_EXCEPTION(ParameterFileError, drive.LoadValueFile(WrittenFile({})));
}

void TestDriveSimulator::refusesSlotlessSetValueText() {
  DriveSimulator drive(clock_);
  // Code that sets a number without a slot gets an exception, whereas a write to it over the line
  // is just answered with None.
  QVERIFY_THROWS_EXCEPTION(std::out_of_range, drive.SetValueText(999, "0001"));
  QCOMPARE(drive.ValueText(999), std::string("None"));
}

void TestDriveSimulator::recordsEveryFrameTakenIn_data() {
  QTest::addColumn<FaultPlan>("faults");
  QTest::addColumn<QList<QByteArray>>("pieces");  // 1.5 ms apart, the first at 1.5 ms
  QTest::addColumn<QStringList>("frames");

  const FaultPlan healthy;
  QTest::newRow("read and write, each stamped")
      << healthy << QList<QByteArray>{kReadPn904, ":P10007D0\r"}
      << QStringList{"1.500 :P904????\\r -> :P9040BB8\\r", "3.000 :P10007D0\\r -> :P10007D0\\r"};
  // Three pieces, 1.5 ms apart, make the stamp 4.500: the time of the last piece counts, not that
  // of the ':' which began the frame.
  QTest::newRow("split frame stamped when its CR comes")
      << healthy << QList<QByteArray>{":P90", "4??", "??\r"}
      << QStringList{"4.500 :P904????\\r -> :P9040BB8\\r"};
  QTest::newRow("two frames in one piece share the stamp")
      << healthy << QList<QByteArray>{kReadPn904 + ":P000????\r"}
      << QStringList{"1.500 :P904????\\r -> :P9040BB8\\r", "1.500 :P000????\\r -> :P0000071\\r"};
  QTest::newRow("frame not understood kept, noise outside frames not")
      << healthy << QList<QByteArray>{"x\r\n", ":X904????\r", kReadPn904}
      << QStringList{"3.000 :X904????\\r -> no reply", "4.500 :P904????\\r -> :P9040BB8\\r"};
  // The record shows what was really sent. The silenced first reply still takes number 1, so the
  // second is the one cut, and its line ends without the '\r'.
  FaultPlan faults;
  faults.silentForFirst = 1;
  faults.truncateEveryNth = 2;
  QTest::newRow("reply as faults left it")
      << faults << QList<QByteArray>{kReadPn904, kReadPn904}
      << QStringList{"1.500 :P904????\\r -> no reply", "3.000 :P904????\\r -> :P904"};
}

void TestDriveSimulator::recordsEveryFrameTakenIn() {
  QFETCH(FaultPlan, faults);
  QFETCH(QList<QByteArray>, pieces);
  QFETCH(QStringList, frames);

  DriveSimulator drive(clock_);
  drive.Faults() = faults;
  QStringList observed;
  // The callback holds a reference to observed, so the list must stay alive for as long as the
  // drive takes in frames.
  drive.OnFrameReceived([&observed](const qalt::ReceivedFrame& received) {
    observed << QString::fromStdString(qalt::FrameLogLine(received));
  });
  for (const QByteArray& piece : pieces) {
    // The clock moves before the piece is handed over, which puts the first stamp at 1.500 and not
    // at zero.
    clock_.Advance(std::chrono::microseconds(1500));
    RepliesTo(drive, piece);
  }
  QCOMPARE(LoggedFrames(drive), frames);
  // The callback must report the same frames, in the same order, as the drive keeps for later.
  QCOMPARE(observed, frames);
  QCOMPARE(drive.OverlappingRequests(), std::size_t{0});
}

// The carrier of the bytes tells which request overlapped; the mark stays with that frame.
void TestDriveSimulator::countsAndMarksOverlappingRequests() {
  DriveSimulator drive(clock_);
  drive.Receive(kReadPn904.toStdString());
  // Both pieces of this request carry the overlap flag, yet it is one frame and must count once.
  drive.Receive(":P0", true);
  drive.Receive("00????\r", true);
  // Passing false shows that the mark of the frame before does not carry over to the next one.
  drive.Receive(kReadPn904.toStdString(), false);
  QCOMPARE(drive.OverlappingRequests(), std::size_t{1});
  QCOMPARE(LoggedFrames(drive), (QStringList{"0.000 :P904????\\r -> :P9040BB8\\r",
                                             "0.000 :P000????\\r -> :P0000071\\r OVERLAP",
                                             "0.000 :P904????\\r -> :P9040BB8\\r"}));
}

void TestDriveSimulator::keepsTheLatestFramesAndClears() {
  DriveSimulator drive(clock_);
  drive.Receive(":P000????\r");
  // Together with the Pn000 request this makes one frame more than the drive keeps, so exactly the
  // oldest must go.
  for (std::size_t i = 0; i < DriveSimulator::kKeptFrames; ++i) {
    drive.Receive(kReadPn904.toStdString());
  }
  QCOMPARE(drive.ReceivedFrames().size(), DriveSimulator::kKeptFrames);
  // The front is the oldest frame kept. It is now a read of Pn904, so the Pn000 request was the
  // one dropped.
  QCOMPARE(drive.ReceivedFrames().front().frame, kReadPn904.toStdString());

  drive.ClearReceivedFrames();
  drive.Receive(":P000????\r");
  // Recording goes on after the clearing, and the list holds nothing from before it.
  QCOMPARE(LoggedFrames(drive), QStringList{"0.000 :P000????\\r -> :P0000071\\r"});
}

// No application object is created, as the drive is called directly and needs no event loop.
QTEST_APPLESS_MAIN(TestDriveSimulator)
#include "tst_drive_simulator.moc"
