// SPDX-License-Identifier: GPL-3.0-or-later
#include <QDir>
#include <QDirIterator>
#include <QEvent>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "gui/parameter_files/progress_form.h"
#include "parameter_files/transfer_table.h"
#include "support/file_size_limit.h"
#include "support/files.h"
#include "support/gui_rig.h"
#include "values/parameter_number.h"
#include "values/value_text.h"

namespace qalt {
namespace {

// Runs Save and Open against a simulated drive and checks the three places where their effects
// show: the drive, the value store and the files on disk. Each test scripts the answers of the
// file dialogs, triggers the menu action, and then compares counts of requests with those taken
// beforehand. A dialog without a scripted answer counts as cancelled, and an answer left in its
// list shows that the dialog was not opened. BarWatch follows the progress window meanwhile, and
// the rig's duringWait hook lets a test act or look at the drive while an upload is still running.
const QString kRestart = "Please restart the driver";
// The moves of one complete Save or Open. The 0 is the reset at the start, and 20 is reached once
// sheets 0 and 1 are through. There is no 90, so a comparison with this list also fails if an
// extra step is shown.
const QList<int> kBarMoves{0, 10, 20, 30, 40, 50, 60, 70, 80, 100};
// A value no record of these tests carries: a write that reaches the drive always changes it.
const std::string kUnwritten = "A5A5";

using test::Fixture;
using test::ReadBytes;
using test::WriteBytes;

// Every file under a folder, by its path relative to it.
QStringList FilesUnder(const QString& folder) {
  // Hidden files are included so that a temporary file left behind by Save would show up, and the
  // list is sorted because a directory is read in no fixed order. Folders are not listed, so an
  // empty one does not appear.
  QStringList files;
  QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext()) files << QDir(folder).relativeFilePath(it.next());
  files.sort();
  return files;
}

// Builds one line of a parameter file: P, the number padded to three digits, and the value text.
// Record(4, "1111") gives P0041111. The value is taken as it is, which lets the tests write None
// or a broken text.
QByteArray Record(int number, const std::string& value) {
  return QByteArray("P") + QByteArray::number(number).rightJustified(3, '0') +
         QByteArray::fromStdString(value) + "\r\n";
}

// A value text that differs from the simulated drive's own for every parameter.
std::string FileValue(std::uint16_t number) {
  // The number itself is part of the value, so no two parameters share one and a mixed-up write
  // shows. For Pn100 this is 0x6000 + 0x64 = 0x6064.
  return ValueTextFromNumber(0x6000 + number);
}

// Keeps the order of the numbers it is given, so the tests can write a file sorted, reversed or in
// part.
QByteArray Records(const std::vector<std::uint16_t>& numbers) {
  QByteArray records;
  for (const std::uint16_t number : numbers) records += Record(number, FileValue(number));
  return records;
}

// A flat copy of all the sheets, taken before a command and compared after it to show that the
// store did not change.
std::vector<std::string> StoreTexts(const ValueStore& store) {
  std::vector<std::string> texts;
  for (int sheet = 0; sheet < kSheetCount; ++sheet) {
    for (const std::string& text : store.SheetTexts(sheet)) texts.push_back(text);
  }
  return texts;
}

// The value each parameter gets from a file of well-formed records: the last record wins, and
// records without a slot or of sheet 8 have no effect.
std::map<std::uint16_t, std::string> ValuesOf(const QByteArray& records) {
  // simplified() turns every run of tabs, spaces and line ends into one space, so records may be
  // separated by any of them. Characters after the eighth are ignored: P1010001xyz gives Pn101 the
  // value 0001. A record of None is kept here as a value, which matters when the parameters
  // missing from the file are counted.
  std::map<std::uint16_t, std::string> values;
  for (const QByteArray& token : records.simplified().split(' ')) {
    const auto number = static_cast<std::uint16_t>(token.mid(1, 3).toInt());
    if (token.size() >= 8 && SheetOf(number) != 8 && HasSlot(number)) {
      values[number] = token.mid(4, 4).toStdString();
    }
  }
  return values;
}

// The moves of a progress window's bar, and whether the window was on screen at each.
class BarWatch : public QObject {
 public:
  explicit BarWatch(ProgressForm& form) : form_(form) {
    // The value is set before the signal is connected and is therefore not recorded itself.
    // QProgressBar reports only a change of value, so a bar already at 0 would be reset without a
    // signal.
    form_.ProgressBar1->setValue(55);  // so that the command's own reset to 0 shows
    connect(form_.ProgressBar1, &QProgressBar::valueChanged, this, [this](int position) {
      positions << position;
      shown << form_.isVisible();
    });
    form_.installEventFilter(this);
  }
  ~BarWatch() override { form_.removeEventFilter(this); }

  QList<int> positions;
  QList<bool> shown;
  int timesShown = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Show) ++timesShown;
    // Returning false passes the event on, so the window behaves as it does without the watch.
    return false;
  }

 private:
  ProgressForm& form_;
};

}  // namespace

// A test compares the drive's counters with a value taken just before the action, because
// connecting and showing the sheets send requests of their own. Where a test uses a counter as it
// stands, nothing has been written before the action, or the recorded frames have been cleared.
class TestFileCommands : public QObject {
  Q_OBJECT

