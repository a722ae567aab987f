// SPDX-License-Identifier: GPL-3.0-or-later
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <filesystem>
#include <string>
#include <vector>

#include "catalogue/catalogue.h"
#include "parameter_files/atomic_file.h"
#include "parameter_files/parameter_file.h"
#include "parameter_files/parameter_file_reader.h"
#include "parameter_files/transfer_table.h"
#include "support/files.h"
#include "values/parameter_number.h"
#include "values/value_store.h"

namespace qalt {
namespace {

// Checks how parameter files are formatted, read, named and put on disk. Records go through
// CheckRecords as bare tokens or through ReadParameterFile as whole files in a temporary folder,
// and a refused file is recognised by a part of its error message. Formatting starts from a store
// filled for every transferred number, with Pn305 as the one that varies. The last test overwrites
// a target through WriteFileAtomically and looks at the folder afterwards. In the tables that have
// a `refusal` column, an empty text means success is expected.
QStringList Described(const std::vector<CheckedRecord>& records) {
  QStringList described;
  for (const CheckedRecord& record : records) {
    described << QString::fromStdString(ParameterName(record.number) + "=" + record.valueText);
  }
  return described;
}

// One token a line.
std::vector<RecordToken> Tokens(const QStringList& list) {
  std::vector<RecordToken> tokens;
  for (const QString& token : list) tokens.push_back({token.toStdString(), tokens.size() + 1});
  return tokens;
}

// A record of every parameter Save writes, in table order.
QByteArray WholeFile() {
  QByteArray content;
  for (const std::uint16_t number : TransferNumbers()) {
    // FormatRecord gives the record without a line end; the carriage return and line feed are
    // added here, making ten bytes a record.
    content += QByteArray::fromStdString(FormatRecord(number, "0001")) + "\r\n";
  }
  return content;
}

using test::ReadBytes;
using test::WriteBytes;

}  // namespace

class TestParameterFile : public QObject {
  Q_OBJECT

 private slots:
  void takesRecordsByTheirFields_data();
  void takesRecordsByTheirFields();
  void takesOrRefusesAWholeFile_data();
  void takesOrRefusesAWholeFile();
  void namesTheSavedFile_data();
  void namesTheSavedFile();
  void replacesAFileWhole_data();
  void replacesAFileWhole();
  void refusesToFormatAGarbledValue_data();
  void refusesToFormatAGarbledValue();
};

void TestParameterFile::refusesToFormatAGarbledValue_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<bool>("fromDrive");
  QTest::addColumn<QString>("refusal");  // how the refusal begins; empty: the file is written
  QTest::newRow("four digits") << "0BB8" << true << "";
  QTest::newRow("lower case") << "0bb8" << true << "";
  // "None" is a proper reply of a drive without the parameter, so it may be saved. It has four
  // characters like any value, and the file keeps its size.
  QTest::newRow("the drive lacks it") << "None" << true << "";
  QTest::newRow("garbled reply") << "#?Z!" << true << "Pn305 was read as '#?Z!'";
  QTest::newRow("never read") << "" << false << "Pn305 has no value";
  // The text is well formed here; what rules it out is that it was entered and not reported by the
  // drive.
  QTest::newRow("typed, not accepted by the drive")
      << "0BB8" << false << "Pn305 holds a value the drive has not confirmed";
}

// A file Save writes must be one Open takes, and must hold the drive's own parameters: a garbled
// reply, or a value the drive never reported nor accepted, ends Save instead.
void TestParameterFile::refusesToFormatAGarbledValue() {
  QFETCH(QString, text);
  QFETCH(bool, fromDrive);
  QFETCH(QString, refusal);
  ValueStore store{CatalogueValueSets()};
  for (const std::uint16_t number : TransferNumbers()) {
    // Pn305 is left without a value, so each row decides alone what the store holds for it. All
    // others have a valid text and cannot cause a refusal.
    if (number != 305) store.StoreDriveText(number, "0000");
  }
  if (fromDrive) {
    store.StoreDriveText(305, text.toStdString(), SignedReading::Keep);  // a reply, garbled or not
  } else if (!text.isEmpty()) {
    // With `fromDrive` false and an empty text neither branch runs, which is the "never read" row.
    store.StoreEnteredText(305, text.toStdString());
  }
  try {
    const std::string content = FormatParameterFile(store);
    QVERIFY(refusal.isEmpty());
    // 311 records of ten bytes each: P, three digits of number, four characters of value and the
    // two-byte line end.
    QCOMPARE(content.size(), std::size_t{3110});
  } catch (const std::runtime_error& error) {
    QVERIFY2(QString(error.what()).startsWith(refusal), error.what());
    // Needed beside the check above: every message starts with an empty text, so an unexpected
    // refusal would otherwise pass.
    QVERIFY(!refusal.isEmpty());
  }
}

