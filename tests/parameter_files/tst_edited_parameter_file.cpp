// SPDX-License-Identifier: GPL-3.0-or-later
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <string>
#include <vector>

#include "editing/edit_check.h"
#include "editing/sheet_refresh.h"
#include "editing/write_back.h"
#include "parameter_files/atomic_file.h"
#include "parameter_files/edited_parameter_file.h"
#include "parameter_files/parameter_file.h"
#include "parameter_files/parameter_file_reader.h"
#include "parameter_files/parameter_transfer.h"
#include "support/files.h"
#include "support/sim_link_rig.h"
#include "values/conversion_error.h"
#include "values/value_text.h"

namespace qalt {
namespace {

using Edits = QList<QPair<int, QString>>;

// A simulated drive, the file Save writes for it, and the two ways an entry can go: to the
// drive, checked and written back as the grid does it, or into the file, checked and kept.
struct TwoTargets {
  test::SimLinkRig rig;
  QTemporaryDir folder;
  // Built from folder, so it has to be declared after it: members are initialized in the order of
  // their declaration.
  QString path = folder.filePath("drive.qalt");

  // Pn904 is set before anything is read or saved, so the drive and its file start from the same
  // speed limit. With 1500, an entry of 1501 for Pn304 is refused by both.
  explicit TwoTargets(int maxSpeed = 3000) {
    rig.drive.SetValueText(904, ValueTextFromNumber(maxSpeed));
    rig.state.EnterParameterMode();
  }

  QByteArray SaveDrive() {
    // Reads everything over the link again before formatting, so the result shows what the drive
    // holds now and not what an earlier entry left in the store.
    ReadAllParameters(rig.link, rig.store, [](int) {});
    return QByteArray::fromStdString(FormatParameterFile(rig.store));
  }

  void WriteDriveFile() { test::WriteBytes(path, SaveDrive()); }

  // The grid's path to the drive: the sheet is read (Pn904 first, its limits), the entry is
  // checked, stored and the sheet's marks written back.
  EditVerdict EnterOnDrive(int number, const QString& entry) {
    const auto n = static_cast<std::uint16_t>(number);
    // The sheet is the number divided by 100: Pn304 is on sheet 3, Pn000 on sheet 0.
    RefreshParameterSheet(rig.link, rig.store, static_cast<std::uint16_t>(n / 100));
    // FindRule's result is used without a check, so callers may only pass numbers that have a
    // rule.
    const EditVerdict verdict = CheckEdit(*FindRule(n), entry.toStdString(), rig.store);
    // Only an accepted entry reaches the store, yet the write-back below runs for every verdict. A
    // refused entry that changed the drive after all would show up in the comparisons.
    if (verdict.kind == EditVerdict::Accepted) rig.store.StoreEnteredText(n, verdict.valueText);
    WriteBack(rig.link, rig.store, static_cast<std::uint16_t>(n / 100), {n});
    return verdict;
  }
};

// The value text the file holds for a parameter.
std::string TextInFile(const QString& path, int number) {
  std::string text;
  // Reads from disk, so it shows what Save really wrote. A parameter without a record gives an
  // empty text, and of several records for one number the last counts.
  for (const CheckedRecord& record : ReadParameterFile(path.toStdString())) {
    if (record.number == number) text = record.valueText;
  }
  return text;
}

}  // namespace

// The tests share no state: each builds its own temporary folder and file, so they can run alone
// or in any order.
class TestEditedParameterFile : public QObject {
  Q_OBJECT

