// SPDX-License-Identifier: GPL-3.0-or-later
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "journal/journal_file.h"
#include "support/files.h"
#include "support/qaltctl_process.h"
#include "support/write_records_in_calc.h"

namespace qalt {
namespace {

// qaltctl run as a user whose preferences and data live in a folder of the test's own.
class UserHome {
 public:
  // Only the parent folder is made. data/qalt itself is left out so that a test can put something
  // else in its place.
  UserHome() { QDir(dir_.path()).mkpath("data"); }

  // Must match the place qaltctl derives from XDG_DATA_HOME as set in Run: that folder plus
  // "qalt".
  QString DataFolder() const { return dir_.filePath("data/qalt"); }
  QString Path(const QString& relative) const { return dir_.filePath(relative); }
  QString Journal() const { return DataFolder() + "/write-journal.jsonl"; }
  std::vector<WriteRecord> Records() const {
    return JournalFile(Journal().toStdString()).ReadAll();
  }

  // Runs qaltctl in the system's locale, or in `locale` (as LC_ALL names it) when given.
  test::QaltctlResult Run(const QStringList& arguments, const QString& locale = {}) const {
    // The system environment is kept and only the data and config folders are redirected, so the
    // user's own settings and journal stay out of the test. LC_ALL overrides LANG and the other
    // LC_ variables, so setting it alone fixes the locale.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_DATA_HOME", dir_.filePath("data"));
    environment.insert("XDG_CONFIG_HOME", dir_.filePath("config"));
    if (!locale.isEmpty()) environment.insert("LC_ALL", locale);
    return test::RunQaltctl(arguments, environment);
  }

 private:
  // The folder is deleted together with this object, so a UserHome must live until the last check
  // on its files.
  QTemporaryDir dir_;
};

}  // namespace

// Every write qaltctl sends goes into the journal the program keeps, and `history` prints it.
class TestQaltctlJournal : public QObject {
  Q_OBJECT

 private slots:
  void setAndWriteAreJournalledWithTheirCause() {
    UserHome home;
    QCOMPARE(home.Run({"--port", "demo", "set", "Pn104", "400"}).exitCode, 0);
    QCOMPARE(home.Run({"--port", "demo", "write", "Pn105", "1388"}).exitCode, 0);

    const std::vector<WriteRecord> records = home.Records();
    // Checked before the records are indexed: QCOMPARE leaves the test when it fails, so
    // records[1] is reached only if it exists.
    QCOMPARE(records.size(), std::size_t{2});
    QCOMPARE(records[0].port, std::string("demo"));
    QCOMPARE(records[0].parameter, std::uint16_t{104});
    QCOMPARE(records[0].before, std::string("00C8"));  // set reads before it writes
    // The journal keeps both forms of a value: 0190 as the four hex digits and 400 as the number
    // shown to the user.
    QCOMPARE(records[0].after, std::string("0190"));
    QCOMPARE(records[0].shown, std::string("400"));
    QVERIFY(records[0].accepted);
    QCOMPARE(records[0].cause, std::string("set"));
    QCOMPARE(records[1].before, std::string());  // write does not read: unknown
    // write was given hex digits, yet the journal still holds the number they stand for: 1388 is
    // 5000.
    QCOMPARE(records[1].shown, std::string("5000"));
    QCOMPARE(records[1].cause, std::string("write"));
  }

  void restartNoteForTheParametersThatNeedIt_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("note");
    // The same parameter is used with set and write, so the note must depend on the parameter and
    // not on the command.
    QTest::newRow("set, restart") << QStringList{"set", "Pn001", "5"} << true;
    QTest::newRow("write, restart") << QStringList{"write", "Pn001", "0005"} << true;
    QTest::newRow("set, immediately") << QStringList{"set", "Pn002", "20"} << false;
  }
  void restartNoteForTheParametersThatNeedIt() {
    QFETCH(QStringList, arguments);
    QFETCH(bool, note);
    UserHome home;
    const test::QaltctlResult result = home.Run(QStringList{"--port", "demo"} + arguments);
    QCOMPARE(result.exitCode, 0);
    // arguments[1] is the parameter name in all rows. The comparison works both ways: where note
    // is false, the sentence must be absent.
    QCOMPARE(result.err.contains(arguments[1] + " takes effect after the drive restarts"), note);
  }