 private slots:
  void savesEveryParameterInTableOrder_data();
  void savesEveryParameterInTableOrder();
  void savesUnderTheParameterFileExtension_data();
  void savesUnderTheParameterFileExtension();
  void cancelledSaveKeepsWhatItRead();
  void failedSaveKeepsTheOldFile_data();
  void failedSaveKeepsTheOldFile();

  void uploadsTheFileInTableOrder_data();
  void uploadsTheFileInTableOrder();
  void reportsParametersWithoutAValue_data();
  void reportsParametersWithoutAValue();
  void uploadLeavingValuesOutsideTheSpeedLimitsAsksFirst_data();
  void uploadLeavingValuesOutsideTheSpeedLimitsAsksFirst();
  void refusesBadFilesBeforeAnyWrite_data();
  void refusesBadFilesBeforeAnyWrite();
  void refusedWriteStopsTheUpload_data();
  void refusedWriteStopsTheUpload();
  void holdsOtherCommandsOffDuringTheUpload();
  void cancelledOpenChangesNothing();
  void cancelStopsAfterTheExchangeInFlight_data();
  void cancelStopsAfterTheExchangeInFlight();
};

// The model in Pn000 affects which sheets are shown, but a saved file has to hold all the
// parameters whatever the model is. The last row adds a running monitor, whose polling must not
// get in between the reads of Save.
void TestFileCommands::savesEveryParameterInTableOrder_data() {
  QTest::addColumn<QString>("pn000");
  QTest::addColumn<bool>("monitorRunning");
  QTest::newRow("model 0071") << "0071" << false;
  QTest::newRow("model 0000, no sheet 7 shown") << "0000" << false;
  QTest::newRow("model 0171") << "0171" << false;
  QTest::newRow("while the monitor runs") << "0071" << true;
}

void TestFileCommands::savesEveryParameterInTableOrder() {
  QFETCH(QString, pn000);
  QFETCH(bool, monitorRunning);
  test::GuiRig rig;
  rig.drive.SetValueText(0, pn000.toStdString());
  rig.ConnectAndShowParameterSettings();
  // Puts the rig in monitor mode with its timer running at 200 ms. The exact read count further
  // down would be exceeded if a poll reached the drive during Save.
  if (monitorRunning) {
    rig.context.State.EnterMonitorMode();
    rig.MainForm.Timer1()->start(200);
  }
  QTemporaryDir dir;
  const QString path = dir.filePath("drive.qalt");
  rig.dialogs.filesToSave << path;
  BarWatch bar(*rig.MainForm.SavePmForm());
  const std::size_t reads = rig.drive.ReadRequests();

  rig.MainForm.Action("Save2")->trigger();

  QVERIFY2(rig.dialogs.errors.isEmpty(), qPrintable(rig.dialogs.errors.join("; ")));
  QByteArray expected = Fixture("drive_0071.qalt");
  // The first record is P0000071, so its value text is the four bytes from offset 4. The rest of
  // the fixture stays the same for every model.
  expected.replace(4, 4, pn000.toLatin1());
  QCOMPARE(ReadBytes(path), expected);
  QCOMPARE(rig.drive.ReadRequests() - reads, kTransferCount);
  QCOMPARE(bar.positions, kBarMoves);
  // The first move, the reset to 0, comes while the window is still hidden, so the user does not
  // see the bar jump back from an earlier run.
  QCOMPARE(bar.shown, (QList<bool>{false, true, true, true, true, true, true, true, true, true}));
  QVERIFY(!rig.MainForm.SavePmForm()->isVisible());
  QVERIFY(!rig.MainForm.ParaTabControl()->isVisible());
  QVERIFY(rig.context.State.InParameterMode());
  QCOMPARE(rig.context.Values.Text(988), rig.drive.ValueText(988));
  QVERIFY(rig.dialogs.messages.isEmpty());
  // The saved file must be the only one in the folder, which also shows that no temporary file
  // stays behind.
  QCOMPARE(FilesUnder(dir.path()), QStringList{"drive.qalt"});
}

// The extension is added unless the name already ends in exactly .qalt. The comparison is
// case-sensitive, so x.QALT becomes x.QALT.qalt, and it looks at the end of the file name alone:
// neither x.qalt.bak nor a folder called v1.qalt counts as having it.
void TestFileCommands::savesUnderTheParameterFileExtension_data() {
  QTest::addColumn<QString>("chosen");
  QTest::addColumn<QString>("written");
  QTest::addColumn<QByteArray>("existing");  // already there under the written name
  QTest::newRow("x.qalt") << "x.qalt"
                          << "x.qalt" << QByteArray();
  QTest::newRow("x.QALT") << "x.QALT"
                          << "x.QALT.qalt" << QByteArray();
  QTest::newRow("x") << "x"
                     << "x.qalt" << QByteArray();
  QTest::newRow("data.txt") << "data.txt"
                            << "data.txt.qalt" << QByteArray();
  QTest::newRow("x.qalt.bak") << "x.qalt.bak"
                              << "x.qalt.bak.qalt" << QByteArray();
  QTest::newRow("trailing dot") << "x."
                                << "x..qalt" << QByteArray();
  QTest::newRow("dot only in the folder") << "v1.qalt/x"
                                          << "v1.qalt/x.qalt" << QByteArray();
  QTest::newRow("replaces a file without asking") << "x.qalt"
                                                  << "x.qalt" << QByteArray("P0000000\r\n");
}

