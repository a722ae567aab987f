// SPDX-License-Identifier: GPL-3.0-or-later
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>

#include "support/qaltctl_process.h"
#include "support/sim_log.h"
#include "support/sim_process.h"

namespace qalt {

// qaltctl as a user runs it: its output, its complaints and its exit code.
class TestQaltctl : public QObject {
  Q_OBJECT

 private slots:
  void againstTheDemoDrive_data();
  void againstTheDemoDrive();
  void overARealSerialPort_data();
  void overARealSerialPort();
  void monitorPrintsALinePerTick();
  void showsAParameterFile_data();
  void showsAParameterFile();
  void showRefusesWhatItCannotRead_data();
  void showRefusesWhatItCannotRead();
  void listsPortsForPeopleAndScripts();
  void connectingReadsTheIdentityOnly_data();
  void connectingReadsTheIdentityOnly();

 private:
  using Result = test::QaltctlResult;
  static Result Run(const QStringList& arguments) { return test::RunQaltctl(arguments); }
  static void AddColumns();
  static void Check(const Result& result);
};

// Shared by both tables whose results go through Check; the column names must match its QFETCH
// calls.
void TestQaltctl::AddColumns() {
  QTest::addColumn<QStringList>("simOptions");
  QTest::addColumn<QStringList>("arguments");
  QTest::addColumn<int>("exitCode");
  QTest::addColumn<QString>("out");
  QTest::addColumn<QString>("errContains");
}

// QFETCH reads the row being run, so it works in this helper as well. A failed comparison returns
// from the helper only, so callers do nothing after it.
void TestQaltctl::Check(const Result& result) {
  QFETCH(int, exitCode);
  QFETCH(QString, out);
  QFETCH(QString, errContains);
  QCOMPARE(result.exitCode, exitCode);
  QCOMPARE(result.out, out);
  QVERIFY2(result.err.contains(errContains), qPrintable(result.err));
  // A failure is expected to give exactly one line on stderr, whatever its cause.
  if (exitCode != 0) QCOMPARE(result.err.count('\n'), 1);
}

// The exit codes seen here: 0 for success, 1 for a value that is refused, 2 for a command line
// that cannot be used, 3 when the drive cannot be reached.
void TestQaltctl::againstTheDemoDrive_data() {
  AddColumns();
  // The demo drive takes no simulator options; the empty list only fills the column shared with
  // the serial port table.
  const QStringList none;
  QTest::newRow("probe") << none << QStringList{"--port", "demo", "probe"} << 0 << "connected\n"
                         << "";
  QTest::newRow("read one") << none << QStringList{"--port", "demo", "read", "Pn904"} << 0
                            << "Pn904 0BB8\n"
                            << "";
  // Parameter names are accepted in lower case but printed as Pn000, in the order asked for.
  QTest::newRow("read several, --port=")
      << none << QStringList{"--port=demo", "read", "Pn904", "pn000"} << 0
      << "Pn904 0BB8\nPn000 0071\n"
      << "";
  QTest::newRow("write") << none << QStringList{"--port", "demo", "write", "Pn100", "07D0"} << 0
                         << "Pn100 07D0\n"
                         << "";
  // The empty output is not the expected text: the test handles this row by itself and does not
  // pass it to Check.
  QTest::newRow("help") << none << QStringList{"--help"} << 0 << QString() << "";
  QTest::newRow("no port") << none << QStringList{"read", "Pn904"} << 2 << ""
                           << "--port";
  QTest::newRow("no command") << none << QStringList{"--port", "demo"} << 2 << ""
                              << "command";
  QTest::newRow("unknown command") << none << QStringList{"--port", "demo", "frob"} << 2 << ""
                                   << "frob";
  QTest::newRow("not a parameter")
      << none << QStringList{"--port", "demo", "read", "Pn999"} << 2 << ""
      << "Pn999";
  QTest::newRow("value not four digits")
      << none << QStringList{"--port", "demo", "write", "Pn100", "7D0"} << 2 << ""
      << "7D0";
  // set gives the grid's verdicts: the same rule code checks the same entry.
  QTest::newRow("set accepted") << none << QStringList{"--port", "demo", "set", "Pn001", "29"} << 0
                                << "Pn001 001D\n"
                                << "";
  // The largest value of Pn001 is 30. A whole number outside the limits ends with code 1, while
  // text that is no integer, as in the next row, ends with 2.
  QTest::newRow("set above Max") << none << QStringList{"--port", "demo", "set", "Pn001", "31"} << 1
                                 << ""
                                 << "Out of range";
  QTest::newRow("set not an integer")
      << none << QStringList{"--port", "demo", "set", "Pn001", "12.5"} << 2 << ""
      << "'12.5' is not a valid integer value";
  QTest::newRow("set below a run-time Min")
      << none << QStringList{"--port", "demo", "set", "Pn407", "-3001"} << 1 << ""
      << "不在允許範圍內";
  // -3000 is F448 in 16 bits, since 65536 - 3000 = 62536. It equals both the lower limit and the
  // stored value, so it is accepted and reported as unchanged.
  QTest::newRow("set the stored value")
      << none << QStringList{"--port", "demo", "set", "Pn407", "-3000"} << 0
      << "Pn407 F448 (unchanged)\n"
      << "";
  // The digit form is the one the value cell shows: 1-7-1 fills the last three characters of 0171.
  QTest::newRow("set digits") << none << QStringList{"--port", "demo", "set", "Pn000", "1-7-1"} << 0
                              << "Pn000 0171\n"
                              << "";
  QTest::newRow("set a read-only parameter")
      << none << QStringList{"--port", "demo", "set", "Pn901", "1"} << 2 << ""
      << "Pn901";
  QTest::newRow("no such port") << none << QStringList{"--port", "/dev/qalt-no-such-port", "probe"}
                                << 3 << ""
                                << "qalt-no-such-port";
}

void TestQaltctl::againstTheDemoDrive() {
  QFETCH(QStringList, arguments);
  const Result result = Run(arguments);
  // Only fragments of the help are compared, so rewording the rest does not break this test.
  if (arguments == QStringList{"--help"}) {
    QCOMPARE(result.exitCode, 0);
    // The generated option lists sit inside the hand-written command and exit-code lists.
    for (const char* text :
         {"probe", "read", "write", "demo", "--port PORT", "--help, -h",
          "monitor [--page motor|pulse|advance] [--count N] [--interval MS]", "Exit codes"}) {
      QVERIFY2(result.out.contains(text), text);
    }
    // Leaves before Check, which would compare the help with the empty output of its row.
    return;
  }
  Check(result);
}

// The argument lists carry no --port, because the device path is known only once the simulator
// runs; the test puts it in front.
void TestQaltctl::overARealSerialPort_data() {
  AddColumns();
  QTest::newRow("read") << QStringList{} << QStringList{"read", "Pn904"} << 0 << "Pn904 0BB8\n"
                        << "";
  // A parameter the drive lacks is an answer, not a failure: the word None is printed and the exit
  // code stays 0.
  QTest::newRow("missing parameter reads None")
      << QStringList{"--missing", "Pn904"} << QStringList{"read", "Pn904"} << 0 << "Pn904 None\n"
      << "";
  QTest::newRow("refused write") << QStringList{"--refuse", "Pn100"}
                                 << QStringList{"write", "Pn100", "07D0"} << 1 << ""
                                 << "refused";
  // 2000 passes the local check and fails only at the drive, so the message is about the refusal,
  // not the range.
  QTest::newRow("set refused by the drive")
      << QStringList{"--refuse", "Pn100"} << QStringList{"set", "Pn100", "2000"} << 1 << ""
      << "refused";
  // A drive half a second away, as over a slow network: beyond the default bound, within a
  // raised one, probes included.
  QTest::newRow("far drive, default reply timeout")
      << QStringList{"--latency", "500"} << QStringList{"probe"} << 3 << ""
      << "Connection time out";
  // The 500 ms delay fits into 700 ms. Since the command first has to connect, this covers the
  // connection attempt as well as the read.
  QTest::newRow("far drive, raised reply timeout")
      << QStringList{"--latency", "500"} << QStringList{"--reply-timeout", "700", "read", "Pn904"}
      << 0 << "Pn904 0BB8\n"
      << "";
  QTest::newRow("reply timeout below the default")
      << QStringList{} << QStringList{"--reply-timeout", "100", "probe"} << 2 << ""
      << "--reply-timeout takes a whole number of milliseconds from 150 to 5000";
  // The option wants plain digits, so 1e3 is refused although it could be read as 1000.
  QTest::newRow("reply timeout not a number")
      << QStringList{} << QStringList{"--reply-timeout", "1e3", "probe"} << 2 << ""
      << "not \"1e3\"";
  // A drive that never answers fails while connecting; one that stops later, as in the last row,
  // gives a different message with the same exit code 3.
  QTest::newRow("silent drive") << QStringList{"--silent"} << QStringList{"probe"} << 3 << ""
                                << "Connection time out";
  QTest::newRow("show a sheet read from the drive")
      << QStringList{} << QStringList{"show", "--sheet", "0", "--format", "tsv", "--lang", "en"}
      << 0
      << "No.\tDescription\tControl Mode\tValue\tUnit\tMin\tMax\n"
         "Pn000\tServo function selection\tS,P,T(Restart)\t0-7-1\t---\t0-0-0\t1-7-1\n"
         "Pn001\tDisplay selection setting\tS,P,T(Restart)\t0\t---\t0\t30\n"
         "Pn002\tDuty of regeneration\tM(Immediately)\t10\t%\t0\t100\n"
         "Pn003\tVoltage of regeneration\tM(Immediately)\t380\tV\t0\t1000\n"
      << "";
  // The expected output is empty: a sheet that could not be read to the end is not printed in
  // part.
  QTest::newRow("drive falls silent during show")
      << QStringList{"--silent-after", "3"} << QStringList{"show", "--sheet", "1"} << 3 << ""
      << "Drive not responding";
}

void TestQaltctl::overARealSerialPort() {
#ifndef Q_OS_UNIX
  // Pseudo-terminals exist only on Unix systems; elsewhere the test is reported as skipped, not as
  // passed.
  QSKIP("the simulated drive is served on a pseudo-terminal");
#endif
  QFETCH(QStringList, simOptions);
  QFETCH(QStringList, arguments);
  // The simulator must outlive the Run call below, so it is a local of the test and ends with it,
  // giving each row a fresh drive.
  test::SimProcess sim(simOptions);
  // Without a device path there is nothing to connect to, and the row stops here instead of
  // failing on a misleading message.
  QVERIFY(!sim.DevicePath().isEmpty());
  Check(Run(QStringList{"--port", sim.DevicePath()} + arguments));
}

namespace {

// The fixture folder comes from the environment, so QALT_FIXTURES must be set when the test is
// started by hand.
QString Fixture(const QString& name) {
  return qEnvironmentVariable("QALT_FIXTURES") + "/" + name;
}

// A file with the given records, in a directory that lives as long as the test.
QString WriteRecords(QTemporaryDir& dir, const QByteArray& records) {
  // The name is fixed, so a second call with the same directory replaces the first file. The QFile
  // closes on return, which puts the data on disk before qaltctl opens it.
  const QString path = dir.filePath("records.qalt");
  QFile file(path);
  if (file.open(QIODevice::WriteOnly)) file.write(records);
  return path;
}

}  // namespace

void TestQaltctl::monitorPrintsALinePerTick() {
  const Result csv =
      Run({"--port", "demo", "monitor", "--count", "3", "--interval", "20", "--csv"});
  QCOMPARE(csv.exitCode, 0);
  const QStringList lines = csv.out.split('\n', Qt::SkipEmptyParts);
  // Three ticks and the header line make four.
  QCOMPARE(lines.size(), 4);
  QCOMPARE(lines.front(),
           QString("time_ms,Speed [RPM],Current [A],Speed command [V],Torque command [V]"));
  // Starts below zero so that a first tick at 0 ms passes; after that each time must be strictly
  // later than the one before.
  qint64 previous = -1;
  for (const QString& line : lines.mid(1)) {
    const QStringList fields = line.split(',');
    QCOMPARE(fields.size(), 5);
    QVERIFY(fields.front().toLongLong() > previous);
    previous = fields.front().toLongLong();
  }

  const Result text = Run({"--port", "demo", "monitor", "--page", "advance", "--count", "2"});
  QCOMPARE(text.exitCode, 0);
  // The plain text form prints no header, so two ticks give exactly two lines.
  QCOMPARE(text.out.count('\n'), 2);
  for (const char* item : {"Load", "Encoder pulse", "BUSV", "Electrical angle of rotor"}) {
    QVERIFY(text.out.contains(item));
  }

  const Result badPage = Run({"--port", "demo", "monitor", "--page", "torque"});
  QCOMPARE(badPage.exitCode, 2);
}

void TestQaltctl::showsAParameterFile_data() {
  QTest::addColumn<QStringList>("options");
  QTest::addColumn<QStringList>("lines");  // the first lines of the output
  QTest::addColumn<int>("headerRows");     // sheets printed

  QTest::newRow("sheet 0 as tsv, English")
      << QStringList{"--sheet", "0", "--format", "tsv", "--lang", "en"}
      << QStringList{"No.\tDescription\tControl Mode\tValue\tUnit\tMin\tMax",
                     "Pn000\tServo function selection\tS,P,T(Restart)\t0-7-1\t---\t0-0-0\t1-7-1",
                     "Pn001\tDisplay selection setting\tS,P,T(Restart)\t0\t---\t0\t30",
                     "Pn002\tDuty of regeneration\tM(Immediately)\t10\t%\t0\t100",
                     "Pn003\tVoltage of regeneration\tM(Immediately)\t380\tV\t0\t1000"}
      << 1;
  // The limits of Pn304 are not fixed: -3000 and 3000 follow from the maximum speed stored in the
  // same file.
  QTest::newRow("speed limits from the file's Pn904")
      << QStringList{"--sheet", "3", "--format", "tsv", "--lang", "zh"}
      << QStringList{"編號\t說明\t控制模式\t數值\t單位\t最小值\t最大值",
                     "Pn300\t速度命令選擇\tS(Restart)\t0-0-0\t---\t0-0-0\t1-1-0",
                     "Pn301\t類比命令輸入不作用區\tS(Immediately)\t0\t0.01V\t0\t100",
                     "Pn302\t類比命令輸入濾波時間常數\tS(Immediately)\t0\t0.1ms\t0\t1000",
                     "Pn304\t內部速度 1\tS(Immediately)\t100\tRPM\t-3000\t3000"}
      << 1;
  // Without --sheet each sheet is printed under its own title, and the columns are padded with
  // blanks instead of tabs. Seven headers mean seven sheets for this model.
  QTest::newRow("every sheet of model 0071, aligned")
      << QStringList{"--lang", "en"}
      << QStringList{"Pn0xx",
                     "No.    Description                Control Mode    Value  Unit  Min    Max",
                     "Pn000  Servo function selection   S,P,T(Restart)  0-7-1  ---   0-0-0  1-7-1"}
      << 7;
}

void TestQaltctl::showsAParameterFile() {
  QFETCH(QStringList, options);
  QFETCH(QStringList, lines);
  QFETCH(int, headerRows);
  const Result result = Run(QStringList{"show", Fixture("drive_0071.qalt")} + options);
  QCOMPARE(result.exitCode, 0);
  // Nothing may appear on stderr either, so a warning about the fixture would fail the test.
  QCOMPARE(result.err, QString());
  const QStringList output = result.out.split('\n');
  // Only the first lines are compared; the rest of the output is covered by the header count
  // alone.
  QCOMPARE(output.mid(0, lines.size()), lines);
  // A header line starts with "No." or "編號" depending on the language, so one count serves both.
  const auto headers = std::count_if(output.begin(), output.end(), [](const QString& line) {
    return line.startsWith("No.") || line.startsWith("編號");
  });
  QCOMPARE(int(headers), headerRows);
}

void TestQaltctl::showRefusesWhatItCannotRead_data() {
  QTest::addColumn<QByteArray>("records");
  QTest::addColumn<QStringList>("options");
  QTest::addColumn<QString>("errContains");
  QTest::newRow("no file, no port") << QByteArray() << QStringList{} << "--port";
  QTest::newRow("sheet digit not a number")
      << QByteArray("P0000071\r\nPX000000\r\n") << QStringList{"--sheet", "0"}
      << "line 2, \"PX000000\", has a sheet digit";
  QTest::newRow("no Pn000 to tell the model")
      << QByteArray("P9040BB8\r\n") << QStringList{} << "--sheet";
  QTest::newRow("unknown model") << QByteArray("P0000280\r\n") << QStringList{}
                                 << "Unknown drive model: Pn000 = 0280";
  QTest::newRow("Pn000 None") << QByteArray("P000None\r\n") << QStringList{}
                              << "the file's Pn000 is None, which names no drive model; pick a "
                                 "sheet with --sheet";
  QTest::newRow("value that is no number")
      << QByteArray("P00000G1\r\nP0010000\r\nP0020000\r\nP00300Z0\r\n")
      << QStringList{"--sheet", "0"} << "line 1, \"P00000G1\", has the value text \"00G1\"";
  QTest::newRow("bad sheet option")
      << QByteArray("P0000071\r\n") << QStringList{"--sheet", "12"} << "--sheet";
}

void TestQaltctl::showRefusesWhatItCannotRead() {
  QFETCH(QByteArray, records);
  QFETCH(QStringList, options);
  QFETCH(QString, errContains);
  QTemporaryDir dir;
  QStringList arguments{"show"};
  // The directory is declared outside this condition so that the file still exists while qaltctl
  // runs.
  if (!records.isEmpty()) arguments << WriteRecords(dir, records);
  const Result result = Run(arguments + options);
  QCOMPARE(result.exitCode, 2);
  QVERIFY2(result.err.contains(errContains), qPrintable(result.err));
}

// Scripts read the JSON; people read one label a line: both name the same ports.
void TestQaltctl::listsPortsForPeopleAndScripts() {
  const Result json = Run({"ports", "--json"});
  QCOMPARE(json.exitCode, 0);
  QJsonParseError error{};
  const QJsonDocument document = QJsonDocument::fromJson(json.out.toUtf8(), &error);
  QVERIFY2(error.error == QJsonParseError::NoError, qPrintable(error.errorString()));
  QVERIFY(document.isArray());
  const Result text = Run({"ports"});
  QCOMPARE(text.exitCode, 0);
  const QStringList lines = text.out.split('\n', Qt::SkipEmptyParts);
  // The ports depend on the machine, so the two outputs are compared with each other. With no port
  // both are empty and the loop does not run.
  QCOMPARE(lines.size(), document.array().size());
  for (int i = 0; i < lines.size(); ++i) {
    const QJsonObject port = document.array().at(i).toObject();
    for (const char* key : {"name", "description", "manufacturer"}) {
      // The key must be present with a string, though it may be empty; a missing key or a null
      // fails.
      QVERIFY2(port.value(key).isString(), key);
    }
    // Both listings must keep the same order, since line i is compared with entry i.
    QVERIFY(lines[i].startsWith(port.value("name").toString()));
  }
  // CSV is not offered for this command, and asking for it counts as wrong usage.
  QCOMPARE(Run({"ports", "--csv"}).exitCode, 2);
}

void TestQaltctl::connectingReadsTheIdentityOnly_data() {
  QTest::addColumn<QStringList>("arguments");
  QTest::addColumn<QStringList>("readsAfterTheIdentity");
  QTest::addColumn<QString>("outContains");
  const QString pn904 = R"(:P904????\r)";
  QTest::newRow("probe") << QStringList{"probe"} << QStringList{} << "connected";
  QTest::newRow("read of Pn000") << QStringList{"read", "Pn000", "Pn904"} << QStringList{pn904}
                                 << "Pn000 0071\nPn904 0BB8\n";
  // A run that sums up its ports tells each drive's model.
  QTest::newRow("read with a summary")
      << QStringList{"--json", "read", "Pn904"} << QStringList{pn904} << R"("model": "0071")";
}

// The identity's read of Pn000 and Pn901 follows the answered probe at once, and a command that
// wants Pn000 takes it from there instead of asking the drive again.
void TestQaltctl::connectingReadsTheIdentityOnly() {
  QFETCH(QStringList, arguments);
  QFETCH(QStringList, readsAfterTheIdentity);
  QFETCH(QString, outContains);
  QTemporaryDir dir;
  const QString log = dir.filePath("drive.log");
  test::SimProcess sim({"--log", log});
  QVERIFY(!sim.DevicePath().isEmpty());

  const Result result = Run(QStringList{"--port", sim.DevicePath()} + arguments);

  QCOMPARE(result.exitCode, 0);
  QVERIFY2(result.out.contains(outContains), qPrintable(result.out));
  sim.Stop();
  const QStringList frames = test::ReceivedFrames(log);
  const QStringList expected =
      QStringList{R"(:P901????\r)", R"(:P000????\r)", R"(:P901????\r)"} + readsAfterTheIdentity;
  QCOMPARE(frames, expected);
}

}  // namespace qalt

QTEST_GUILESS_MAIN(qalt::TestQaltctl)
#include "tst_qaltctl.moc"
