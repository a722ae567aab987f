// SPDX-License-Identifier: GPL-3.0-or-later
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "support/files.h"
#include "support/qaltctl_process.h"
#include "support/sim_log.h"
#include "support/sim_process.h"

namespace qalt {
namespace {

using Result = test::QaltctlResult;

Result Run(const QStringList& arguments) {
  return test::RunQaltctl(arguments);
}

using test::ReadBytes;
using test::WriteBytes;

QByteArray Fixture() {
  return test::Fixture("drive_0071.qalt");
}

// The simulated drive's own values with two of them changed.
QByteArray Changed() {
  // A record is P, the sheet digit, two more digits of the number and four hex digits of value:
  // P1000190 is Pn100 with 0190, or 400. Here Pn100 becomes 0064 (100) and Pn988 becomes 0002.
  // replace() does nothing when the text is not found, so the fixture must hold both records.
  return Fixture().replace("P1000190", "P1000064").replace("P9880001", "P9880002");
}

// The writes among the frames a simulated drive took in: ":P90407D0\\r".
QStringList Writes(const QStringList& frames) {
  QStringList writes;
  for (const QString& frame : frames) {
    if (frame.startsWith(":P") && !frame.contains('?')) writes << frame;
  }
  return writes;
}

QStringList WithPaths(QStringList list, const QTemporaryDir& dir) {
  for (QString& item : list) item.replace("{dir}", dir.path());
  return list;
}

// A simulated drive on a pseudo-terminal with these options, and the option that names its port;
// no drive and no option when there are no options. False when the drive did not start.
bool StartDriveFor(const QStringList& simOptions, std::unique_ptr<test::SimProcess>& sim,
                   QStringList& portOption) {
  if (simOptions.isEmpty()) return true;
  sim = std::make_unique<test::SimProcess>(simOptions);
  if (sim->DevicePath().isEmpty()) return false;
  // The port belongs to the simulator in sim, so the caller must keep sim alive for as long as it
  // uses portOption.
  portOption << "--port" << sim->DevicePath();
  return true;
}

}  // namespace

// qaltctl save, load and diff as a user runs them, against the simulated drive on a
// pseudo-terminal: output, complaints, exit code and the files left behind.
class TestQaltctlFiles : public QObject {
  Q_OBJECT