  // Each record of the file is one write of the upload and one line of the journal, whether it
  // changes the drive's value or gives it the one it holds; a "None" record is not sent.
  void loadJournalsEveryWriteOfTheUpload() {
    UserHome home;
    const QString file = home.Path("few.qalt");
    test::WriteBytes(file, "P9040BB8\r\nP305None\r\nP1000064\r\nP0010000\r\nP5120105\r\n");

    const test::QaltctlResult load = home.Run({"--port", "demo", "load", file});

    QCOMPARE(load.exitCode, 0);
    QVERIFY2(load.out.startsWith("Wrote 4 parameters"), qPrintable(load.out));
    QStringList written;
    for (const WriteRecord& record : home.Records()) {
      QCOMPARE(record.cause, std::string("load"));
      QVERIFY(record.accepted);
      written << QString("Pn%1 %2")
                     .arg(record.parameter, 3, 10, QChar('0'))
                     .arg(QString::fromStdString(record.after));
    }
    written.sort();
    QCOMPARE(written, (QStringList{"Pn001 0000", "Pn100 0064", "Pn512 0105", "Pn904 0BB8"}));
  }

  void journalThatCannotBeWrittenDoesNotStopTheWrite() {
    UserHome home;
    // An ordinary file now has the name of the journal's folder, so the folder cannot be created
    // and the journal cannot be opened.
    test::WriteBytes(home.DataFolder(), "a file where the folder would be");

    const test::QaltctlResult result = home.Run({"--port", "demo", "set", "Pn104", "400"});

    // The write itself went through, so the exit code stays 0 and the result is printed as usual.
    // The trouble with the journal is reported once on standard error.
    QCOMPARE(result.exitCode, 0);
    QCOMPARE(result.out, QString("Pn104 0190\n"));
    QCOMPARE(result.err.count("Cannot open the journal"), 1);
  }

  // The preferences file moved from a folder "QALT" to "qalt", the data folder's name. qaltctl
  // reads the preference dataFolder; the journal of a write shows which file it read.
  void earlierPreferencesAreTakenOverOnce_data() {
    QTest::addColumn<bool>("earlier");
    QTest::addColumn<bool>("current");
    QTest::addColumn<QString>("journalFolder");
    QTest::newRow("earlier only: taken over") << true << false << "from-earlier";
    QTest::newRow("both: the current wins") << true << true << "from-current";
    QTest::newRow("none: the default") << false << false << "data/qalt";
  }
  void earlierPreferencesAreTakenOverOnce() {
    QFETCH(bool, earlier);
    QFETCH(bool, current);
    QFETCH(QString, journalFolder);
    UserHome home;
    const QString earlierFile = home.Path("config/QALT/qalt.ini");
    const QString currentFile = home.Path("config/qalt/qalt.ini");
    const auto writePreferences = [&home](const QString& file, const QString& dataFolder) {
      QVERIFY(QDir().mkpath(QFileInfo(file).absolutePath()));
      test::WriteBytes(file, "[General]\ndataFolder=" + home.Path(dataFolder).toUtf8() + "\n");
    };
    if (earlier) writePreferences(earlierFile, "from-earlier");
    if (current) writePreferences(currentFile, "from-current");
    const QByteArray earlierBytes = test::ReadBytes(earlierFile);

    QCOMPARE(home.Run({"--port", "demo", "set", "Pn104", "400"}).exitCode, 0);

    for (const QString& folder : QStringList{"from-earlier", "from-current", "data/qalt"}) {
      QCOMPARE(QFileInfo::exists(home.Path(folder + "/write-journal.jsonl")),
               folder == journalFolder);
    }
    // The earlier file stays as it was, for an earlier version still installed.
    QCOMPARE(test::ReadBytes(earlierFile), earlierBytes);
    if (earlier && !current) {
      QCOMPARE(test::ReadBytes(currentFile), earlierBytes);
      // Taken over once: a change to the earlier file after that is not read.
      writePreferences(earlierFile, "changed-later");
      QCOMPARE(home.Run({"--port", "demo", "set", "Pn104", "400"}).exitCode, 0);
      QVERIFY(!QFileInfo::exists(home.Path("changed-later/write-journal.jsonl")));
    }
  }

