// SPDX-License-Identifier: GPL-3.0-or-later
#include <QTemporaryDir>
#include <QTest>
#include <fstream>

#include "journal/journal_file.h"
#include "journal/journal_line.h"

namespace qalt {
namespace {

// The fields are filled by position: time, port, model, version, parameter, before, after, shown,
// accepted, cause and backup. This is also the order of the journal line, so a field added to
// WriteRecord in between shifts the values here.
WriteRecord Sample() {
  return {"2026-12-15T10:04:05.123+01:00",
          "/dev/ttyUSB0",
          "0071",
          "0106",
          104,
          "00C8",
          "0190",
          "400",
          true,
          kCauseEdit,
          ""};
}

}  // namespace

// The journal's lines: every field in a fixed order, read back as written, whatever the texts
// hold; lines that are not records are skipped rather than misread.
class TestJournalLine : public QObject {
  Q_OBJECT

 private slots:
  // The number 104 is written as the name Pn104, `accepted` as a bare boolean, and the empty
  // backup as an empty text rather than left out. The line carries no line break of its own.
  void lineHoldsEveryFieldInOrder() {
    QCOMPARE(ToJournalLine(Sample()),
             std::string("{\"time\":\"2026-12-15T10:04:05.123+01:00\",\"port\":\"/dev/ttyUSB0\","
                         "\"model\":\"0071\",\"version\":\"0106\",\"parameter\":\"Pn104\","
                         "\"before\":\"00C8\",\"after\":\"0190\",\"shown\":\"400\","
                         "\"accepted\":true,\"cause\":\"edit\",\"backup\":\"\"}"));
  }

  // The port stands for any text field. Each row holds characters that would end the JSON string
  // early, break the line or be lost if they were written without escaping or in the wrong
  // encoding.
  void readsBackWhatItWrote_data() {
    QTest::addColumn<QString>("port");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("plain") << "COM3" << true;
    QTest::newRow("refused") << "COM3" << false;
    QTest::newRow("quotes and backslashes") << "\\\\.\\COM12 \"left\"" << true;
    QTest::newRow("line breaks and tabs") << "a\nb\r\tc" << true;
    // JSON allows no raw control characters inside a string, so this one can only survive as an
    // escape.
    QTest::newRow("control character") << QString("x") + QChar(1) + "y" << true;
    QTest::newRow("not ASCII") << "/dev/serial/by-id/usb-伺服-if00" << true;
  }
  void readsBackWhatItWrote() {
    QFETCH(QString, port);
    QFETCH(bool, accepted);
    WriteRecord record = Sample();
    record.port = port.toStdString();
    record.accepted = accepted;
    // Windows paths test the escaping of backslashes: unescaped, the \b of \backups would read as
    // a backspace.
    record.backup = "C:\\Users\\me\\backups\\drive 1.qalt";
    const std::string line = ToJournalLine(record);
    // The journal is read line by line, so a raw line break inside a record would split it into
    // two unreadable halves.
    QVERIFY(line.find('\n') == std::string::npos);
    // Comparing optionals makes a line that fails to parse fail the test too, without
    // dereferencing an empty result.
    QCOMPARE(ParseJournalLine(line), std::optional<WriteRecord>(record));
  }

  // The rows for a bad parameter, a bad `accepted` and a bad escape are otherwise well formed, so
  // each can be rejected only for the one thing its name says.
  void skipsWhatIsNotARecord_data() {
    QTest::addColumn<QString>("line");
    const std::string whole = ToJournalLine(Sample());
    QTest::newRow("cut short") << QString::fromStdString(whole.substr(0, whole.size() / 2));
    QTest::newRow("empty") << "";
    QTest::newRow("not an object") << "[1,2]";
    QTest::newRow("no parameter") << "{\"accepted\":true}";
    QTest::newRow("parameter not a name") << "{\"parameter\":\"Pnx\",\"accepted\":true}";
    QTest::newRow("accepted not a boolean") << "{\"parameter\":\"Pn104\",\"accepted\":\"yes\"}";
    // A complete record followed by one more character is no record either: the parser has to
    // reach the end of the line.
    QTest::newRow("trailing text") << QString::fromStdString(whole + "x");
    QTest::newRow("bad escape")
        << "{\"parameter\":\"Pn104\",\"accepted\":true,\"port\":\"\\u00zz\"}";
  }
  void skipsWhatIsNotARecord() {
    QFETCH(QString, line);
    QVERIFY(!ParseJournalLine(line.toStdString()));
  }

