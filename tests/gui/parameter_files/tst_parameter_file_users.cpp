// SPDX-License-Identifier: GPL-3.0-or-later
// One table of good and bad parameter files, each given to every user of the .qalt reader:
// `qaltctl show FILE`, `qaltctl load FILE` against the demo drive, and File > Open in the window.
// All three must take the same files and refuse the same files, for the same reason.
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include "parameter_files/parameter_transfer.h"
#include "support/files.h"
#include "support/gui_rig.h"
#include "support/qaltctl_process.h"

namespace qalt {
namespace {

const QString kRestart =
    QString::fromUtf8(kRestartDriveMessage.data(), qsizetype(kRestartDriveMessage.size()));

// What one user made of a file: taken or not, and, refused, the reason it gave.
struct Verdict {
  bool accepted = false;
  QString reason;     // what follows "not loaded: "
  int written = -1;   // values sent to the drive, where the user uploads
  QString complaint;  // everything it said, for failure messages
};

// The reason of a reader's refusal, as every user quotes it.
QString ReasonIn(const QString& text) {
  static const QRegularExpression refusal(R"(not loaded: (.*)\. Nothing was stored or written\.)");
  const QRegularExpressionMatch match = refusal.match(text);
  return match.hasMatch() ? match.captured(1) : QString();
}

Verdict Show(const QString& path) {
  const test::QaltctlResult result =
      test::RunQaltctl({"show", path, "--sheet", "1", "--lang", "en", "--format", "tsv"});
  Verdict verdict;
  verdict.complaint = result.err;
  if (result.exitCode == 0 && result.err.isEmpty() && result.out.startsWith("No.\t")) {
    verdict.accepted = true;
  } else if (result.exitCode == 2) {
    verdict.reason = ReasonIn(result.err);
  }
  return verdict;
}

Verdict Load(const QString& path) {
  const test::QaltctlResult result = test::RunQaltctl({"--port", "demo", "load", path});
  Verdict verdict;
  verdict.complaint = result.err + result.out;
  static const QRegularExpression wrote(R"(^Wrote (\d+) parameters? from )");
  const QRegularExpressionMatch match = wrote.match(result.out);
  if (result.exitCode == 0 && match.hasMatch()) {
    verdict.accepted = true;
    verdict.written = match.captured(1).toInt();
  } else if (result.exitCode == 2 && result.out.isEmpty()) {
    verdict.reason = ReasonIn(result.err);
  }
  return verdict;
}

// File > Open on a window connected to the simulated drive.
Verdict Open(test::GuiRig& rig, const QString& path) {
  const std::size_t writesBefore = rig.drive.WriteRequests();
  rig.dialogs.messages.clear();
  rig.dialogs.errors.clear();
  rig.dialogs.filesToOpen << path;
  rig.MainForm.Action("Open2")->trigger();
  Verdict verdict;
  verdict.complaint = rig.dialogs.errors.join("; ") + rig.dialogs.messages.join("; ");
  const int written = int(rig.drive.WriteRequests() - writesBefore);
  if (rig.dialogs.errors.isEmpty() && rig.dialogs.messages.size() == 1 &&
      rig.dialogs.messages.front().startsWith(kRestart)) {
    verdict.accepted = true;
    verdict.written = written;
  } else if (rig.dialogs.errors.size() == 1 && written == 0) {
    verdict.reason = ReasonIn(rig.dialogs.errors.front());
  }
  return verdict;
}

QByteArray Lines(std::initializer_list<const char*> records) {
  QByteArray content;
  for (const char* record : records) content += QByteArray(record) + "\r\n";
  return content;
}

// Every record of sheet 1 as Save writes it (Pn100 to Pn120, Pn100 being "0190"): what show
// prints, so a file that has them all can be shown whole.
QByteArray Sheet1() {
  QByteArray records;
  for (const QByteArray& line : test::Fixture("drive_0071.qalt").split('\n')) {
    if (line.startsWith("P1")) records += line + "\n";
  }
  return records;
}

}  // namespace

class TestParameterFileUsers : public QObject {
  Q_OBJECT