void TestFileCommands::savesUnderTheParameterFileExtension() {
  QFETCH(QString, chosen);
  QFETCH(QString, written);
  QFETCH(QByteArray, existing);
  test::GuiRig rig;
  rig.Connect();
  QTemporaryDir dir;
  // The row with a dot in the folder name saves into this folder, so it must exist. In the other
  // rows it stays empty and FilesUnder does not list it.
  QVERIFY(QDir(dir.path()).mkpath("v1.qalt"));
  if (!existing.isEmpty()) WriteBytes(dir.filePath(written), existing);
  rig.dialogs.filesToSave << dir.filePath(chosen);

  rig.MainForm.Action("Save2")->trigger();

  QVERIFY2(rig.dialogs.errors.isEmpty(), qPrintable(rig.dialogs.errors.join("; ")));
  QCOMPARE(FilesUnder(dir.path()), QStringList{written});
  QCOMPARE(ReadBytes(dir.filePath(written)), Fixture("drive_0071.qalt"));
}

void TestFileCommands::cancelledSaveKeepsWhatItRead() {
  test::GuiRig rig;
  rig.ConnectAndShowParameterSettings();
  // Changed after the sheets were read, so the store can hold these values only if Save read them
  // again. The second one, Pn988, is the last parameter in the table and shows that the reading
  // went right to the end before the dialog appeared.
  rig.drive.SetValueText(100, "0123");
  rig.drive.SetValueText(988, "0456");
  BarWatch bar(*rig.MainForm.SavePmForm());

  rig.MainForm.Action("Save2")->trigger();  // no answer scripted: the dialog is cancelled

  QVERIFY(rig.dialogs.errors.isEmpty());
  QVERIFY(rig.dialogs.messages.isEmpty());
  QCOMPARE(rig.context.Values.Text(100), std::string("0123"));
  QCOMPARE(rig.context.Values.Text(988), std::string("0456"));
  QCOMPARE(bar.positions, kBarMoves);
  QVERIFY(!rig.MainForm.SavePmForm()->isVisible());
  QVERIFY(!rig.MainForm.ParaTabControl()->isVisible());
}

namespace {
// Passed through the test table as int and cast back in the test. The first kind ends Save while
// it reads; the others let it read everything and make the writing of the file fail.
enum class SaveFault { DriveFallsSilent, FolderMissing, NameIsAFolder, DiskFull };
}

void TestFileCommands::failedSaveKeepsTheOldFile_data() {
  QTest::addColumn<int>("fault");
  QTest::addColumn<QString>("chosen");
  QTest::addColumn<QString>("errorContains");
  QTest::newRow("drive falls silent part-way") << int(SaveFault::DriveFallsSilent) << "old.qalt"
                                               << "Drive not responding";
  QTest::newRow("folder missing") << int(SaveFault::FolderMissing) << "gone/old.qalt"
                                  << "gone/old.qalt\": ";
  QTest::newRow("name taken by a folder") << int(SaveFault::NameIsAFolder) << "folder.qalt"
                                          << "folder.qalt\": ";
  QTest::newRow("disk full") << int(SaveFault::DiskFull) << "old.qalt"
                             << "old.qalt\": ";
}

void TestFileCommands::failedSaveKeepsTheOldFile() {
  QFETCH(int, fault);
  QFETCH(QString, chosen);
  QFETCH(QString, errorContains);
  test::GuiRig rig;
  rig.Connect();
  QTemporaryDir dir;
  // The old file differs from what the drive would give, 0064 and not 0190 for Pn100, so an
  // overwritten file cannot be mistaken for the old one.
  const QByteArray old = Fixture("drive_0071.qalt").replace("P1000190", "P1000064");
  WriteBytes(dir.filePath("old.qalt"), old);
  QVERIFY(QDir(dir.path()).mkpath("folder.qalt"));
  WriteBytes(dir.filePath("folder.qalt/inside.txt"), "kept");
  const QStringList before = FilesUnder(dir.path());
  if (SaveFault(fault) == SaveFault::DriveFallsSilent) {
    // The limit counts all read requests since the rig was made, so those already sent are added.
    // Save therefore gets about 150 of its 311 answers before the drive goes silent.
    rig.drive.Faults().silentAfter = int(rig.drive.ReadRequests()) + 150;
  }
  rig.dialogs.filesToSave << dir.filePath(chosen);
  if (SaveFault(fault) == SaveFault::DiskFull && !test::FileSizeLimit::kAvailable) {
    QSKIP("no file size limit here");
  }

  {
    // The limit of 1000 bytes is well below the 3110 a complete file takes (311 records of 10
    // bytes), so the writing breaks off part-way. It is held by an optional in its own block,
    // which lifts it before the checks below run and leaves the other rows without any limit.
    std::optional<test::FileSizeLimit> full;
    if (SaveFault(fault) == SaveFault::DiskFull) full.emplace(1000);
    rig.MainForm.Action("Save2")->trigger();
  }

  QCOMPARE(rig.dialogs.errors.size(), 1);
  QVERIFY2(rig.dialogs.errors.first().contains(errorContains),
           qPrintable(rig.dialogs.errors.first()));
  QCOMPARE(ReadBytes(dir.filePath("old.qalt")), old);
  QCOMPARE(FilesUnder(dir.path()), before);
  QCOMPARE(ReadBytes(dir.filePath("folder.qalt/inside.txt")), QByteArray("kept"));
  // A drive that stops answering ends Save before the dialog.
  QCOMPARE(rig.dialogs.filesToSave.isEmpty(), SaveFault(fault) != SaveFault::DriveFallsSilent);
  QVERIFY(!rig.MainForm.SavePmForm()->isVisible());
}