  // qaltctl starts a new journal file at the size the preferences file names, and the command
  // history reads the earlier file and the new one, oldest first.
  void journalStartsANewFileAtTheSizeSet_data() {
    QTest::addColumn<QByteArray>("setting");  // journalMaxMegabytes; null: none
    QTest::addColumn<bool>("newFile");
    QTest::newRow("1 MB set: a new file") << QByteArray("1") << true;
    QTest::newRow("none set: 10 MB, the same file") << QByteArray() << false;
    QTest::newRow("zero set: 10 MB, the same file") << QByteArray("0") << false;
  }
  void journalStartsANewFileAtTheSizeSet() {
    QFETCH(QByteArray, setting);
    QFETCH(bool, newFile);
    UserHome home;
    QVERIFY(QDir().mkpath(home.Path("config/qalt")));
    test::WriteBytes(home.Path("config/qalt/qalt.ini"),
                     setting.isNull() ? QByteArray() : "journalMaxMegabytes=" + setting + "\n");
    // A little over a megabyte of earlier writes, in a journal that has not started a new file.
    const JournalFile earlier(home.Journal().toStdString(), {.sizeLimit = 100 * 1024 * 1024});
    WriteRecord record{
        "2026-12-15T10:04:05.123+01:00", "COM3", "", "", 0, "", "0000", "0", true, kCauseWrite,
        std::string(1000, 'x')};
    constexpr int kEarlier = 1100;
    for (int number = 0; number < kEarlier; ++number) {
      record.parameter = std::uint16_t(number % 1000);
      QVERIFY(!earlier.Append(record));
    }
    QVERIFY(QFileInfo(home.Journal()).size() > 1024 * 1024);

    QCOMPARE(home.Run({"--port", "demo", "set", "Pn104", "400"}).exitCode, 0);

    const QString firstGeneration = home.DataFolder() + "/write-journal.1.jsonl";
    QCOMPARE(QFileInfo::exists(firstGeneration), newFile);
    QCOMPARE(int(test::ReadBytes(home.Journal()).count('\n')), newFile ? 1 : kEarlier + 1);
    const test::QaltctlResult listing = home.Run({"history", "--csv"});
    QCOMPARE(listing.exitCode, 0);
    const QStringList lines = listing.out.trimmed().split('\n');
    QCOMPARE(lines.size(), 1 + kEarlier + 1);
    QVERIFY(lines[1].contains(",COM3,"));
    QVERIFY2(lines.back().contains(",demo,") && lines.back().contains(",Pn104,"),
             qPrintable(lines.back()));
  }

  // The command history --csv opened in a spreadsheet program shows each value text as the journal
  // holds it: 0190, 00E5 and 1-7-1, not 190, 0 or a date.
  void journalCsvOpensInASpreadsheetAsWritten() {
    if (test::CalcProgram().isEmpty()) QSKIP("LibreOffice (soffice) is not installed");
    UserHome home;
    const std::vector<WriteRecord> records = test::RecordsWithAwkwardTexts();
    const JournalFile journal(home.Journal().toStdString());
    for (const WriteRecord& record : records) QVERIFY(!journal.Append(record));

    const test::QaltctlResult csv = home.Run({"history", "--csv"});

    QCOMPARE(csv.exitCode, 0);
    test::WriteBytes(home.Path("history.csv"), csv.out.toUtf8());
    test::CheckWriteRecordsInCalc(test::OpenInCalc(home.Path("history.csv")), records);
  }

