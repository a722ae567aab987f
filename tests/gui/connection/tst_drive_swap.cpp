// SPDX-License-Identifier: GPL-3.0-or-later
// Another drive answers on the same port after a loss (a unit swapped on the machine, a by-id
// link that now leads elsewhere): nothing derived from the first drive may reach the second,
// whatever the user does next.

#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <map>

#include "gui/history/write_history.h"
#include "support/files.h"
#include "support/grid_steps.h"
#include "support/gui_rig.h"

namespace qalt {
namespace {

// Values that differ from the first drive's on the sheets the steps touch.
void GiveOtherValues(DriveSimulator& drive) {
  drive.SetValueText(104, "0030");
  drive.SetValueText(105, "0040");
  drive.SetValueText(106, "0050");
  drive.SetValueText(107, "0060");
}

std::map<std::uint16_t, std::string> ValuesOf(const DriveSimulator& drive) {
  std::map<std::uint16_t, std::string> values;
  for (std::uint16_t number = 0; number < 1000; ++number) values[number] = drive.ValueText(number);
  return values;
}

// The write requests a drive received, as they came: ":P1060014\r".
QStringList Writes(const DriveSimulator& drive) {
  QStringList writes;
  for (const ReceivedFrame& received : drive.ReceivedFrames()) {
    if (!received.frame.ends_with("????\r")) writes << QString::fromStdString(received.frame);
  }
  return writes;
}

// Writes that carry neither the second drive's own value nor one of `allowed`.
QStringList ForeignWrites(const DriveSimulator& drive,
                          const std::map<std::uint16_t, std::string>& ownValues,
                          const QStringList& allowed) {
  QStringList foreign;
  for (const QString& write : Writes(drive)) {
    const auto number = static_cast<std::uint16_t>(write.mid(2, 3).toInt());
    const std::string value = write.mid(5, 4).toStdString();
    if (!allowed.contains(write) && ownValues.at(number) != value) foreign << write;
  }
  return foreign;
}

void PullAndSwap(test::GuiRig& rig, DriveSimulator& next) {
  rig.port->Disconnect();
  rig.answering = &next;
  rig.MainForm.Connection().CheckPortNow();
  rig.MainForm.Connection().RetryNow();
}

}  // namespace

class TestDriveSwap : public QObject {
  Q_OBJECT