void TestParameterFile::takesRecordsByTheirFields_data() {
  QTest::addColumn<QStringList>("tokens");
  QTest::addColumn<QStringList>("records");
  // Positions 2 to 4 hold the number and 5 to 8 the value: P, 100, 0123. The trailing 99 is
  // dropped without an error.
  QTest::newRow("characters after position 8 ignored")
      << QStringList{"P100012399"} << QStringList{"Pn100=0123"};
  QTest::newRow("eleven characters fit") << QStringList{"P1000123ABC"} << QStringList{"Pn100=0123"};
  QTest::newRow("position 1 not examined") << QStringList{"X1000123"} << QStringList{"Pn100=0123"};
  QTest::newRow("lower case kept as written")
      << QStringList{"P10000ab"} << QStringList{"Pn100=00ab"};
  QTest::newRow("None kept") << QStringList{"P305None"} << QStringList{"Pn305=None"};
  // A record of sheet 8 is no error; it is left out and the records after it are still taken.
  QTest::newRow("sheet 8 dropped")
      << QStringList{"P8000001", "P1000002"} << QStringList{"Pn100=0002"};
  // Each number lies one past the last slot of its sheet: the last ones are Pn003, Pn120, Pn988
  // and Pn749. Such records vanish quietly, so the result is empty, not a refusal.
  QTest::newRow("index past the sheet's slots dropped")
      << QStringList{"P0040001", "P1210001", "P9890001", "P7500001"} << QStringList{};
  // Records are not sorted here: Pn988, the last slot of its sheet, stays ahead of Pn100.
  QTest::newRow("file order kept") << QStringList{"P9880001", "P1000001", "P1010002"}
                                   << QStringList{"Pn988=0001", "Pn100=0001", "Pn101=0002"};
}

void TestParameterFile::takesRecordsByTheirFields() {
  QFETCH(QStringList, tokens);
  QFETCH(QStringList, records);
  QCOMPARE(Described(CheckRecords(Tokens(tokens))), records);
}

// The count in `records` matters only for rows with an empty refusal; the refused rows carry 0 as
// a filler.
void TestParameterFile::takesOrRefusesAWholeFile_data() {
  QTest::addColumn<QByteArray>("content");
  QTest::addColumn<int>("records");
  QTest::addColumn<QString>("refusal");
  const QByteArray full = WholeFile();
  QTest::newRow("a whole file") << full << 311 << "";
  QTest::newRow("a whole file and blank lines after it") << full + "\r\n \r\n\t" << 311 << "";
  // Pn904 is already in the full file, so this record is also a repeat. The message must still be
  // the one about the 311 records, so that check comes before the one for repeats.
  QTest::newRow("a record after the 311th")
      << full + "P9040001\r\n"
      << 0 << "line 312, \"P9040001\", comes after the 311 records a parameter file holds";
  // The extra token is malformed as well, yet it is refused for its place after the last record
  // and not for its form.
  QTest::newRow("text after the 311th record")
      << full + "PX000000 junk\r\n"
      << 0 << "line 312, \"PX000000\", comes after the 311";
  QTest::newRow("a record too many after the other records of its line")
      << full.left(full.size() - 2) + " P8000001\r\n"
      << 0 << "line 311, \"P8000001\", comes after";
  QByteArray repeated = full;
  // Pn102's record is exchanged for one of Pn904, so the count stays at 311 and the limit cannot
  // be what refuses the file. The exchanged record stands earlier, so the regular Pn904 record is
  // reported as the second.
  repeated.replace(FormatRecord(102, "0001").c_str(), FormatRecord(904, "0BB8").c_str());
  QTest::newRow("two records of one parameter in a whole file")
      << repeated << 0 << "is a second record of Pn904, after line";
  QTest::newRow("two records of one parameter, lines counted across blanks")
      << QByteArray("P1000001\r\n\r\nP3050BB8 P1000002\r\n") << 0
      << "line 3, \"P1000002\", is a second record of Pn100, after line 1";
  QTest::newRow("two records of one parameter, the same value")
      << QByteArray("P1000001\nP1000001\n") << 0
      << "line 2, \"P1000001\", is a second record of Pn100, after line 1";
  // Repeats are looked for before sheet 8 is dropped; otherwise this file would be accepted with
  // one record.
  QTest::newRow("two records of a sheet 8 parameter")
      << QByteArray("P8000001\r\nP1000001\r\nP8000001\r\n") << 0
      << "line 3, \"P8000001\", is a second record of Pn800, after line 1";
  QTest::newRow("no line ends needed") << QByteArray("P0000071 P0010000") << 2 << "";
  QTest::newRow("last line without CR LF") << QByteArray("P0000071\r\nP0010000") << 2 << "";
  QTest::newRow("a huge token is cut, not taken whole")
      << QByteArray(100000, 'P') << 0
      << "line 1, \"PPPPPPPPPPPP...\", is longer than 11 characters";
  // The bytes that cannot be printed appear as question marks in the message, one for each byte,
  // while the printable zz stays.
  QTest::newRow("bytes that are no text")
      << QByteArray("P0000071 \x01\xff\x80zz") << 0 << "line 1, \"???zz\", has a sheet digit";
  QTest::newRow("a bad record named by its line")
      << QByteArray("P0000071\n\nP0010000\n\nP0020G00\n") << 0
      << "line 5, \"P0020G00\", has the value text";
}

