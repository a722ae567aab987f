// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "support/files.h"
#include "support/grid_steps.h"
#include "support/gui_rig.h"

namespace qalt {

// The USB adapter is pulled out: the next exchange fails with a clear error instead of a hang,
// and the program stays usable for Exit and for saving what it already holds.
class TestPortVanishing : public QObject {
  Q_OBJECT

 private slots:
  void nextExchangeFailsWithAClearError_data();
  void nextExchangeFailsWithAClearError();
  void saveKeepsWhatWasReadBefore();
  void saveRefusesValuesTheDriveNeverConfirmed_data();
  void saveRefusesValuesTheDriveNeverConfirmed();
  void exitStillEndsTheProgram();
};

void TestPortVanishing::nextExchangeFailsWithAClearError_data() {
  QTest::addColumn<QString>("command");
  QTest::newRow("Settings") << "Setup_Parameters";
  QTest::newRow("Online Monitor") << "Online_Monitor";
}

void TestPortVanishing::nextExchangeFailsWithAClearError() {
  QFETCH(QString, command);
  test::GuiRig rig;
  rig.ConnectAndShowParameterSettings();
  rig.port->Disconnect();

  rig.MainForm.findChild<QAction*>(command)->trigger();

  QCOMPARE(rig.dialogs.errors.size(), 1);
  QVERIFY2(rig.dialogs.errors.front().contains("port"), qPrintable(rig.dialogs.errors.front()));
  QVERIFY(!rig.MainForm.Timer1()->isActive());
  QVERIFY(!rig.MainForm.DriveBusy());
}

void TestPortVanishing::saveKeepsWhatWasReadBefore() {
  test::GuiRig rig;
  rig.ConnectAndShowParameterSettings();
  QTemporaryDir dir;
  rig.dialogs.filesToSave << dir.filePath("before.qalt") << dir.filePath("after.qalt");
  rig.MainForm.Action("Save2")->trigger();
  rig.port->Disconnect();

  rig.MainForm.Action("Save2")->trigger();

  QVERIFY(rig.dialogs.errors.isEmpty());
  QCOMPARE(rig.dialogs.messages.size(), 1);
  QVERIFY(rig.dialogs.messages.front().contains("read from the drive before"));
  const QByteArray saved = test::ReadBytes(dir.filePath("after.qalt"));
  QCOMPARE(saved.size(), 3110);
  QCOMPARE(saved, test::ReadBytes(dir.filePath("before.qalt")));
}

void TestPortVanishing::saveRefusesValuesTheDriveNeverConfirmed_data() {
  QTest::addColumn<QString>("unconfirmed");
  QTest::newRow("an entry the drive refused") << "entry";
  QTest::newRow("a file whose upload stopped") << "upload";
}

// The store holds a value the drive never took; with the port gone, Save cannot read the drive's
// own, so it writes no file rather than pass that value off as the drive's.
void TestPortVanishing::saveRefusesValuesTheDriveNeverConfirmed() {
  QFETCH(QString, unconfirmed);
  test::GuiRig rig;
  rig.ConnectAndShowParameterSettings();
  QTemporaryDir dir;
  rig.dialogs.filesToSave << dir.filePath("before.qalt") << dir.filePath("after.qalt");
  rig.MainForm.Action("Save2")->trigger();
  rig.drive.Faults().refuseWrites = {2};
  if (unconfirmed == "entry") {
    rig.MainForm.Action("Setup_Parameters")->trigger();
    QVERIFY(test::EnterValue(rig, 2, "7"));
    QCOMPARE(rig.context.Values.PendingWriteMark(2), std::uint8_t{1});
  } else {
    test::WriteBytes(dir.filePath("upload.qalt"), "P0000071\r\nP0010011\r\nP0020003\r\n");
    rig.dialogs.filesToOpen << dir.filePath("upload.qalt");
    rig.MainForm.Action("Open2")->trigger();
    QCOMPARE(rig.dialogs.errors.size(), 1);  // the refusal of Pn002
    rig.dialogs.errors.clear();
  }
  rig.port->Disconnect();

  rig.MainForm.Action("Save2")->trigger();

  // One box says both why the drive was not read and why no file was made, before any name is
  // asked for.
  QCOMPARE(rig.dialogs.errors.size(), 1);
  const QString& error = rig.dialogs.errors.front();
  QVERIFY2(error.startsWith("Serial port") &&
               error.contains("\n\nPn002 holds a value the drive has not confirmed"),
           qPrintable(error));
  QVERIFY(rig.dialogs.messages.isEmpty());
  QCOMPARE(rig.dialogs.filesToSave, QStringList{dir.filePath("after.qalt")});
  QVERIFY(!QFile::exists(dir.filePath("after.qalt")));
}

void TestPortVanishing::exitStillEndsTheProgram() {
  test::GuiRig rig;
  rig.ConnectAndShowParameterSettings();
  rig.port->Disconnect();
  rig.MainForm.Action("Setup_Parameters")->trigger();
  QSignalSpy closed(&rig.MainForm, &TMainForm::Closed);

  rig.MainForm.Action("Exit1")->trigger();

  QCOMPARE(closed.count(), 1);
}

}  // namespace qalt

QTEST_MAIN(qalt::TestPortVanishing)
#include "tst_port_vanishing.moc"