 private slots:
  void nothingOfTheFirstDriveReachesTheSecond_data();
  void nothingOfTheFirstDriveReachesTheSecond();
  void anotherDriveIsSaidAndItsModelGivesTheTabs();
  void aLossIsShownOverTheWordAboutAnotherDrive();
  void anEntryTypedWhileReconnectingIsNotWrittenToTheDriveThatAnswers();
  void anEntryOnValuesReadBeforeAReconnectionIsNotWritten();
  void aFileChosenWhileTheDriveWentAwayIsUploadedNowhere_data();
  void aFileChosenWhileTheDriveWentAwayIsUploadedNowhere();
  void journalNamesTheDriveThatTookTheWrite();
};

void TestDriveSwap::nothingOfTheFirstDriveReachesTheSecond_data() {
  QTest::addColumn<QString>("secondModel");
  QTest::addColumn<QString>("step");
  QTest::addColumn<QStringList>("allowed");  // writes the second drive may receive

  for (const QString model : {"0071", "0061"}) {
    const QString drive = model == "0071" ? "same model" : "another model";
    QTest::addRow("%s, undo", qPrintable(drive)) << model << "undo" << QStringList{};
    QTest::addRow("%s, redo", qPrintable(drive)) << model << "redo" << QStringList{};
    QTest::addRow("%s, an entry the first drive refused", qPrintable(drive))
        << model << "refused entry" << QStringList{":P1060014\r"};
    QTest::addRow("%s, open of a one-record file", qPrintable(drive))
        << model << "open" << QStringList{":P10401F4\r"};
    QTest::addRow("%s, save after a loss", qPrintable(drive)) << model << "save" << QStringList{};
  }
}

void TestDriveSwap::nothingOfTheFirstDriveReachesTheSecond() {
  QFETCH(QString, secondModel);
  QFETCH(QString, step);
  QFETCH(QStringList, allowed);
  test::GuiRig rig;
  DriveSimulator second(rig.clock, secondModel.toStdString());
  GiveOtherValues(second);
  QTemporaryDir dir;
  rig.ConnectAndShowParameterSettings();
  test::ShowSheetOf(rig, 104);

  if (step == "undo" || step == "redo") {
    QVERIFY(test::EnterValue(rig, 104, "500"));
    if (step == "redo") rig.MainForm.Action("Undo1")->trigger();
  } else if (step == "refused entry") {
    rig.drive.Faults().refuseWrites = {105};
    QVERIFY(test::EnterValue(rig, 105, "500"));
    QCOMPARE(rig.context.Values.PendingWriteMark(105), std::uint8_t{1});
  } else if (step == "save") {
    rig.dialogs.filesToSave << dir.filePath("first.qalt");
    rig.MainForm.Action("Save2")->trigger();
    QVERIFY(QFile::exists(dir.filePath("first.qalt")));
    test::ShowSheetOf(rig, 104);
  }
  rig.dialogs.errors.clear();

  PullAndSwap(rig, second);
  QVERIFY(rig.MainForm.Connection().IsOpen());
  const std::map<std::uint16_t, std::string> secondValues = ValuesOf(second);

  if (step == "undo") {
    rig.MainForm.Action("Undo1")->trigger();
  } else if (step == "redo") {
    rig.MainForm.Action("Redo1")->trigger();
  } else if (step == "refused entry") {
    test::ShowSheetOf(rig, 106);
    QVERIFY(test::EnterValue(rig, 106, "20"));
  } else if (step == "open") {
    test::WriteBytes(dir.filePath("one.qalt"), "P10401F4\r\n");
    rig.dialogs.filesToOpen << dir.filePath("one.qalt");
    rig.MainForm.Action("Open2")->trigger();
  } else if (step == "save") {
    rig.port->Disconnect();
    rig.dialogs.filesToSave << dir.filePath("second.qalt");
    rig.MainForm.Action("Save2")->trigger();
    // Either no file, or one that holds nothing the second drive did not say.
    if (QFile::exists(dir.filePath("second.qalt"))) {
      const QStringList records =
          QString::fromLatin1(test::ReadBytes(dir.filePath("second.qalt"))).split("\r\n");
      for (const QString& record : records) {
        if (record.isEmpty()) continue;
        QCOMPARE(record.mid(4).toStdString(),
                 secondValues.at(static_cast<std::uint16_t>(record.mid(1, 3).toInt())));
      }
    }
  }

  QCOMPARE(ForeignWrites(second, secondValues, allowed), QStringList{});
  for (const QString& write : allowed) {
    if (step != "open") QCOMPARE(Writes(second), allowed);
    QVERIFY2(Writes(second).contains(write), qPrintable(Writes(second).join(" ")));
  }
}

void TestDriveSwap::anotherDriveIsSaidAndItsModelGivesTheTabs() {
  test::GuiRig rig;
  DriveSimulator second(rig.clock, "0061");
  rig.ConnectAndShowParameterSettings();
  QCOMPARE(rig.MainForm.ParaTabControl()->Tabs()->tabText(6), QString("Pn7xx"));

  PullAndSwap(rig, second);

  QVERIFY2(rig.MainForm.StatusBar1()->currentMessage().startsWith("Another drive answered on COM1"),
           qPrintable(rig.MainForm.StatusBar1()->currentMessage()));
  QCOMPARE(rig.MainForm.ParaTabControl()->Tabs()->tabText(6), QString("Pn6xx"));
  QCOMPARE(rig.MainForm.ShownSheet(), std::uint16_t{0});
  QVERIFY2(rig.dialogs.errors.isEmpty(), qPrintable(rig.dialogs.errors.join("; ")));
}

// The word that another drive answered stays until something else is said; when that drive is
// lost in turn, the port panel must show it instead of the word about a drive no longer there.
void TestDriveSwap::aLossIsShownOverTheWordAboutAnotherDrive() {
  test::GuiRig rig;
  DriveSimulator second(rig.clock, "0061");
  rig.ConnectAndShowParameterSettings();
  PullAndSwap(rig, second);
  QVERIFY(rig.MainForm.StatusBar1()->currentMessage().startsWith("Another drive answered"));

  rig.port->Disconnect();
  rig.MainForm.Connection().CheckPortNow();

  QCOMPARE(rig.MainForm.StatusBar1()->currentMessage(), QString());
  const auto* panel = rig.MainForm.findChild<QLabel*>("StatusPanel0");
  QVERIFY(panel);
  QVERIFY(!panel->isHidden());
  QVERIFY2(panel->text().contains("lost"), qPrintable(panel->text()));
}

// The user confirms an entry while the drive is being found again: the entry was meant for the
// drive on screen, which may not be the one that answers.
void TestDriveSwap::anEntryTypedWhileReconnectingIsNotWrittenToTheDriveThatAnswers() {
  test::GuiRig rig;
  DriveSimulator second(rig.clock);
  rig.ConnectAndShowParameterSettings();
  test::ShowSheetOf(rig, 106);
  rig.port->Disconnect();
  rig.answering = &second;
  rig.MainForm.Connection().CheckPortNow();
  bool typed = false;
  rig.duringWait = [&] {
    if (typed || rig.MainForm.Session().CurrentJob().isEmpty()) return;
    typed = true;
    QVERIFY(test::EnterValue(rig, 106, "20"));
  };

  rig.MainForm.Connection().RetryNow();
  rig.duringWait = nullptr;

  QVERIFY(typed);
  QVERIFY(rig.MainForm.Connection().IsOpen());
  QCOMPARE(Writes(second), QStringList{});
}

// Another drive answers after a loss, but stops answering before the sheet on screen is read
// from it: the sheet still shows the first drive's values, and a value typed over one of them
// was decided on the first drive. It reaches neither.
void TestDriveSwap::anEntryOnValuesReadBeforeAReconnectionIsNotWritten() {
  test::GuiRig rig;
  DriveSimulator second(rig.clock, "0071");
  GiveOtherValues(second);
  second.Faults().silentAfter = 3;  // the probe and the reads of who it is
  rig.ConnectAndShowParameterSettings();
  test::ShowSheetOf(rig, 106);
  rig.MainForm.grdPnxxxSheet()->setCurrentCell(test::RowOf(106), 3);

  PullAndSwap(rig, second);
  test::EnterValue(rig, 106, "20");

  QCOMPARE(Writes(second), QStringList{});
  QCOMPARE(Writes(rig.drive), QStringList{});
}

void TestDriveSwap::aFileChosenWhileTheDriveWentAwayIsUploadedNowhere_data() {
  QTest::addColumn<QString>("secondModel");
  QTest::addColumn<bool>("backAgain");  // the drive behind the port answered before the choice
  QTest::addColumn<QString>("message");
  const QString again =
      "The file was not uploaded: the drive was connected again while the file "
      "was chosen, and the drive answering now may be another one. Nothing was "
      "written; open the file again for this drive.";
  const QString away =
      "The file was not uploaded: the drive is not connected now. Nothing was "
      "written; open the file again once the drive is back.";
  QTest::newRow("another model answered") << "0061" << true << again;
  QTest::newRow("the same model answered") << "0071" << true << again;
  QTest::newRow("still away") << "0071" << false << away;
}

// File > Open while connected to one drive; while the user picks the file the drive goes away
// and, maybe, another answers behind the same port. The file was chosen for the first drive:
// it goes to none, and nothing waits to go out on whatever answers next.
void TestDriveSwap::aFileChosenWhileTheDriveWentAwayIsUploadedNowhere() {
  QFETCH(QString, secondModel);
  QFETCH(bool, backAgain);
  QFETCH(QString, message);
  test::GuiRig rig;
  DriveSimulator second(rig.clock, secondModel.toStdString());
  GiveOtherValues(second);
  rig.ConnectAndShowParameterSettings();
  QTemporaryDir dir;
  test::WriteBytes(dir.filePath("file.qalt"), "P10401F4\r\nP1050010\r\n");
  rig.dialogs.filesToOpen << dir.filePath("file.qalt");
  rig.dialogs.whileChoosing = [&] {
    rig.port->Disconnect();
    rig.answering = &second;
    rig.MainForm.Connection().CheckPortNow();
    if (backAgain) rig.MainForm.Connection().RetryNow();
  };

  rig.MainForm.Action("Open2")->trigger();
  rig.dialogs.whileChoosing = nullptr;
  if (!backAgain) rig.MainForm.Connection().RetryNow();

  QVERIFY(rig.MainForm.Connection().IsOpen());
  QCOMPARE(Writes(second), QStringList{});
  QCOMPARE(rig.dialogs.messages, QStringList{message});
  QVERIFY2(rig.dialogs.errors.isEmpty(), qPrintable(rig.dialogs.errors.join("; ")));
}

// The journal's model and version are those the drive of the connection gave, from the first
// write on, and another drive's after a swap.
void TestDriveSwap::journalNamesTheDriveThatTookTheWrite() {
  test::GuiRig rig;
  rig.drive.SetValueText(901, "0106");
  DriveSimulator second(rig.clock, "0061");
  second.SetValueText(901, "0107");
  GiveOtherValues(second);
  rig.Connect();
  rig.MainForm.Action("Setup_Parameters")->trigger();
  test::ShowSheetOf(rig, 106);
  QVERIFY(test::EnterValue(rig, 106, "20"));
  PullAndSwap(rig, second);
  test::ShowSheetOf(rig, 106);
  QVERIFY(test::EnterValue(rig, 106, "30"));

  const std::vector<WriteRecord>& records = rig.MainForm.History().Records();
  QCOMPARE(records.size(), std::size_t{1});  // this connection's
  QCOMPARE(records.back().model, std::string("0061"));
  QCOMPARE(records.back().version, std::string("0107"));
  QCOMPARE(records.back().before, std::string("0050"));
}

}  // namespace qalt

QTEST_MAIN(qalt::TestDriveSwap)
#include "tst_drive_swap.moc"