void TestParameterFile::takesOrRefusesAWholeFile() {
  QFETCH(QByteArray, content);
  QFETCH(int, records);
  QFETCH(QString, refusal);
  QTemporaryDir dir;
  const QString path = dir.filePath("f.qalt");
  WriteBytes(path, content);
  try {
    const std::vector<CheckedRecord> read = ReadParameterFile(path.toStdString());
    QVERIFY2(refusal.isEmpty(), "accepted a file it should refuse");
    QCOMPARE(int(read.size()), records);
  } catch (const ParameterFileError& error) {
    // A message contains any empty text, so the first condition is what fails a row whose file
    // should have been accepted.
    QVERIFY2(!refusal.isEmpty() && QString(error.what()).contains(refusal), error.what());
  }
}

void TestParameterFile::namesTheSavedFile_data() {
  QTest::addColumn<QString>("chosen");
  QTest::addColumn<QString>("saved");
  // The backslash counts as a separator on every platform. The .qalt in the folder's name must not
  // pass for the file's extension, so x still gets one.
  QTest::newRow("backslash ends a folder") << "C:\\v1.qalt\\x"
                                           << "C:\\v1.qalt\\x.qalt";
  QTest::newRow("name that is only the extension") << "/tmp/.qalt"
                                                   << "/tmp/.qalt";
  QTest::newRow("empty extension after a dot") << "x."
                                               << "x..qalt";
  // The extension is matched by exact case, so .QALT does not count and a second one is added.
  QTest::newRow("extension in another case") << "D:\\DATA.QALT"
                                             << "D:\\DATA.QALT.qalt";
}

void TestParameterFile::namesTheSavedFile() {
  QFETCH(QString, chosen);
  QFETCH(QString, saved);
  QCOMPARE(QString::fromStdString(WithParameterFileExtension(chosen.toStdString())), saved);
}

namespace {
// What stands at the target path before the write. The rows carry it as an int, which Qt Test can
// hold without the enum being known to its type system.
enum class Existing { Nothing, OwnerOnly, SymbolicLink };
}

void TestParameterFile::replacesAFileWhole_data() {
  QTest::addColumn<int>("existing");
  QTest::newRow("new file") << int(Existing::Nothing);
  QTest::newRow("an old file keeps its permissions") << int(Existing::OwnerOnly);
#ifndef Q_OS_WIN
  // Left out on Windows, where creating a symbolic link usually needs a special privilege.
  QTest::newRow("a link stays a link") << int(Existing::SymbolicLink);
#endif
}

void TestParameterFile::replacesAFileWhole() {
  QFETCH(int, existing);
  namespace fs = std::filesystem;
  QTemporaryDir dir;
  const fs::path target = dir.filePath("p.qalt").toStdString();
  const fs::path real = dir.filePath("real.qalt").toStdString();
  const auto permissions = fs::perms::owner_read | fs::perms::owner_write;
  if (Existing(existing) == Existing::OwnerOnly) {
    WriteBytes(dir.filePath("p.qalt"), "old old old old");
    fs::permissions(target, permissions);
  }
  if (Existing(existing) == Existing::SymbolicLink) {
    WriteBytes(dir.filePath("real.qalt"), "old");
    // The first argument is what the link points to and the second is the link itself, so the
    // write below goes to a path that is only a link.
    fs::create_symlink(real, target);
  }

  WriteFileAtomically(target, "P0000071\r\n");

  QCOMPARE(ReadBytes(dir.filePath("p.qalt")), QByteArray("P0000071\r\n"));
  // Counts the folder's entries to catch a temporary file left behind. With a link, two are right:
  // the link and the file it points to.
  const int files = int(std::distance(fs::directory_iterator(dir.path().toStdString()), {}));
  QCOMPARE(files, Existing(existing) == Existing::SymbolicLink ? 2 : 1);
  if (Existing(existing) == Existing::OwnerOnly) {
    // A file newly created in the old one's place would get default permissions, so the old ones
    // have to be carried over.
    QCOMPARE(fs::status(target).permissions(), permissions);
  }
  if (Existing(existing) == Existing::SymbolicLink) {
    // Renaming a new file onto the link's own path would turn the link into a regular file and
    // leave real.qalt with its old content. Both checks together rule that out.
    QVERIFY(fs::is_symlink(target));
    QCOMPARE(ReadBytes(dir.filePath("real.qalt")), QByteArray("P0000071\r\n"));
  }
}

}  // namespace qalt

QTEST_GUILESS_MAIN(qalt::TestParameterFile)
#include "tst_parameter_file.moc"