void TestFileCommands::uploadsTheFileInTableOrder_data() {
  QTest::addColumn<QByteArray>("records");  // empty: the file Save has just written
  QTest::addColumn<bool>("monitorRunning");
  std::vector<std::uint16_t> sorted = TransferNumbers();
  std::vector<std::uint16_t> reversed(sorted.rbegin(), sorted.rend());
  QTest::newRow("the file Save just wrote") << QByteArray() << false;
  QTest::newRow("every record, sorted") << Records(sorted) << false;
  QTest::newRow("every record, reversed") << Records(reversed) << false;
  QTest::newRow("while the monitor runs") << Records(sorted) << true;
  // The numbers are out of order on purpose, since the writes have to follow the table and not the
  // file. Pn901 is among them although it is not sent: its value goes to the store alone.
  QTest::newRow("only some records") << Records({988, 100, 0, 120, 901, 749}) << false;
  // The two replaced records stay in the file with the value None. They count as present, so the
  // closing message does not list them as missing, yet neither is sent to the drive.
  QByteArray withNone = Records(sorted);
  withNone.replace(Record(305, FileValue(305)), Record(305, "None"));
  withNone.replace(Record(0, FileValue(0)), Record(0, "None"));
  QTest::newRow("None records are not sent") << withNone << false;
  // Of these six records only the last one, for Pn100, has an effect. The others belong to sheet 8
  // or to the numbers 4, 121 and 989, which have no slot, and they are skipped without an error.
  QTest::newRow("sheet 8 and indexes without a slot are ignored")
      << Record(800, "0123") + Record(869, "1234") + Record(4, "1111") + Record(121, "1111") +
             Record(989, "1111") + Record(100, "0777")
      << false;
  QTest::newRow("lower-case hex, long records, any blanks")
      << QByteArray("P10000ab\tP1010001xyz   P305None\n\n  P9880FFF") << false;
}

// Save first, so that the store holds the drive's values; then every parameter on the drive
// gets a value no file carries, so that each write shows, in the order it came.
void TestFileCommands::uploadsTheFileInTableOrder() {
  QFETCH(QByteArray, records);
  QFETCH(bool, monitorRunning);
  test::GuiRig rig;
  rig.ConnectAndShowParameterSettings();
  QTemporaryDir dir;
  const QString saved = dir.filePath("saved.qalt");
  rig.dialogs.filesToSave << saved;
  rig.MainForm.Action("Save2")->trigger();
  // A copy and not a reference, because Open changes the store and the values from before are
  // needed to work out what it should hold afterwards.
  const ValueStore read = rig.context.Values;
  if (records.isEmpty()) records = ReadBytes(saved);
  const QString path = dir.filePath("upload.qalt");
  WriteBytes(path, records);
  for (const std::uint16_t number : TransferNumbers()) rig.drive.SetValueText(number, kUnwritten);
  if (monitorRunning) {
    rig.context.State.EnterMonitorMode();
    rig.MainForm.Timer1()->start(200);
  }
  std::vector<std::uint16_t> written;
  // Called while a command waits for the drive. Every parameter whose value is no longer the
  // placeholder and is not yet in the list is appended, so the list shows the order in which the
  // writes arrived, with each number once.
  rig.duringWait = [&] {
    for (const std::uint16_t number : UploadNumbers()) {
      if (rig.drive.ValueText(number) != kUnwritten &&
          std::find(written.begin(), written.end(), number) == written.end()) {
        written.push_back(number);
      }
    }
  };
  const std::size_t writes = rig.drive.WriteRequests();
  rig.dialogs.filesToOpen << path;
  BarWatch bar(*rig.MainForm.OpenPmForm());

  rig.MainForm.Action("Open2")->trigger();

  QVERIFY2(rig.dialogs.errors.isEmpty(), qPrintable(rig.dialogs.errors.join("; ")));
  const std::map<std::uint16_t, std::string> inFile = ValuesOf(records);
  std::map<std::uint16_t, std::string> expected;
  // The store ends up with the values read before, overlaid by those in the file. The drive
  // differs from it: it gets the file's values alone, which is why the two are checked separately
  // below.
  for (const std::uint16_t number : TransferNumbers()) expected[number] = read.Text(number);
  for (const auto& [number, value] : inFile) expected[number] = value;
  // Only the file's values go out; the drive keeps its own for every other parameter, even one
  // read from it before.
  const std::vector<std::uint16_t> uploaded = UploadNumbers();
  const auto left = std::count_if(uploaded.begin(), uploaded.end(),
                                  [&](std::uint16_t number) { return inFile.count(number) == 0; });
  // The message has a second part only if some parameter that could be uploaded has no record in
  // the file. With a full file left is 0 and the restart notice stands alone, even when some of
  // the records are None.
  QCOMPARE(rig.dialogs.messages,
           QStringList{left == 0 ? kRestart
                                 : kRestart + "\n\n" +
                                       QString("%1 parameters were not written: the file holds no "
                                               "value for them, so the drive keeps its own.")
                                           .arg(left)});
  std::vector<std::uint16_t> expectedWrites;
  for (const std::uint16_t number : UploadNumbers()) {
    const bool sent = inFile.count(number) != 0 && expected[number] != kMissingValue;
    if (sent) expectedWrites.push_back(number);
    const std::string onDrive = sent ? expected[number] : kUnwritten;
    // Both sides are put in upper case, because one row of the table writes its hex digits in
    // lower case, such as 00ab for Pn100.
    QCOMPARE(QString::fromStdString(rig.drive.ValueText(number)).toUpper(),
             QString::fromStdString(onDrive).toUpper());
  }
  QCOMPARE(written, expectedWrites);
  QCOMPARE(rig.drive.WriteRequests() - writes, expectedWrites.size());
  // These two are saved and loaded like the rest but are not among UploadNumbers. The store must
  // take their values from the file while the drive keeps the placeholder, which shows that no
  // write was sent.
  for (const std::uint16_t number : {900, 901}) {
    QCOMPARE(rig.drive.ValueText(number), kUnwritten);
    QCOMPARE(rig.context.Values.Text(number), expected[number]);
  }
  for (const std::string& text : rig.context.Values.SheetTexts(8)) QVERIFY(text.empty());
  QCOMPARE(bar.positions, kBarMoves);
  QCOMPARE(bar.shown, (QList<bool>{false, true, true, true, true, true, true, true, true, true}));
  QVERIFY(!rig.MainForm.OpenPmForm()->isVisible());
  QVERIFY(!rig.MainForm.ParaTabControl()->isVisible());
  QVERIFY(rig.context.State.InParameterMode());
}

