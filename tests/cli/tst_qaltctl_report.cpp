// SPDX-License-Identifier: GPL-3.0-or-later
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>

#include "support/files.h"
#include "support/pdf_text.h"
#include "support/qaltctl_process.h"
#include "support/sim_log.h"
#include "support/sim_process.h"

namespace qalt {

// qaltctl report as a user runs it: from a parameter file, and from the simulated drive on a
// pseudo-terminal, through the report program beside it.
class TestQaltctlReport : public QObject {
  Q_OBJECT

 private slots:
  void reportsAParameterFile_data();
  void reportsAParameterFile();
  void marksTheFilesValuesOutsideTheLimitsOfItsPn904_data();
  void marksTheFilesValuesOutsideTheLimitsOfItsPn904();
  void reportsTheDriveOnAPseudoTerminal_data();
  void reportsTheDriveOnAPseudoTerminal();
  void refusesWhatItCannotReport_data();
  void refusesWhatItCannotReport();
  void saysWhatIsMissingWithoutTheReportProgram();

 private:
  // Holds the output of every test function in this class and is deleted with it, so the tests
  // keep apart by file name. The names out.pdf and none.pdf must stay unused elsewhere, since two
  // tests check that those files do not exist.
  QTemporaryDir folder_;
};

void TestQaltctlReport::reportsAParameterFile_data() {
  QTest::addColumn<QStringList>("options");
  QTest::addColumn<QString>("written");
  QTest::addColumn<QStringList>("texts");
  QTest::newRow("English") << QStringList{"--lang", "en", "--note", "Line 4 checked"} << "en.pdf"
                           << QStringList{"Commissioning report", "Line 4 checked",
                                          "parameter file", "0-7-1"};
  QTest::newRow("Chinese, .pdf appended")
      << QStringList{"--lang", "zh"} << "zh.pdf" << QStringList{"調機報告", "伺服功能選擇"};
}

void TestQaltctlReport::reportsAParameterFile() {
  if (!test::HavePdfTools()) QSKIP("poppler-utils is missing");
  QFETCH(QStringList, options);
  QFETCH(QString, written);
  QFETCH(QStringList, texts);
  // QALT_FIXTURES must name the folder of the fixtures; unset, the path would begin at the root
  // folder.
  const QString fixture = qEnvironmentVariable("QALT_FIXTURES") + "/drive_0071.qalt";
  // The name without .pdf gets it.
  const QString target = folder_.filePath(written.chopped(4));
  // Options of the report itself, such as --lang, follow the command word, then come the PDF name
  // and the parameter file.
  const test::QaltctlResult result =
      test::RunQaltctl(QStringList{"report"} + options + QStringList{target, fixture});
  QCOMPARE(result.exitCode, 0);
  const QString pdf = folder_.filePath(written);
  // The output has to name the file with its extension, although the argument had none: "en" goes
  // in, "en.pdf" comes out.
  QVERIFY2(result.out.contains(pdf), qPrintable(result.out));
  const QString text = test::PdfText(pdf);
  for (const QString& expected : texts) QVERIFY2(text.contains(expected), qPrintable(expected));
  // Model 3: sheets Pn0xx to Pn5xx and Pn7xx, every row there.
  QVERIFY(text.contains("Pn749") || text.contains("Pn748"));
  QVERIFY(!text.contains("Pn600"));
  QVERIFY(test::PdfPageCount(pdf) > 1);
}

void TestQaltctlReport::marksTheFilesValuesOutsideTheLimitsOfItsPn904_data() {
  QTest::addColumn<QString>("language");
  QTest::addColumn<QString>("pn904");
  QTest::addColumn<QString>("list");  // empty: no value outside
  QTest::newRow("lowered, English")
      << "en"
      << "07D0"
      << "\u2020 With Pn904 2000, these values lie outside the limits it sets: Pn311 3000 (Max "
         "2000), Pn406 3000 (Max 2000), Pn407 -3000 (Min -2000).";
  QTest::newRow("lowered, Chinese")
      << "zh"
      << "07D0"
      << "\u2020 Pn904 為 2000 時，下列數值超出其所設定的範圍：Pn311 3000（上限 2000）、Pn406 "
         "3000（上限 2000）、Pn407 -3000（下限 -2000）。";
  QTest::newRow("the file's own") << "en"
                                  << "0BB8"
                                  << "";
}

// The fixture's speeds reach 3000 (Pn311, Pn406, and Pn407 the other way): below a Pn904 of
// 2000, their rows are marked and the top of the report lists them.
void TestQaltctlReport::marksTheFilesValuesOutsideTheLimitsOfItsPn904() {
  if (!test::HavePdfTools()) QSKIP("poppler-utils is missing");
  QFETCH(QString, language);
  QFETCH(QString, pn904);
  QFETCH(QString, list);
  QByteArray records = test::ReadBytes(qEnvironmentVariable("QALT_FIXTURES") + "/drive_0071.qalt");
  QVERIFY(records.contains("P9040BB8"));
  test::WriteBytes(folder_.filePath("lowered.qalt"),
                   records.replace("P9040BB8", "P904" + pn904.toLatin1()));
  const QString pdf = folder_.filePath("lowered-" + language + ".pdf");
  const test::QaltctlResult result =
      test::RunQaltctl({"report", "--lang", language, pdf, folder_.filePath("lowered.qalt")});
  QVERIFY2(result.exitCode == 0, qPrintable(result.err));
  const QString text = test::PdfText(pdf);
  const QString mark = "\u2020";
  for (const QString number : {"Pn311", "Pn406", "Pn407"}) {
    const QStringList lines = test::LinesWith(text, number + " ");
    const bool marked = std::any_of(lines.begin(), lines.end(), [&](const QString& line) {
      return line.trimmed().startsWith(number) && line.contains(mark);
    });
    QVERIFY2(marked == !list.isEmpty(), qPrintable(lines.join("\n")));
  }
  const QString bare = QString(text).remove(QRegularExpression("\\s"));
  if (list.isEmpty()) {
    QVERIFY(!text.contains(mark));
  } else {
    QVERIFY2(bare.contains(QString(list).remove(QRegularExpression("\\s"))), qPrintable(text));
  }
}

void TestQaltctlReport::reportsTheDriveOnAPseudoTerminal_data() {
  QTest::addColumn<QStringList>("simOptions");
  QTest::addColumn<QStringList>("options");
  QTest::newRow("at the line's pace") << QStringList{} << QStringList{};
  // Replies later than the default bound of 150 ms: waited for with the bound given, each
  // request goes out once; with the default, each would be sent again. As many late replies as
  // the opening's probes can take (10 at most, each answered) and then the opening's reads and
  // the report's first ones; those after them come on time.
  QTest::newRow("slow drive, longer reply timeout")
      << QStringList{"--no-pace", "--latency", "160", "--latency-for", "14"}
      << QStringList{"--reply-timeout", "400"};
}

void TestQaltctlReport::reportsTheDriveOnAPseudoTerminal() {
  QFETCH(QStringList, simOptions);
  QFETCH(QStringList, options);
  if (!test::HavePdfTools()) QSKIP("poppler-utils is missing");
  const QString log = folder_.filePath("drive.log");
  // The simulated drive has to live until the report is read, as its device path is compared again
  // below.
  test::SimProcess sim(simOptions + QStringList{"--log", log});
  if (sim.DevicePath().isEmpty()) QSKIP("qalt-drive-sim did not start");
  const QString pdf = folder_.filePath("drive.pdf");
  // Here `options` belong to the connection, so they stand with --port before the command, while
  // --lang follows it.
  const test::QaltctlResult result = test::RunQaltctl(
      options + QStringList{"--port", sim.DevicePath(), "report", "--lang", "en", pdf});
  QVERIFY2(result.exitCode == 0, qPrintable(result.err));
  const QString text = test::PdfText(pdf);
  QVERIFY(text.contains(sim.DevicePath()));
  QVERIFY(text.contains("Software version (Pn901)"));
  QVERIFY(text.contains("No change was written over this connection."));
  // Read from the drive itself: no value is marked as unconfirmed.
  QVERIFY(!text.contains("has not confirmed"));
  QVERIFY(text.contains("Pn100"));
  // Only the slow drive's row has options, so only there are the frames checked for repeats.
  if (!options.isEmpty()) {
    const QStringList frames = test::ReceivedFrames(log);
    for (qsizetype i = 1; i < frames.size(); ++i) {
      // A request sent again shows up as two equal neighbours: frames A, B, B fail at the third.
      // The Pn901 request is excepted and may follow itself. The doubled backslash makes the text
      // end in a backslash and an r, not in a carriage return.
      QVERIFY2(frames[i] != frames[i - 1] || frames[i] == ":P901????\\r", qPrintable(frames[i]));
    }
  }
}

void TestQaltctlReport::refusesWhatItCannotReport_data() {
  QTest::addColumn<QStringList>("arguments");
  QTest::addColumn<QString>("pn000");  // when set, {dir}/in.qalt is the fixture with this Pn000
  QTest::addColumn<int>("exitCode");
  QTest::addColumn<QString>("complaint");
  QTest::newRow("no name") << QStringList{"report"} << QString() << 2 << "PDF file name";
  QTest::newRow("no drive") << QStringList{"report", "x.pdf"} << QString() << 2 << "--port PORT";
  QTest::newRow("not a parameter file")
      << QStringList{"report", "{dir}/out.pdf", "{dir}/missing.qalt"} << QString() << 2
      << "missing.qalt";
  QTest::newRow("several drives") << QStringList{"--port", "demo",   "--port",
                                                 "demo2",  "report", "x.pdf"}
                                  << QString() << 2 << "one drive";
  // The model is told by two digits of Pn000: a file whose Pn000 has none there names none.
  const QStringList fromFile{"report", "{dir}/out.pdf", "{dir}/in.qalt"};
  QTest::newRow("file whose Pn000 is None")
      << fromFile << "None" << 2 << "the file's Pn000 is None, which names no drive model";
  QTest::newRow("file whose Pn000 has a letter")
      << fromFile << "0A71" << 2 << "the file's Pn000 is 0A71, which names no drive model";
  QTest::newRow("file whose Pn000 names no model")
      << fromFile << "0280" << 2 << "Unknown drive model: Pn000 = 0280";
}

void TestQaltctlReport::refusesWhatItCannotReport() {
  QFETCH(QStringList, arguments);
  QFETCH(QString, pn000);
  QFETCH(int, exitCode);
  QFETCH(QString, complaint);
  if (!pn000.isEmpty()) {
    QByteArray records =
        test::ReadBytes(qEnvironmentVariable("QALT_FIXTURES") + "/drive_0071.qalt");
    QVERIFY(records.startsWith("P0000071\r\n"));
    records.replace(0, 8, "P000" + pn000.toLatin1());
    test::WriteBytes(folder_.filePath("in.qalt"), records);
  }
  for (QString& argument : arguments) argument.replace("{dir}", folder_.path());
  const test::QaltctlResult result = test::RunQaltctl(arguments);
  QVERIFY2(result.err.contains(complaint), qPrintable(result.err));
  QCOMPARE(result.exitCode, exitCode);
  QVERIFY(!QFile::exists(folder_.filePath("out.pdf")));
}

void TestQaltctlReport::saysWhatIsMissingWithoutTheReportProgram() {
  // qaltctl alone, as the qalt-cli package installs it without the window program's package.
  const QString alone = folder_.filePath("alone");
  QVERIFY(QDir().mkpath(alone));
  // QFile::copy does not overwrite, so this fails if a qaltctl is already in the folder.
  QVERIFY(QFile::copy(test::BinaryPath("qaltctl"), alone + "/qaltctl"));
  const QString fixture = qEnvironmentVariable("QALT_FIXTURES") + "/drive_0071.qalt";
  // Starts the copy by its own path, since the report program is looked for beside it. The fixture
  // is the one reported successfully above, which leaves the absent program as the reason to fail.
  const test::QaltctlResult result =
      test::RunProgram(alone + "/qaltctl", {"report", folder_.filePath("none.pdf"), fixture});
  QCOMPARE(result.exitCode, 2);
  QVERIFY2(result.err.contains("needs qalt-report"), qPrintable(result.err));
  QVERIFY(!QFile::exists(folder_.filePath("none.pdf")));
}

}  // namespace qalt

// A QCoreApplication without a GUI is enough here: the windowless programs run as separate
// processes.
QTEST_GUILESS_MAIN(qalt::TestQaltctlReport)
#include "tst_qaltctl_report.moc"