  // The value texts as formulas that give the text, so that a spreadsheet keeps 0071 and 00C8 as
  // written; the other fields plain, quoted only where they hold a comma, a quote or a line break.
  void csvWritesValueTextsAsTextsAndQuotesWhatNeedsIt() {
    // The text 0071 becomes the formula ="0071"; as a CSV field that formula is quoted and its own
    // quotes are doubled, giving "=""0071""". The empty backup leaves the line ending in a comma.
    WriteRecord record = Sample();
    record.port = "COM3";
    record.cause = "upload";
    QCOMPARE(ToCsvLine(record),
             std::string(R"(2026-12-15T10:04:05.123+01:00,COM3,"=""0071""","=""0106""",Pn104,)"
                         R"("=""00C8""","=""0190""","=""400""",yes,upload,)"));
    // Now the cases that differ: empty value texts leave empty cells instead of formulas, and
    // plain fields with a comma or quote are quoted.
    record.port = "a,\"b\"";
    record.model.clear();
    record.version.clear();
    record.before.clear();
    // These quotes are doubled twice, once for the formula and once for the CSV field, so each
    // becomes four. After the last 1 come seven: four for the text's quote, two for the end of the
    // formula, one for the end of the field.
    record.shown = "say \"1-7-1\"";
    record.accepted = false;
    record.backup = "C:\\backups\\drive, 1.qalt";
    QCOMPARE(ToCsvLine(record),
             std::string(R"(2026-12-15T10:04:05.123+01:00,"a,""b""",,,Pn104,,"=""0190""",)"
                         R"("=""say """"1-7-1""""""",no,upload,"C:\backups\drive, 1.qalt")"));
  }

  // The folder does not exist yet, so the first Append has to create it. It also has to come
  // before the stream below, because std::ofstream makes no folders.
  void fileIsAppendedToAndReadBack() {
    QTemporaryDir dir;
    const JournalFile journal(dir.filePath("new folder/journal.jsonl").toStdString());
    WriteRecord second = Sample();
    // A different parameter number tells the two records apart, so a swapped or repeated record
    // would show.
    second.parameter = 105;
    QVERIFY(!journal.Append(Sample()));
    {
      // A line cut short by a full disk, then more records after it.
      std::ofstream file(journal.Path(), std::ios::app);
      // The block closes the stream, so the broken line is in the file before the next Append
      // opens it.
      file << "{\"time\":\"2026";
      file << '\n';
    }
    QVERIFY(!journal.Append(second));
    QCOMPARE(journal.ReadAll(), (std::vector<WriteRecord>{Sample(), second}));
  }

  // A plain file stands where the journal's folder would have to be, so neither the folder nor the
  // journal can be created. Append reports this in its return value, and ReadAll gives an empty
  // list rather than an error.
  void fileThatCannotBeWrittenSaysWhy() {
    QTemporaryDir dir;
    std::ofstream(dir.filePath("plain file").toStdString()) << "x";
    const JournalFile journal(dir.filePath("plain file/journal.jsonl").toStdString());
    const std::optional<CoreMessage> failure = journal.Append(Sample());
    QVERIFY(failure);
    QVERIFY2(failure->English().find("journal") != std::string::npos, failure->English().c_str());
    QVERIFY(journal.ReadAll().empty());
  }
};

}  // namespace qalt

QTEST_GUILESS_MAIN(qalt::TestJournalLine)
#include "tst_journal_line.moc"