// An upload can write at most 309 parameters, the 311 of a file without Pn900 and Pn901. Two
// records therefore leave 307 to report, a file without Pn700 leaves 1, and a single record leaves
// 308. The middle row also covers the singular wording of the message.
void TestFileCommands::reportsParametersWithoutAValue_data() {
  QTest::addColumn<bool>("parameterSettingsFirst");
  QTest::addColumn<QByteArray>("records");
  QTest::addColumn<int>("writes");
  QTest::addColumn<QString>("message");
  const QString restart = kRestart + "\n\n";
  QTest::newRow("nothing read before")
      << false << Records({100, 905}) << 2
      << restart +
             "307 parameters were not written: the file holds no value for them, so the drive "
             "keeps its own.";
  std::vector<std::uint16_t> allButOne = UploadNumbers();
  allButOne.erase(std::find(allButOne.begin(), allButOne.end(), 700));
  QTest::newRow("one left without a value")
      << false << Records(allButOne) << 308
      << restart +
             "1 parameter was not written: the file holds no value for it, so the drive "
             "keeps its own.";
  // What Parameter > Settings read is the drive's already: the user chose no value for it, so it is
  // not written back.
  QTest::newRow("what Settings read is not written back")
      << true << Records({100}) << 1
      << restart +
             "308 parameters were not written: the file holds no value for them, so the drive "
             "keeps its own.";
}

void TestFileCommands::reportsParametersWithoutAValue() {
  QFETCH(bool, parameterSettingsFirst);
  QFETCH(QByteArray, records);
  QFETCH(int, writes);
  QFETCH(QString, message);
  test::GuiRig rig;
  if (parameterSettingsFirst) {
    rig.ConnectAndShowParameterSettings();
  } else {
    rig.Connect();
  }
  QTemporaryDir dir;
  WriteBytes(dir.filePath("part.qalt"), records);
  rig.dialogs.filesToOpen << dir.filePath("part.qalt");
  const std::size_t before = rig.drive.WriteRequests();

  rig.MainForm.Action("Open2")->trigger();

  QVERIFY2(rig.dialogs.errors.isEmpty(), qPrintable(rig.dialogs.errors.join("; ")));
  QCOMPARE(rig.dialogs.messages, QStringList{message});
  QCOMPARE(rig.drive.WriteRequests() - before, std::size_t(writes));
  QCOMPARE(rig.drive.AcceptedWrites(), std::size_t(writes));
}

// 0BB8 is 3000 and 07D0 is 2000. Lowering Pn904 to 2000 leaves the speeds of 3000 above the
// maximum and -3000 below the minimum of -2000, so all three are listed in the question. The limit
// used is the one that will hold after the upload: the file's Pn904 if it is sent, otherwise the
// drive's own.
void TestFileCommands::uploadLeavingValuesOutsideTheSpeedLimitsAsksFirst_data() {
  QTest::addColumn<QString>("driveMaxSpeed");
  QTest::addColumn<QByteArray>("records");
  QTest::addColumn<bool>("goOn");
  QTest::addColumn<QString>("asked");  // empty: nothing asked
  const QByteArray lowered = Fixture("drive_0071.qalt").replace("P9040BB8", "P90407D0");
  const QString loweredList =
      "Pn311 3000 (Max 2000), Pn406 3000 (Max 2000), Pn407 -3000 (Min -2000)";
  QTest::newRow("a file that lowers Pn904, cancelled") << "0BB8" << lowered << false << loweredList;
  QTest::newRow("a file that lowers Pn904, confirmed") << "0BB8" << lowered << true << loweredList;
  QTest::newRow("a file's speed above the drive's Pn904")
      << "07D0" << Record(311, "0BB8") << false << "Pn311 3000 (Max 2000)";
  QTest::newRow("a file within its limits") << "0BB8" << Fixture("drive_0071.qalt") << false << "";
  // A "None" record is not sent: the drive keeps its own Pn904, which the speed exceeds.
  QTest::newRow("a file's speed over the drive's Pn904, the file's Pn904 None")
      << "07D0" << Record(904, "None") + Record(311, "0BB8") << false << "Pn311 3000 (Max 2000)";
}