 private slots:
  void runsFileCommands_data();
  void runsFileCommands();
  void loadedDriveShowsNoDifference();
  void loadOutsideTheLimitsOfPn904WritesOnlyWhenAccepted_data();
  void loadOutsideTheLimitsOfPn904WritesOnlyWhenAccepted();
  void fileSetGivesTheFileOfTheDriveSetAlike_data();
  void fileSetGivesTheFileOfTheDriveSetAlike();
  void fileSetOfPn904ListsTheValuesOutsideItsLimits_data();
  void fileSetOfPn904ListsTheValuesOutsideItsLimits();
  void fileSetRefusalLeavesTheFile_data();
  void fileSetRefusalLeavesTheFile();
  void exitCodeByKindOfFailure_data();
  void exitCodeByKindOfFailure();
};

void TestQaltctlFiles::runsFileCommands_data() {
  QTest::addColumn<QStringList>("simOptions");  // empty: no drive
  QTest::addColumn<QByteArray>("given");        // the content of {dir}/in.qalt
  QTest::addColumn<QStringList>("arguments");
  QTest::addColumn<int>("exitCode");
  QTest::addColumn<QString>("out");
  QTest::addColumn<QString>("errContains");
  QTest::addColumn<QString>("saved");  // a file that must then hold the drive's values
  const QStringList drive{"--no-pace"};
  const QStringList none;
  const QByteArray fixture = Fixture();

  QTest::newRow("save appends .qalt") << drive << QByteArray() << QStringList{"save", "{dir}/drive"}
                                      << 0 << "Saved 311 parameters to {dir}/drive.qalt\n"
                                      << ""
                                      << "drive.qalt";
  QTest::newRow("save replaces a file")
      << drive << Changed() << QStringList{"save", "{dir}/in.qalt"} << 0
      << "Saved 311 parameters to {dir}/in.qalt\n"
      << ""
      << "in.qalt";
  // A garbled reply is read again: the file is the drive's all the same.
  QTest::newRow("save over a line that garbles one reply in 50")
      << QStringList{"--no-pace", "--garbage-every", "50"} << QByteArray()
      << QStringList{"save", "{dir}/drive.qalt"} << 0
      << "Saved 311 parameters to {dir}/drive.qalt\n"
      << ""
      << "drive.qalt";
  QTest::newRow("save over a line that garbles every other reply")
      << QStringList{"--no-pace", "--garbage-every", "2"} << QByteArray()
      << QStringList{"save", "{dir}/drive.qalt"} << 0
      << "Saved 311 parameters to {dir}/drive.qalt\n"
      << ""
      << "drive.qalt";
  QTest::newRow("drive falls silent during save")
      << QStringList{"--no-pace", "--silent-after", "100"} << Changed()
      << QStringList{"save", "{dir}/in.qalt"} << 3 << ""
      << "Drive not responding"
      << "";
  QTest::newRow("save without a file") << drive << QByteArray() << QStringList{"save"} << 2 << ""
                                       << "save needs a file name"
                                       << "";

  QTest::newRow("load") << drive << Changed() << QStringList{"load", "{dir}/in.qalt"} << 0
                        << "Wrote 309 parameters from {dir}/in.qalt. Please restart the driver.\n"
                        << ""
                        << "";
  QTest::newRow("load a partial file")
      << drive << QByteArray("P1000064\r\nP305None\r\nP9000000\r\n")
      << QStringList{"load", "{dir}/in.qalt"} << 0
      << "Wrote 1 parameter from {dir}/in.qalt; 1 \"None\" not sent; 307 without a value not "
         "written. Please restart the driver.\n"
      << ""
      << "";
  QTest::newRow("load a file with a bad sheet digit")
      << drive << "PX000000\r\n" + fixture << QStringList{"load", "{dir}/in.qalt"} << 2 << ""
      << "line 1, \"PX000000\", has a sheet digit"
      << "";
  QTest::newRow("load a file with a bad record")
      << drive << QByteArray("P1000064 P10100G1") << QStringList{"load", "{dir}/in.qalt"} << 2 << ""
      << "line 1, \"P10100G1\", has the value text \"00G1\""
      << "";
  QTest::newRow("load refused part-way")
      << QStringList{"--no-pace", "--refuse", "Pn305"}
      << QByteArray("P1000064\r\nP3050064\r\nP9880002\r\n") << QStringList{"load", "{dir}/in.qalt"}
      << 1 << ""
      << "did not confirm the write of Pn305 (value 0064). The upload stopped there"
      << "";

  QTest::newRow("diff, equal") << drive << fixture << QStringList{"diff", "{dir}/in.qalt"} << 0
                               << "No differences in 309 parameters\n"
                               << ""
                               << "";
  QTest::newRow("diff, two differ")
      << drive << Changed() << QStringList{"diff", "{dir}/in.qalt"} << 1
      << "Pn100 file=0064 drive=0190\nPn988 file=0002 drive=0001\n2 of 309 parameters differ\n"
      << ""
      << "";
  QTest::newRow("diff leaves out what load would not send")
      << drive << QByteArray("P0000071 P305None P9010999 P8000001 P1000190")
      << QStringList{"diff", "{dir}/in.qalt"} << 0 << "No differences in 2 parameters\n"
      << ""
      << "";
  QTest::newRow("diff, case of hex digits")
      << drive << QByteArray("P9040bb8") << QStringList{"diff", "{dir}/in.qalt"} << 0
      << "No differences in 1 parameter\n"
      << ""
      << "";
  QTest::newRow("diff of a file needs a port")
      << none << fixture << QStringList{"diff", "{dir}/in.qalt"} << 2 << ""
      << "--port"
      << "";
  QTest::newRow("diff of two files")
      << none << Changed() << QStringList{"diff", "{dir}/in.qalt", "{dir}/in.qalt"} << 0
      << "No differences in 309 parameters\n"
      << ""
      << "";
  QTest::newRow("diff of two files, records missing on one side")
      << none << QByteArray("P1000064 P9010001 P305None")
      << QStringList{"diff", "{dir}/in.qalt", "{dir}/other.qalt"} << 1
      << "Pn100 file1=0064 file2=0190\nPn902 file1=- file2=0001\n2 of 3 parameters differ\n"
      << ""
      << "";
  QTest::newRow("diff --names: a number, a signed and a digit-coded parameter")
      << drive << QByteArray("P0000171 P10005DC P304F448 P9040bb8")
      << QStringList{"diff", "{dir}/in.qalt", "--names", "--lang", "en"} << 1
      << "Pn000 file=0171 drive=0071  Servo function selection: file 1-7-1, drive 0-7-1\n"
         "Pn100 file=05DC drive=0190  KVP1: file 1500 0.1Hz, drive 400 0.1Hz\n"
         "Pn304 file=F448 drive=0064  Internal speed 1: file -3000 RPM, drive 100 RPM\n"
         "3 of 4 parameters differ\n"
      << ""
      << "";
  QTest::newRow("diff --names in Chinese, equal")
      << drive << fixture << QStringList{"diff", "--names", "--lang", "zh", "{dir}/in.qalt"} << 0
      << "No differences in 309 parameters\n"
      << ""
      << "";
  QTest::newRow("diff of two files --names, records missing on one side")
      << none << QByteArray("P1000064 P9010001 P305None")
      << QStringList{"diff", "{dir}/in.qalt", "{dir}/other.qalt", "--names", "--lang=en"} << 1
      << "Pn100 file1=0064 file2=0190  KVP1: file1 100 0.1Hz, file2 400 0.1Hz\n"
         "Pn902 file1=- file2=0001  馬達種類: file1 -, file2 0-0-0\n"
         "2 of 3 parameters differ\n"
      << ""
      << "";
}

void TestQaltctlFiles::runsFileCommands() {
  QFETCH(QStringList, simOptions);
  QFETCH(QByteArray, given);
  QFETCH(QStringList, arguments);
  QFETCH(int, exitCode);
  QFETCH(QString, out);
  QFETCH(QString, errContains);
  QFETCH(QString, saved);
  QTemporaryDir dir;
  // Without given content the file does not exist, so a row that names in.qalt has to supply some.
  if (!given.isEmpty()) WriteBytes(dir.filePath("in.qalt"), given);
  WriteBytes(dir.filePath("other.qalt"), "P1000190\r\nP9020001\r\nP305None\r\n");
  std::unique_ptr<test::SimProcess> sim;
  QStringList portOption;
  QVERIFY(StartDriveFor(simOptions, sim, portOption));

  // The port option goes in front of the command. It is empty when the row has no drive.
  const Result result = Run(portOption + WithPaths(arguments, dir));

  QCOMPARE(result.exitCode, exitCode);
  // The whole output is compared, so an empty out means that nothing may be printed.
  QCOMPARE(result.out, out.replace("{dir}", dir.path()));
  // Every string contains the empty string, so a row with an empty errContains does not check
  // standard error at all.
  QVERIFY2(result.err.contains(errContains), qPrintable(result.err));
  // A complaint is exactly one line, ended by one newline.
  if (!errContains.isEmpty()) QCOMPARE(result.err.count('\n'), 1);
  if (!saved.isEmpty()) QCOMPARE(ReadBytes(dir.filePath(saved)), Fixture());
  // Unless the row saves over in.qalt, the command must leave it as it was, byte for byte.
  if (saved != "in.qalt" && !given.isEmpty()) QCOMPARE(ReadBytes(dir.filePath("in.qalt")), given);
}

// The engineer's check after bringing a replacement drive up to date.
void TestQaltctlFiles::loadedDriveShowsNoDifference() {
  QTemporaryDir dir;
  WriteBytes(dir.filePath("backup.qalt"), Changed());
  test::SimProcess replacement({"--no-pace"});
  QVERIFY(!replacement.DevicePath().isEmpty());
  const QStringList port{"--port", replacement.DevicePath()};

  // The four runs are separate processes sharing one simulator, which keeps the values between
  // them, so their order matters. The diff before the load has to find differences; otherwise the
  // equal result afterwards would prove nothing about the load.
  const Result before = Run(port + QStringList{"diff", dir.filePath("backup.qalt")});
  const Result load = Run(port + QStringList{"load", dir.filePath("backup.qalt")});
  const Result after = Run(port + QStringList{"diff", dir.filePath("backup.qalt")});
  const Result save = Run(port + QStringList{"save", dir.filePath("copy.qalt")});

  QCOMPARE(before.exitCode, 1);
  QCOMPARE(load.exitCode, 0);
  QCOMPARE(after.exitCode, 0);
  QCOMPARE(after.out, QString("No differences in 309 parameters\n"));
  QCOMPARE(save.exitCode, 0);
  // The whole file is compared, including the records that load does not send. They match because
  // the replacement starts with the same values as the fixture.
  QCOMPARE(ReadBytes(dir.filePath("copy.qalt")), Changed());
}

void TestQaltctlFiles::loadOutsideTheLimitsOfPn904WritesOnlyWhenAccepted_data() {
  QTest::addColumn<QByteArray>("given");       // the content of {dir}/in.qalt
  QTest::addColumn<QStringList>("arguments");  // the file is {dir}/in.qalt
  QTest::addColumn<int>("exitCode");
  QTest::addColumn<QString>("list");  // what standard error says first; empty: nothing
  QTest::addColumn<int>("writes");
  // The simulated drive holds the fixture's values: Pn904 3000, and speeds up to 3000 (Pn311,
  // Pn406, and Pn407 the other way).
  const QByteArray lowered = Fixture().replace("P9040BB8", "P90407D0");
  const QString loweredList =
      "qaltctl: With Pn904 2000, these values lie outside the limits it sets: Pn311 3000 (Max "
      "2000), Pn406 3000 (Max 2000), Pn407 -3000 (Min -2000).";
  const QStringList load{"load", "{dir}/in.qalt"};
  const QStringList accepted{"load", "--accept-outside-limits", "{dir}/in.qalt"};

  QTest::newRow("a lower Pn904 refuses") << lowered << load << 1 << loweredList << 0;
  // An upload sends every record alike however long the file: a few records show that all of
  // them go out, where a whole file takes seconds. Each file holds a value of another sheet, the
  // three speeds and Pn904; the speeds it lacks are the drive's, as in the fixture.
  const auto fewWith = [](const QByteArray& pn904Record, const QByteArray& speeds) {
    return "P1000064\r\n" + speeds + pn904Record + "\r\n";
  };
  const QByteArray fixtureSpeeds = "P3110BB8\r\nP4060BB8\r\nP407F448\r\n";
  const QByteArray loweredFew = fewWith("P90407D0", fixtureSpeeds);
  QTest::newRow("a lower Pn904, accepted") << loweredFew << accepted << 0 << loweredList << 5;
  QTest::newRow("a lower Pn904, accepted after the file")
      << loweredFew << QStringList{"load", "{dir}/in.qalt", "--accept-outside-limits"} << 0
      << loweredList << 5;
  // The drive's own speeds count where the file has none, or "None".
  QTest::newRow("only a lower Pn904, over the drive's speeds")
      << QByteArray("P90407D0\r\nP311None\r\n") << load << 1 << loweredList << 0;
  QTest::newRow("only a speed, over the drive's Pn904")
      << QByteArray("P3110FA0\r\n") << load << 1
      << "qaltctl: With Pn904 3000, these values lie outside the limits it sets: Pn311 4000 (Max "
         "3000)."
      << 0;
  QTest::newRow("a lower Pn904 and the speeds with it")
      << fewWith("P90407D0", "P31107D0\r\nP40607D0\r\nP407F830\r\n") << load << 0 << "" << 5;
  // Speeds at the limits of Pn904 are within them.
  const QByteArray withinFew = fewWith("P9040BB8", fixtureSpeeds) + "P9880002\r\n";
  QTest::newRow("within the limits") << withinFew << load << 0 << "" << 6;
  QTest::newRow("within the limits, accepted") << withinFew << accepted << 0 << "" << 6;
}

// A new Pn904 changes no other value: a file that would leave the drive holding speeds past its
// Pn904 writes nothing unless told it may, and lists them either way.
void TestQaltctlFiles::loadOutsideTheLimitsOfPn904WritesOnlyWhenAccepted() {
  QFETCH(QByteArray, given);
  QFETCH(QStringList, arguments);
  QFETCH(int, exitCode);
  QFETCH(QString, list);
  QFETCH(int, writes);
  QTemporaryDir dir;
  WriteBytes(dir.filePath("in.qalt"), given);
  const QString log = dir.filePath("drive.log");
  test::SimProcess sim({"--no-pace", "--log", log});
  QVERIFY(!sim.DevicePath().isEmpty());

  const Result result = Run(QStringList{"--port", sim.DevicePath()} + WithPaths(arguments, dir));

  QCOMPARE(result.exitCode, exitCode);
  if (list.isEmpty()) {
    QCOMPARE(result.err, QString());
  } else {
    QVERIFY2(result.err.startsWith(list), qPrintable(result.err));
    QCOMPARE(result.err.count('\n'), 1);
    // Why, and what to do.
    QVERIFY2(result.err.contains(exitCode == 0 ? "as they are" : "Nothing was written"),
             qPrintable(result.err));
  }
  QCOMPARE(result.out.startsWith("Wrote "), exitCode == 0);
  QCOMPARE(Writes(test::ReceivedFrames(log)).size(), writes);
}

using Edits = QList<QStringList>;

void TestQaltctlFiles::fileSetGivesTheFileOfTheDriveSetAlike_data() {
  QTest::addColumn<Edits>("edits");
  // Each edit is a parameter and its value as typed on the command line; the test appends it
  // unchanged to both set commands.
  QTest::newRow("number, signed, digit group")
      << Edits{{"Pn100", "2000"}, {"Pn908", "-3600"}, {"Pn000", "1-7-1"}, {"Pn512", "10-05"}};
  // Raising Pn904 first lets Pn304 past the old speed, on the drive and in the file alike.
  QTest::newRow("speed limit raised first") << Edits{{"Pn904", "5000"}, {"Pn304", "4500"}};
  // 31 is refused for Pn001, so both ways have to agree on a refusal as well and then go on to the
  // next edit.
  QTest::newRow("out of range between") << Edits{{"Pn001", "31"}, {"Pn525", "12-1"}};
}

// The desk's way and the machine's way to the same parameter set give the same file, byte for
// byte: set on a file, or set on the drive and save.
void TestQaltctlFiles::fileSetGivesTheFileOfTheDriveSetAlike() {
  QFETCH(Edits, edits);
  QTemporaryDir dir;
  test::SimProcess drive({"--no-pace"});
  QVERIFY(!drive.DevicePath().isEmpty());
  const QStringList port{"--port", drive.DevicePath()};
  const QString desk = dir.filePath("desk.qalt");
  // The desk file is saved from the same drive before any edit, so both ways start from equal
  // values.
  QCOMPARE(Run(port + QStringList{"save", desk}).exitCode, 0);

  for (const QStringList& edit : edits) {
    // With a file name after set the edit goes to the file; with a port and no file name it goes
    // to the drive. The results are compared only with each other, so a row need not say what they
    // are. Standard error is not compared.
    const Result onFile = Run(QStringList{"set", desk} + edit);
    const Result onDrive = Run(port + QStringList{"set"} + edit);
    QCOMPARE(onFile.exitCode, onDrive.exitCode);
    QCOMPARE(onFile.out, onDrive.out);
  }
  QCOMPARE(Run(port + QStringList{"save", dir.filePath("machine.qalt")}).exitCode, 0);
  QCOMPARE(ReadBytes(desk), ReadBytes(dir.filePath("machine.qalt")));
}

void TestQaltctlFiles::fileSetOfPn904ListsTheValuesOutsideItsLimits_data() {
  QTest::addColumn<QString>("speed");
  QTest::addColumn<QString>("err");
  // The file's speeds reach 3000: Pn311, Pn406, and Pn407 the other way.
  QTest::newRow("lowered below the file's speeds")
      << "2000"
      << "qaltctl: With Pn904 2000, these values lie outside the limits it sets: Pn311 3000 (Max "
         "2000), Pn406 3000 (Max 2000), Pn407 -3000 (Min -2000).\n";
  QTest::newRow("lowered to the file's speeds") << "3000"
                                                << "";
  QTest::newRow("raised") << "5000"
                          << "";
}

// A new Pn904 changes no other value: the values it leaves outside its limits are said, and
// stay as they were for the user to change.
void TestQaltctlFiles::fileSetOfPn904ListsTheValuesOutsideItsLimits() {
  QFETCH(QString, speed);
  QFETCH(QString, err);
  QTemporaryDir dir;
  const QString file = dir.filePath("in.qalt");
  WriteBytes(file, Fixture());
  const Result result = Run({"set", file, "Pn904", speed});
  QCOMPARE(result.exitCode, 0);
  QCOMPARE(result.err, err);
  const QByteArray record =
      "P904" + QByteArray::number(speed.toInt(), 16).rightJustified(4, '0').toUpper();
  QCOMPARE(ReadBytes(file), QByteArray(Fixture()).replace("P9040BB8", record));
}

void TestQaltctlFiles::fileSetRefusalLeavesTheFile_data() {
  QTest::addColumn<QStringList>("arguments");  // after "set {dir}/in.qalt"
  QTest::addColumn<int>("exitCode");
  QTest::addColumn<QString>("errContains");
  // The file's bytes; empty: the drive's values, written by hand in lower case.
  QTest::addColumn<QByteArray>("given");
  const QByteArray byHand;
  QTest::newRow("out of range") << QStringList{"Pn001", "31"} << 1
                                << "Out of range: 31 for Pn001; the file was not changed" << byHand;
  QTest::newRow("Chinese message from Pn313")
      << QStringList{"Pn985", "999"} << 1 << QString::fromUtf8("不在允許範圍內") << byHand;
  QTest::newRow("not an integer") << QStringList{"Pn100", "12.5"} << 2
                                  << "'12.5' is not a valid integer value" << byHand;
  QTest::newRow("read-only parameter")
      << QStringList{"Pn901", "1"} << 2 << "Pn901 cannot be edited" << byHand;
  QTest::newRow("no such parameter")
      << QStringList{"Pn999", "1"} << 2 << "not a parameter: Pn999" << byHand;
  QTest::newRow("same value") << QStringList{"Pn100", "400"} << 0 << "" << byHand;
  // Rewriting such a file in Save's form would drop a record nobody chose to drop.
  QTest::newRow("a record after the 311th")
      << QStringList{"Pn102", "5000"} << 2
      << "line 312, \"P9040001\", comes after the 311 records a parameter file holds"
      << Fixture() + "P9040001\r\n";
  QTest::newRow("two records of one parameter")
      << QStringList{"Pn102", "5000"} << 2 << "is a second record of Pn904, after line"
      << QByteArray(Fixture()).replace("P9880001", "P9040001");
}

void TestQaltctlFiles::fileSetRefusalLeavesTheFile() {
  QFETCH(QStringList, arguments);
  QFETCH(int, exitCode);
  QFETCH(QString, errContains);
  QFETCH(QByteArray, given);
  QTemporaryDir dir;
  // Written by hand, in lower case: a refused or unchanged set does not rewrite it either.
  if (given.isEmpty()) given = Fixture().toLower().replace('p', 'P');
  WriteBytes(dir.filePath("in.qalt"), given);
  const Result result = Run(QStringList{"set", dir.filePath("in.qalt")} + arguments);
  QCOMPARE(result.exitCode, exitCode);
  QVERIFY2(result.err.contains(errContains), qPrintable(result.err));
  QCOMPARE(ReadBytes(dir.filePath("in.qalt")), given);
}

// The documented exit codes, from the least to the most serious kind of failure: 1 the drive or
// the check said no, 2 the command line or a file is at fault, 3 the port or the drive is.
void TestQaltctlFiles::exitCodeByKindOfFailure_data() {
  QTest::addColumn<QStringList>("simOptions");
  QTest::addColumn<QStringList>("arguments");  // {dir}/in.qalt holds the drive's values,
                                               // {dir}/folder.qalt is a folder
  QTest::addColumn<int>("exitCode");
  QTest::addColumn<QString>("errContains");
  const QStringList drive{"--no-pace"};
  const QStringList garbling{"--no-pace", "--garbage-every", "1"};

  QTest::newRow("refused write") << QStringList{"--no-pace", "--refuse", "Pn100"}
                                 << QStringList{"write", "Pn100", "07D0"} << 1
                                 << "the drive refused 07D0 for Pn100";

  QTest::newRow("usage error") << drive << QStringList{"save"} << 2 << "save needs a file name";
  QTest::newRow("file: save into a folder that does not exist")
      << drive << QStringList{"save", "{dir}/gone/drive.qalt"} << 2
      << "Cannot write \"{dir}/gone/drive.qalt\": No such file or directory";
  QTest::newRow("file: save where a folder stands")
      << drive << QStringList{"save", "{dir}/folder.qalt"} << 2
      << "Cannot write \"{dir}/folder.qalt\": Is a directory";
  QTest::newRow("file: load a folder")
      << drive << QStringList{"load", "{dir}/folder.qalt"} << 2 << "not loaded: it is a folder";
  QTest::newRow("file: show a file that does not exist")
      << QStringList{} << QStringList{"show", "{dir}/gone.qalt"} << 2
      << "Parameter file \"{dir}/gone.qalt\" not loaded: it does not exist";

  QTest::newRow("drive: no such port")
      << QStringList{} << QStringList{"--port", "/dev/qalt-no-such-port", "probe"} << 3
      << "Cannot open port /dev/qalt-no-such-port: ";
  QTest::newRow("drive: no such port by name")
      << QStringList{} << QStringList{"--port", "qalt-no-such-port", "probe"} << 3
      << "Cannot open port qalt-no-such-port: ";
  QTest::newRow("drive: not responding")
      << QStringList{"--no-pace", "--silent-after", "1"} << QStringList{"read", "Pn904"} << 3
      << "Drive not responding";
  QTest::newRow("drive: garbled reply to read") << garbling << QStringList{"read", "Pn904"} << 3
                                                << "The drive sent '#?Z!' as the value of Pn904";
  QTest::newRow("drive: garbled reply during save")
      << garbling << QStringList{"save", "{dir}/drive.qalt"} << 3
      << "which a parameter file cannot hold";
  QTest::newRow("drive: garbled reply to diff")
      << garbling << QStringList{"diff", "{dir}/in.qalt"} << 3 << "The drive sent '#?Z!'";
  QTest::newRow("drive: garbled reply to set")
      << garbling << QStringList{"set", "Pn100", "2000"} << 3
      << "The drive sent '#?Z!' as the value of Pn100";
  QTest::newRow("drive: garbled Pn000 to show")
      << garbling << QStringList{"show", "--sheet", "0"} << 3
      << "The drive sent a value that is not a number";
}

void TestQaltctlFiles::exitCodeByKindOfFailure() {
  QFETCH(QStringList, simOptions);
  QFETCH(QStringList, arguments);
  QFETCH(int, exitCode);
  QFETCH(QString, errContains);
  QTemporaryDir dir;
  WriteBytes(dir.filePath("in.qalt"), Fixture());
  // A folder with the suffix of a parameter file, so that both load and save meet a path that
  // exists but is no file.
  QVERIFY(QDir(dir.path()).mkdir("folder.qalt"));
  std::unique_ptr<test::SimProcess> sim;
  QStringList portOption;
  QVERIFY(StartDriveFor(simOptions, sim, portOption));

  const Result result = Run(portOption + WithPaths(arguments, dir));

  QCOMPARE(result.exitCode, exitCode);
  // errContains is this row's own copy, so replacing {dir} in place does not affect the other
  // rows.
  QVERIFY2(result.err.contains(errContains.replace("{dir}", dir.path())), qPrintable(result.err));
  QCOMPARE(result.err.count('\n'), 1);
  // No row may leave a drive.qalt directly in the folder, not even the save that had begun to read
  // values.
  QVERIFY(!QFile::exists(dir.filePath("drive.qalt")));
}

}  // namespace qalt

QTEST_GUILESS_MAIN(qalt::TestQaltctlFiles)
#include "tst_qaltctl_files.moc"