  // diff --names describes the parameters in the window's language: the one last chosen in the
  // window (its preferences file), else the system locale's; --lang chooses another.
  void namedDiffSpeaksTheWindowsLanguage_data() {
    QTest::addColumn<QByteArray>("saved");  // the window's displayLanguage; null: never chosen
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("description");
    const QString english = "Internal speed 1";
    const QString chinese = "內部速度 1";
    QTest::newRow("never chosen, English locale")
        << QByteArray() << "en_US.UTF-8" << QStringList() << english;
    QTest::newRow("never chosen, Taiwan")
        << QByteArray() << "zh_TW.UTF-8" << QStringList() << chinese;
    // Both Chinese locales are expected to give the same description.
    QTest::newRow("never chosen, mainland")
        << QByteArray() << "zh_CN.UTF-8" << QStringList() << chinese;
    QTest::newRow("English chosen, Taiwan")
        << QByteArray("0") << "zh_TW.UTF-8" << QStringList() << english;
    QTest::newRow("Chinese chosen, English locale")
        << QByteArray("1") << "en_US.UTF-8" << QStringList() << chinese;
    // This row and the next set the option against the saved choice, and the option must win.
    QTest::newRow("Chinese chosen, --lang en")
        << QByteArray("1") << "zh_TW.UTF-8" << QStringList{"--lang", "en"} << english;
    QTest::newRow("English chosen, --lang=zh")
        << QByteArray("0") << "en_US.UTF-8" << QStringList{"--lang=zh"} << chinese;
  }
  void namedDiffSpeaksTheWindowsLanguage() {
    QFETCH(QByteArray, saved);
    QFETCH(QString, locale);
    QFETCH(QStringList, options);
    QFETCH(QString, description);
    UserHome home;
    // Null means that no settings file is written at all, which is a different case from a saved
    // "0", the choice of English.
    if (!saved.isNull()) {
      QVERIFY(QDir().mkpath(home.Path("config/qalt")));
      test::WriteBytes(home.Path("config/qalt/qalt.ini"), "[view]\ndisplayLanguage=" + saved);
    }
    // Only Pn304 differs, F448 (-3000) against 0064 (100). Pn100 is equal and makes the total 2,
    // so the output is one described line and the summary.
    test::WriteBytes(home.Path("one.qalt"), "P304F448\r\nP1000190\r\n");
    test::WriteBytes(home.Path("two.qalt"), "P3040064\r\nP1000190\r\n");

    const test::QaltctlResult result = home.Run(
        QStringList{"diff", home.Path("one.qalt"), home.Path("two.qalt"), "--names"} + options,
        locale);

    QCOMPARE(result.exitCode, 1);
    QCOMPARE(result.out, "Pn304 file1=F448 file2=0064  " + description +
                             ": file1 -3000 RPM, file2 100 RPM\n1 of 2 parameters differ\n");
  }

  // --lang chooses the language of --names only: without it, it is a mistake on the command line.
  void languageWithoutNamesIsAUsageError_data() {
    QTest::addColumn<QStringList>("arguments");
    // The files in this test have equal content, so without the mistake the diff would end with 0;
    // the exit code 2 can only come from the command line.
    QTest::newRow("two files") << QStringList{"diff", "{one}", "{two}", "--lang", "zh"};
    QTest::newRow("two files, --lang=en") << QStringList{"diff", "--lang=en", "{one}", "{two}"};
    QTest::newRow("a file and a drive")
        << QStringList{"--port", "demo", "diff", "{one}", "--lang", "en"};
  }
  void languageWithoutNamesIsAUsageError() {
    QFETCH(QStringList, arguments);
    UserHome home;
    test::WriteBytes(home.Path("one.qalt"), "P3040064\r\n");
    test::WriteBytes(home.Path("two.qalt"), "P3040064\r\n");
    // The paths are known only once the home exists, so the rows carry placeholders that are
    // filled in here.
    arguments.replaceInStrings("{one}", home.Path("one.qalt"));
    arguments.replaceInStrings("{two}", home.Path("two.qalt"));

    const test::QaltctlResult result = home.Run(arguments);

    QCOMPARE(result.exitCode, 2);
    QCOMPARE(result.out, QString());
    // The whole of standard error is compared, so nothing else may be reported beside this
    // sentence.
    QCOMPARE(result.err,
             "qaltctl: diff --lang chooses the language of --names: give --names too (see "
             "qaltctl --help)\n");
  }

  void historyCommandPrintsTheJournal() {
    UserHome home;
    QCOMPARE(home.Run({"--port", "demo", "set", "Pn104", "400"}).exitCode, 0);

    const test::QaltctlResult text = home.Run({"history"});
    QCOMPARE(text.exitCode, 0);
    QVERIFY2(text.out.contains("  demo  Pn104  00C8 -> 0190 (400)  accepted  set\n"),
             qPrintable(text.out));

    const test::QaltctlResult csv = home.Run({"history", "--csv", "--since", "2000-01-01"});
    QCOMPARE(csv.exitCode, 0);
    const QStringList lines = csv.out.trimmed().split('\n');
    QCOMPARE(lines.size(), 2);
    QVERIFY(lines[0].startsWith("time,port,model,version,parameter"));
    QVERIFY(lines[1].contains(",demo,"));

    const test::QaltctlResult later = home.Run({"history", "--since", "2999-01-01T00:00:00Z"});
    QCOMPARE(later.exitCode, 0);
    QCOMPARE(later.out, QString());
    QCOMPARE(home.Run({"history", "--since", "yesterday"}).exitCode, 2);
  }
};

}  // namespace qalt

QTEST_GUILESS_MAIN(qalt::TestQaltctlJournal)
#include "tst_qaltctl_journal.moc"