void TestFileCommands::uploadLeavingValuesOutsideTheSpeedLimitsAsksFirst() {
  QFETCH(QString, driveMaxSpeed);
  QFETCH(QByteArray, records);
  QFETCH(bool, goOn);
  QFETCH(QString, asked);
  test::GuiRig rig;
  // Set before the rig connects, so that whatever is read from the drive from then on already
  // carries this limit.
  rig.drive.SetValueText(904, driveMaxSpeed.toStdString());
  rig.ConnectAndShowParameterSettings();
  QTemporaryDir dir;
  const QString path = dir.filePath("upload.qalt");
  WriteBytes(path, records);
  const std::size_t writes = rig.drive.WriteRequests();
  rig.dialogs.filesToOpen << path;
  rig.dialogs.goOnAnswers << goOn;

  rig.MainForm.Action("Open2")->trigger();

  QCOMPARE(rig.dialogs.askedToGoOn.size(), asked.isEmpty() ? 0 : 1);
  if (!asked.isEmpty()) {
    QVERIFY2(rig.dialogs.askedToGoOn.first().contains(asked),
             qPrintable(rig.dialogs.askedToGoOn.first()));
  }
  // The upload runs if there was nothing to ask or if the user agreed. In the row within the
  // limits goOn is false and the upload must still run, which shows that the answer was not used.
  const bool uploaded = asked.isEmpty() || goOn;
  QCOMPARE(rig.drive.WriteRequests() > writes, uploaded);
  QVERIFY2(rig.dialogs.errors.isEmpty(), qPrintable(rig.dialogs.errors.join("; ")));
  QCOMPARE(rig.dialogs.messages.size(), uploaded ? 1 : 0);
}

namespace {
// What stands at the chosen path: a file with the records of the row, nothing at all, or a folder
// of that name. It goes through the test table as int.
enum class OpenTarget { File, Missing, Folder };
}

void TestFileCommands::refusesBadFilesBeforeAnyWrite_data() {
  QTest::addColumn<QByteArray>("records");
  QTest::addColumn<int>("target");
  QTest::addColumn<QString>("reason");
  const QByteArray good = Record(100, "0123") + Record(988, "0456");
  const int file = int(OpenTarget::File);
  QTest::newRow("sheet digit not a number")
      << good + "PX000000\r\n"
      << file << "line 3, \"PX000000\", has a sheet digit (position 2) that is not a number";
  QTest::newRow("index not a number")
      << good + "P10X0123\r\n"
      << file << "line 3, \"P10X0123\", has an index (positions 3 to 4) that is not a number";
  QTest::newRow("negative index") << good + "P1-10123\r\n"
                                  << file << "line 3, \"P1-10123\", has an index";
  QTest::newRow("too short for its index") << good + "P1\r\n"
                                           << file << "line 3, \"P1\", has an index";
  QTest::newRow("longer than 11 characters")
      << "P1010123456\r\n" + good + "P10101234567\r\n"
      << file << "line 4, \"P10101234567...\", is longer than 11 characters";
  QTest::newRow("value text not hexadecimal")
      << "P10000G1\r\n" + good << file
      << "line 1, \"P10000G1\", has the value text \"00G1\", which is neither four "
         "hexadecimal digits nor \"None\"";
  QTest::newRow("value text cut short")
      << good + "P100012\r\n"
      << file << "line 3, \"P100012\", has the value text \"012\"";
  // The values of sheet 8 are ignored on loading, but their records still have to be well formed,
  // so 00Z0 is refused here as on any other sheet.
  QTest::newRow("bad record on sheet 8") << good + "P80000Z0\r\n" << file << "line 3";
  QTest::newRow("two records of one parameter")
      << good + Record(305, "0BB8") + Record(100, "0002") << file
      << "line 4, \"P1000002\", is a second record of Pn100, after line 1";
  QByteArray full;
  for (const std::uint16_t number : TransferNumbers()) full += Record(number, FileValue(number));
  QTest::newRow("a record after the 311th")
      << full + Record(904, "0001") << file
      << "line 312, \"P9040001\", comes after the 311 records a parameter file holds";
  QTest::newRow("empty file") << QByteArray() << file << "it holds no record";
  QTest::newRow("only blanks") << QByteArray(" \r\n\t\r\n") << file << "it holds no record";
  QTest::newRow("missing file") << QByteArray() << int(OpenTarget::Missing) << "it does not exist";
  QTest::newRow("a folder") << QByteArray() << int(OpenTarget::Folder) << "it is a folder";
}