 private slots:
  void rulesActOnTheFileAsOnTheDrive_data();
  void rulesActOnTheFileAsOnTheDrive();
  void editedFileEqualsTheFileOfTheDriveAfterTheSameEdits_data();
  void editedFileEqualsTheFileOfTheDriveAfterTheSameEdits();
  void fileSavedUnchangedKeepsEveryByte();
  void fileNotWrittenBySaveIsSavedInSavesForm_data();
  void fileNotWrittenBySaveIsSavedInSavesForm();
  void fileLackingAParameterIsRefused();
  void entryThatIsNotAnIntegerChangesNothing();
  void failedSaveKeepsTheMarksAndTheFile();
};

// One table, two targets: every case is entered on the drive and into the file the drive
// saved, and both must come to the same verdict and the same value text.
void TestEditedParameterFile::rulesActOnTheFileAsOnTheDrive_data() {
  QTest::addColumn<int>("maxSpeed");
  QTest::addColumn<int>("number");
  QTest::addColumn<QString>("entry");
  QTest::addColumn<int>("verdict");

  // Verdicts travel through the table as int, which Qt Test can store and print without further
  // registration.
  const int accepted = EditVerdict::Accepted;
  const int rejected = EditVerdict::Rejected;
  QTest::newRow("Pn001 within") << 3000 << 1 << "29" << accepted;
  QTest::newRow("Pn001 above") << 3000 << 1 << "31" << rejected;
  QTest::newRow("Pn202 at its top") << 3000 << 202 << "65535" << accepted;
  // One past the largest 16-bit value: it has to be refused, not wrapped round to 0.
  QTest::newRow("Pn202 past 16 bits") << 3000 << 202 << "65536" << rejected;
  QTest::newRow("Pn213 signed bottom") << 3000 << 213 << "-9999" << accepted;
  QTest::newRow("Pn908 signed below") << 3000 << 908 << "-3601" << rejected;
  QTest::newRow("Pn304 at the speed") << 3000 << 304 << "-3000" << accepted;
  QTest::newRow("Pn304 past the speed") << 3000 << 304 << "3001" << rejected;
  // Together with the 3000 rows this shows that the limit of Pn304 follows Pn904 and is not fixed:
  // 1501 is within 3000 but past 1500.
  QTest::newRow("Pn304 other speed") << 1500 << 304 << "1501" << rejected;
  QTest::newRow("Pn406 unsigned speed") << 3000 << 406 << "2999" << accepted;
  QTest::newRow("Pn407 -1 only at top") << 3000 << 407 << "0" << rejected;
  QTest::newRow("Pn708 past the speed") << 2000 << 708 << "2001" << rejected;
  QTest::newRow("Pn743 above its column") << 3000 << 743 << "5000" << accepted;
  QTest::newRow("Pn985 below") << 3000 << 985 << "999" << rejected;
  QTest::newRow("Pn000 digits") << 3000 << 0 << "1-7-1" << accepted;
  QTest::newRow("Pn000 second field") << 3000 << 0 << "1-8-0" << rejected;
  QTest::newRow("Pn512 two pairs") << 3000 << 512 << "10-05" << accepted;
  QTest::newRow("Pn525 number and digit") << 3000 << 525 << "46-1" << accepted;
  QTest::newRow("Pn525 pair too big") << 3000 << 525 << "47-0" << rejected;
  QTest::newRow("Pn902 leading digits") << 3000 << 902 << "1-3-1" << accepted;
}

void TestEditedParameterFile::rulesActOnTheFileAsOnTheDrive() {
  QFETCH(int, maxSpeed);
  QFETCH(int, number);
  QFETCH(QString, entry);
  QFETCH(int, verdict);

  TwoTargets targets(maxSpeed);
  targets.WriteDriveFile();
  // Opened before the entry is made on the drive, so both targets start from the same values.
  EditedParameterFile file(targets.path.toStdString());

  const EditVerdict onDrive = targets.EnterOnDrive(number, entry);
  const EditVerdict inFile = file.Enter(static_cast<std::uint16_t>(number), entry.toStdString());
  // Saved after a refused entry too: the file must then still hold the old value, as the drive
  // does.
  file.Save();

  QCOMPARE(int(onDrive.kind), verdict);
  QCOMPARE(int(inFile.kind), verdict);
  QCOMPARE(inFile.previousValue, onDrive.previousValue);
  QCOMPARE(inFile.message, onDrive.message);
  QCOMPARE(TextInFile(targets.path, number),
           targets.rig.drive.ValueText(static_cast<std::uint16_t>(number)));
}

void TestEditedParameterFile::editedFileEqualsTheFileOfTheDriveAfterTheSameEdits_data() {
  QTest::addColumn<Edits>("edits");
  QTest::newRow("number, signed, digit group")
      << Edits{{100, "2000"}, {908, "-3600"}, {0, "1-7-1"}, {525, "12-1"}};
  // The new Pn904 moves the limit of Pn304 before it is checked, in both.
  QTest::newRow("speed limit raised first") << Edits{{904, "5000"}, {304, "4500"}};
  // The refused 31 comes after the accepted 29 for the same parameter, so 29 has to survive in
  // both targets, and the later entries must still go through.
  QTest::newRow("refused entry between")
      << Edits{{1, "29"}, {1, "31"}, {213, "-9999"}, {512, "10-05"}};
}

void TestEditedParameterFile::editedFileEqualsTheFileOfTheDriveAfterTheSameEdits() {
  QFETCH(Edits, edits);
  TwoTargets targets;
  targets.WriteDriveFile();
  EditedParameterFile file(targets.path.toStdString());
  // Entries are made in list order on both sides, because an earlier one can move the limits of a
  // later one.
  for (const auto& [number, entry] : edits) {
    targets.EnterOnDrive(number, entry);
    file.Enter(static_cast<std::uint16_t>(number), entry.toStdString());
  }
  QVERIFY(file.Modified());
  file.Save();
  QVERIFY(!file.Modified());
  // Compares whole files, so a change to a parameter that was not edited fails as well.
  QCOMPARE(test::ReadBytes(targets.path), targets.SaveDrive());
}

void TestEditedParameterFile::fileSavedUnchangedKeepsEveryByte() {
  QTemporaryDir folder;
  const QString path = folder.filePath("drive_0071.qalt");
  const QByteArray saved = test::Fixture("drive_0071.qalt");
  test::WriteBytes(path, saved);
  EditedParameterFile file(path.toStdString());
  QCOMPARE(file.DriveModel(), std::uint16_t(3));
  // Re-entering a stored value is no change.
  QCOMPARE(int(file.Enter(1, std::to_string(ValueTextToUnsigned(file.Values().Text(1)))).kind),
           int(EditVerdict::Unchanged));
  QVERIFY(!file.Modified());
  file.Save();
  QCOMPARE(test::ReadBytes(path), saved);
}

void TestEditedParameterFile::fileNotWrittenBySaveIsSavedInSavesForm_data() {
  QTest::addColumn<QByteArray>("written");
  const QByteArray saved = test::Fixture("drive_0071.qalt");
  QList<QByteArray> lines = saved.split('\n');
  std::reverse(lines.begin(), lines.end());
  // Each line but the last keeps its \r, and the final line end leaves an empty piece that comes
  // first once reversed. "a\r\nb\r\n" becomes "\nb\r\na\r"; trimming and adding one line end gives
  // "b\r\na\r\n".
  QTest::newRow("records in reverse order") << lines.join('\n').trimmed() + "\r\n";
  // Lowers everything and then restores the letter P, so just the digits differ from the saved
  // form.
  QTest::newRow("lower-case digits") << saved.toLower().replace("p", "P");
  QTest::newRow("LF line ends, no end at the last")
      << QByteArray(saved).replace("\r\n", "\n").trimmed();
}

void TestEditedParameterFile::fileNotWrittenBySaveIsSavedInSavesForm() {
  QFETCH(QByteArray, written);
  QTemporaryDir folder;
  const QString path = folder.filePath("hand.qalt");
  test::WriteBytes(path, written);
  EditedParameterFile file(path.toStdString());
  // No entry is made, so it is Save alone that brings the records into its own order, case and
  // line ends.
  file.Save();
  QCOMPARE(test::ReadBytes(path), test::Fixture("drive_0071.qalt"));
}

void TestEditedParameterFile::fileLackingAParameterIsRefused() {
  QTemporaryDir folder;
  const QString path = folder.filePath("short.qalt");
  QByteArray bytes = test::Fixture("drive_0071.qalt");
  // Renames the record instead of removing it, so the file keeps its length and its number of
  // lines and lacks only Pn100.
  bytes.replace("P1000", "P8000");
  test::WriteBytes(path, bytes);
  try {
    // The constructor already reads and checks the file, so the refusal comes before any entry can
    // be made.
    EditedParameterFile file(path.toStdString());
    QFAIL("a file without Pn100 was opened for editing");
  } catch (const ParameterFileError& error) {
    QVERIFY2(QString::fromStdString(error.what()).contains("Pn100"), error.what());
  }
}

void TestEditedParameterFile::entryThatIsNotAnIntegerChangesNothing() {
  QTemporaryDir folder;
  const QString path = folder.filePath("drive.qalt");
  test::WriteBytes(path, test::Fixture("drive_0071.qalt"));
  EditedParameterFile file(path.toStdString());
  QVERIFY_THROWS_EXCEPTION(ConversionError, file.Enter(100, "12.5"));
  QVERIFY(!file.Modified());
  // The text is a valid integer, so here it is the parameter number that is refused, with another
  // exception type than a bad entry.
  QVERIFY_THROWS_EXCEPTION(std::invalid_argument, file.Enter(901, "1"));
}

void TestEditedParameterFile::failedSaveKeepsTheMarksAndTheFile() {
  QTemporaryDir folder;
  const QString path = folder.filePath("drive.qalt");
  const QByteArray saved = test::Fixture("drive_0071.qalt");
  test::WriteBytes(path, saved);
  EditedParameterFile file(path.toStdString());
  // An accepted entry first, so that there is a mark the failed save could lose.
  QCOMPARE(int(file.Enter(100, "2000").kind), int(EditVerdict::Accepted));
  QVERIFY_THROWS_EXCEPTION(FileWriteError,
                           file.SaveAs(folder.filePath("no such folder/x.qalt").toStdString()));
  QVERIFY(file.Modified());
  // The path must not move to the failed target, or the next Save would go there instead of to the
  // file that was opened.
  QCOMPARE(QString::fromStdString(file.Path().string()), path);
  QCOMPARE(test::ReadBytes(path), saved);
}

}  // namespace qalt

QTEST_GUILESS_MAIN(qalt::TestEditedParameterFile)
#include "tst_edited_parameter_file.moc"