 private slots:
  void everyUserTakesAndRefusesTheSameFiles_data();
  void everyUserTakesAndRefusesTheSameFiles();
};

void TestParameterFileUsers::everyUserTakesAndRefusesTheSameFiles_data() {
  QTest::addColumn<QByteArray>("content");  // null: the file Save writes in the window
  QTest::addColumn<QString>("refusal");     // how the reason begins; empty: the file is taken

  const QByteArray sheet1 = Sheet1();
  QTest::newRow("a file Save wrote") << QByteArray() << "";
  QTest::newRow("lower-case hex") << QByteArray(sheet1).replace("P1000190", "P10001a0") +
                                         Lines({"P9880fff", "P0000071"})
                                  << "";
  QTest::newRow("None values") << QByteArray(sheet1).replace("P1000190", "P100None") +
                                      Lines({"P305None"})
                               << "";
  QTest::newRow("a record of 11 characters")
      << QByteArray(sheet1).replace("P1000190", "P1000190xyz") << "";
  QTest::newRow("any blanks between records")
      << QByteArray(sheet1).replace("\r\n", "\t  \n\n").replace("P1000190", " P1000190 ") << "";
  QTest::newRow("records of sheet 8") << Lines({"P8000123", "P8691234"}) + sheet1 << "";
  QTest::newRow("indexes past a sheet's slots")
      << Lines({"P0040001", "P1210001", "P9890001", "P7500001"}) + sheet1 << "";

  QTest::newRow("a record over 11 characters")
      << Lines({"P1000064", "P1010064xyzw"})
      << "line 2, \"P1010064xyzw...\", is longer than 11 characters";
  QTest::newRow("a bad sheet digit")
      << Lines({"P1000064", "PX000000"}) << "line 2, \"PX000000\", has a sheet digit";
  QTest::newRow("a bad index") << Lines({"P1X00064"}) << "line 1, \"P1X00064\", has an index";
  QTest::newRow("a negative index") << Lines({"P1-10064"}) << "line 1, \"P1-10064\", has an index";
  QTest::newRow("a value neither hex nor None")
      << Lines({"P1000064", "P10000G1"}) << "line 2, \"P10000G1\", has the value text \"00G1\"";
  QTest::newRow("none in lower case")
      << Lines({"P305none"}) << "line 1, \"P305none\", has the value text \"none\"";
  QTest::newRow("a value cut short")
      << Lines({"P100012"}) << "line 1, \"P100012\", has the value text \"012\"";
  QTest::newRow("a bad record of sheet 8") << Lines({"P80000Z0"}) << "line 1, \"P80000Z0\"";
  QTest::newRow("a bad record past a sheet's slots")
      << Lines({"P0990G00"}) << "line 1, \"P0990G00\"";
  QTest::newRow("an empty file") << QByteArray("") << "it holds no record";
  QTest::newRow("only blanks") << QByteArray(" \r\n\t\r\n") << "it holds no record";
}

void TestParameterFileUsers::everyUserTakesAndRefusesTheSameFiles() {
  QFETCH(QByteArray, content);
  QFETCH(QString, refusal);
  QTemporaryDir dir;
  const QString path = dir.filePath("table.qalt");
  test::GuiRig rig;
  rig.Connect();
  if (content.isNull()) {
    rig.dialogs.filesToSave << path;
    rig.MainForm.Action("Save2")->trigger();
    QVERIFY2(rig.dialogs.errors.isEmpty(), qPrintable(rig.dialogs.errors.join("; ")));
    QVERIFY(QFile::exists(path));
  } else {
    test::WriteBytes(path, content);
  }

  const Verdict show = Show(path);
  const Verdict load = Load(path);
  const Verdict open = Open(rig, path);

  const bool accepted = refusal.isEmpty();
  QVERIFY2(show.accepted == accepted, qPrintable("show: " + show.complaint));
  QVERIFY2(load.accepted == accepted, qPrintable("load: " + load.complaint));
  QVERIFY2(open.accepted == accepted, qPrintable("Open: " + open.complaint));
  if (accepted) {
    // Both uploads sent the same values: the readers kept the same records.
    QCOMPARE(open.written, load.written);
  } else {
    QVERIFY2(show.reason.startsWith(refusal), qPrintable("show: " + show.complaint));
    QCOMPARE(load.reason, show.reason);
    QCOMPARE(open.reason, show.reason);
  }
}

}  // namespace qalt

QTEST_MAIN(qalt::TestParameterFileUsers)
#include "tst_parameter_file_users.moc"