void TestFileCommands::refusesBadFilesBeforeAnyWrite() {
  QFETCH(QByteArray, records);
  QFETCH(int, target);
  QFETCH(QString, reason);
  test::GuiRig rig;
  rig.ConnectAndShowParameterSettings();
  // Put in monitor mode so that a change of mode would show: a refused file must leave the mode as
  // it was, along with the store and the drive.
  rig.context.State.EnterMonitorMode();
  QTemporaryDir dir;
  QString path = dir.filePath("bad.qalt");
  if (OpenTarget(target) == OpenTarget::File) WriteBytes(path, records);
  if (OpenTarget(target) == OpenTarget::Folder) QVERIFY(QDir(dir.path()).mkpath("bad.qalt"));
  const std::vector<std::string> stored = StoreTexts(rig.context.Values);
  const std::size_t writes = rig.drive.WriteRequests();
  rig.dialogs.filesToOpen << path;
  BarWatch bar(*rig.MainForm.OpenPmForm());

  rig.MainForm.Action("Open2")->trigger();

  QCOMPARE(rig.dialogs.errors.size(), 1);
  const QString& error = rig.dialogs.errors.first();
  QVERIFY2(error.startsWith("Parameter file \"" + path + "\" not loaded: "), qPrintable(error));
  QVERIFY2(error.contains(reason), qPrintable(error));
  QVERIFY2(error.endsWith(". Nothing was stored or written."), qPrintable(error));
  QCOMPARE(rig.drive.WriteRequests(), writes);
  QVERIFY(StoreTexts(rig.context.Values) == stored);
  // The progress window must not even appear briefly, since the file is checked before the upload
  // begins.
  QCOMPARE(bar.timesShown, 0);
  QVERIFY(rig.dialogs.messages.isEmpty());
  QVERIFY(!rig.context.State.InParameterMode());
}

void TestFileCommands::refusedWriteStopsTheUpload_data() {
  QTest::addColumn<int>("refused");
  QTest::newRow("the first") << 0;
  QTest::newRow("one in the middle") << 305;
  QTest::newRow("the last") << 988;
}

// The position of the refused parameter in the upload order gives both counts. The refused write
// is itself sent, so there is one more request than accepted writes: 1 and 0 if Pn000 is refused,
// 309 and 308 if Pn988, the last one, is.
void TestFileCommands::refusedWriteStopsTheUpload() {
  QFETCH(int, refused);
  test::GuiRig rig;
  rig.Connect();
  QTemporaryDir dir;
  WriteBytes(dir.filePath("f.qalt"), Records(TransferNumbers()));
  rig.drive.Faults().refuseWrites = {std::uint16_t(refused)};
  rig.dialogs.filesToOpen << dir.filePath("f.qalt");
  const std::vector<std::uint16_t> uploads = UploadNumbers();
  const auto stop = std::find(uploads.begin(), uploads.end(), refused);
  const std::string before = rig.drive.ValueText(uploads.back());

  rig.MainForm.Action("Open2")->trigger();

  const QString name = QString::fromStdString(ParameterName(std::uint16_t(refused)));
  QCOMPARE(rig.dialogs.errors,
           QStringList{"The drive did not confirm the write of " + name + " (value " +
                       QString::fromStdString(FileValue(std::uint16_t(refused))) +
                       "). The upload stopped there: the parameters before " + name +
                       " were written, " + name + " and the ones after it were not."});
  QVERIFY(rig.dialogs.messages.isEmpty());
  QCOMPARE(rig.drive.WriteRequests(), std::size_t(stop - uploads.begin() + 1));
  QCOMPARE(rig.drive.AcceptedWrites(), std::size_t(stop - uploads.begin()));
  // The two conditions leave out the refused parameter itself. Otherwise the first parameter must
  // hold the file's value and the last one its old value, whichever write in between was refused.
  if (refused != 0) QCOMPARE(rig.drive.ValueText(0), FileValue(0));
  if (refused != 988) QCOMPARE(rig.drive.ValueText(988), before);
  QVERIFY(!rig.MainForm.OpenPmForm()->isVisible());
}

// The writes let window messages through; a command chosen meanwhile must not reach the drive.
void TestFileCommands::holdsOtherCommandsOffDuringTheUpload() {
  test::GuiRig rig;
  rig.ConnectAndShowParameterSettings();
  QTemporaryDir dir;
  WriteBytes(dir.filePath("f.qalt"), Records(TransferNumbers()));
  // The second name and the one for saving are answers for dialogs that must not open. Both have
  // to be left over at the end.
  rig.dialogs.filesToOpen << dir.filePath("f.qalt") << dir.filePath("second.qalt");
  rig.dialogs.filesToSave << dir.filePath("meanwhile.qalt");
  bool clicked = false;
  // The flag is set before the actions are triggered, so a wait that begins inside one of them
  // does not trigger them all again.
  rig.duringWait = [&] {
    if (clicked) return;
    clicked = true;
    rig.MainForm.Action("Setup_Parameters")->trigger();
    rig.MainForm.Action("Save2")->trigger();
    rig.MainForm.Action("Open2")->trigger();
  };
  const std::size_t reads = rig.drive.ReadRequests();

  rig.MainForm.Action("Open2")->trigger();

  QVERIFY(clicked);
  QVERIFY2(rig.dialogs.errors.isEmpty(), qPrintable(rig.dialogs.errors.join("; ")));
  QCOMPARE(rig.dialogs.messages, QStringList{kRestart});
  // Showing the settings and saving would both read from the drive, so an unchanged read count
  // shows that neither started. The write count equal to a single upload does the same for the
  // second Open.
  QCOMPARE(rig.drive.ReadRequests(), reads);
  QCOMPARE(rig.drive.WriteRequests(), kUploadCount);
  QCOMPARE(rig.dialogs.filesToOpen.size(), 1);
  QCOMPARE(rig.dialogs.filesToSave.size(), 1);
  QVERIFY(!rig.MainForm.ParaTabControl()->isVisible());
}

void TestFileCommands::cancelledOpenChangesNothing() {
  test::GuiRig rig;
  rig.ConnectAndShowParameterSettings();
  rig.context.State.EnterMonitorMode();
  const std::vector<std::string> stored = StoreTexts(rig.context.Values);
  BarWatch bar(*rig.MainForm.OpenPmForm());

  rig.MainForm.Action("Open2")->trigger();  // no answer scripted: the dialog is cancelled

  QVERIFY(!rig.MainForm.ParaTabControl()->isVisible());
  // The bar is reset and the sheets are hidden before the file dialog opens, so these two changes
  // remain after a cancel. The progress window itself is not shown, and the mode, the store and
  // the drive stay as they were.
  QCOMPARE(bar.positions, QList<int>{0});
  QCOMPARE(bar.timesShown, 0);
  QCOMPARE(rig.drive.WriteRequests(), std::size_t{0});
  QVERIFY(StoreTexts(rig.context.Values) == stored);
  QVERIFY(!rig.context.State.InParameterMode());
  QVERIFY(rig.dialogs.messages.isEmpty());
  QVERIFY(rig.dialogs.errors.isEmpty());
}

void TestFileCommands::cancelStopsAfterTheExchangeInFlight_data() {
  QTest::addColumn<QString>("command");
  QTest::addColumn<bool>("escape");  // Escape where the keyboard is rather than a click
  QTest::newRow("Save") << "Save2" << false;
  QTest::newRow("Open") << "Open2" << false;
  QTest::newRow("Save, Escape") << "Save2" << true;
  QTest::newRow("Open, Escape") << "Open2" << true;
}

// Cancel once the bar has reached 20: Save writes no file, not even a temporary one; Open says
// how many parameters the drive took and which was the last, so the user knows it holds a mix.
void TestFileCommands::cancelStopsAfterTheExchangeInFlight() {
  QFETCH(QString, command);
  QFETCH(bool, escape);
  test::GuiRig rig;
  rig.ConnectAndShowParameterSettings();
  QTemporaryDir dir;
  WriteBytes(dir.filePath("upload.qalt"), Records(TransferNumbers()));
  rig.dialogs.filesToOpen << dir.filePath("upload.qalt");
  rig.dialogs.filesToSave << dir.filePath("saved.qalt");
  // The two windows have different types, and the conditional operator needs a common one, hence
  // the cast of one side to their base class.
  ProgressForm* progress = command == "Save2"
                               ? static_cast<ProgressForm*>(rig.MainForm.SavePmForm())
                               : rig.MainForm.OpenPmForm();
  connect(progress->ProgressBar1, &QProgressBar::valueChanged, progress,
          [progress, escape](int position) {
            // Reacts to one position, so that Cancel is given once, from inside the running
            // command and not after it.
            if (position != 20) return;
            if (!escape) {
              progress->btnCancel->click();
              return;
            }
            // The keyboard is on Cancel once the window is active, as it asks to be on showing.
            QCOMPARE(progress->focusWidget(), progress->btnCancel);
            QTest::keyClick(progress->focusWidget(), Qt::Key_Escape);
          });
  // Drops the frames from connecting and showing the sheets, so that the count below holds those
  // of the command alone.
  rig.drive.ClearReceivedFrames();

  rig.MainForm.findChild<QAction*>(command)->trigger();

  QVERIFY2(rig.dialogs.errors.isEmpty(), qPrintable(rig.dialogs.errors.join("; ")));
  QVERIFY(!progress->isVisible());
  const auto& frames = rig.drive.ReceivedFrames();
  // Sheets 0 and 1 went through whole; nothing was sent after the cancel.
  QCOMPARE(frames.size(), std::size_t{4 + 21});
  if (command == "Save2") {
    QCOMPARE(rig.dialogs.messages, QStringList{"Save was cancelled. No file was written."});
    QCOMPARE(FilesUnder(dir.path()), QStringList{"upload.qalt"});
    QCOMPARE(rig.dialogs.filesToSave.size(), 1);  // no file was asked for
  } else {
    QCOMPARE(rig.dialogs.messages,
             QStringList{"The upload was stopped: 25 parameters were written, the last of them "
                         "Pn120. The drive now holds a mix of the file's values and its own."});
    QCOMPARE(rig.drive.ValueText(120), FileValue(120));
    // Pn200 belongs to the next sheet and must still hold the drive's own value. FileValue differs
    // from that value for every parameter, so an upload that went on too long would show here.
    QVERIFY(rig.drive.ValueText(200) != FileValue(200));
  }
}

}  // namespace qalt

// Supplies main() with a QApplication, which the windows of the rig need, and runs the private
// slots of the class in the order they are declared.
QTEST_MAIN(qalt::TestFileCommands)
#include "tst_file_commands.moc"
