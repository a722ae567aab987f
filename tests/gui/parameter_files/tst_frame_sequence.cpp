// SPDX-License-Identifier: GPL-3.0-or-later
// The exact frames the drive receives for each command a user gives from the menus and tabs, in
// order: a missing, extra or reordered request fails, whatever the windows do around it.
//
// Frames are written as the simulator's --log file writes them, '\r' spelled out. The longer
// sequences are fixtures under tests/fixtures/frames/, one frame per line:
//   save_reads.txt   File > Save: a read of each of the 311 parameters, sheet by sheet in
//                    ascending number (Pn000-Pn003, Pn100-Pn120, ... Pn700-Pn749, Pn900-Pn988;
//                    no sheet 8).
//   open_writes.txt  File > Open of tests/fixtures/upload_reversed.qalt, which holds the same 311
//                    parameters in reverse order, each with the value 6000 hex plus its number:
//                    a write of each file value in the order Save reads them; Pn900 and Pn901
//                    are not written and Pn305, None in the file, is not sent: 308 writes.

#include <QTemporaryDir>
#include <QTest>

#include "catalogue/drive_model.h"
#include "gui/app/error_report.h"
#include "sim/frame_log.h"
#include "support/files.h"
#include "support/gui_rig.h"

using namespace std::chrono_literals;

namespace qalt {
namespace {

// The frames of a fixture file, one a line.
QStringList FixtureFrames(const QString& name) {
  return QString::fromLatin1(test::Fixture(name)).split('\n', Qt::SkipEmptyParts);
}

QStringList FramesReceived(const DriveSimulator& drive) {
  QStringList frames;
  for (const ReceivedFrame& received : drive.ReceivedFrames()) {
    frames << QString::fromStdString(VisibleFrame(received.frame));
  }
  return frames;
}

// Reads of consecutive numbers with one letter, e.g. Reads('U', 4, 11) for U004 to U011.
QStringList Reads(char letter, int first, int last) {
  QStringList frames;
  for (int number = first; number <= last; ++number) {
    frames << QString(":%1%2????\\r").arg(letter).arg(number, 3, 10, QChar('0'));
  }
  return frames;
}

}  // namespace

class TestFrameSequence : public QObject {
  Q_OBJECT

 private slots:
  void driveReceivesExactlyTheseFrames_data();
  void driveReceivesExactlyTheseFrames();

 private:
  // Runs one step as the user gives it: "Settings", "Save", "Open", "Online Monitor",
  // "tab N" (the Nth tab chosen) or "tick" (the monitor's timer firing).
  static void Run(test::GuiRig& rig, const QString& step);
};

void TestFrameSequence::Run(test::GuiRig& rig, const QString& step) {
  TMainForm& form = rig.MainForm;
  if (step == "Settings") {
    form.Action("Setup_Parameters")->trigger();
  } else if (step == "Save") {
    form.Action("Save2")->trigger();
  } else if (step == "Open") {
    form.Action("Open2")->trigger();
  } else if (step == "Online Monitor") {
    form.Action("Online_Monitor")->trigger();
  } else if (step.startsWith("tab ")) {
    form.ParaTabControl()->Tabs()->setCurrentIndex(step.mid(4).toInt());
  } else if (step == "tick") {
    rig.clock.Advance(200ms);
    QVERIFY(form.Timer1()->isActive());
    RunReportingErrors(rig.dialogs, &form, [&] { form.Timer1Timer(); });
  } else {
    QFAIL(qPrintable("unknown step " + step));
  }
}

void TestFrameSequence::driveReceivesExactlyTheseFrames_data() {
  QTest::addColumn<QStringList>("before");  // after Connect; their frames are not checked
  QTest::addColumn<QStringList>("steps");
  QTest::addColumn<QStringList>("frames");

  // Pn000 tells the model, then sheet 0 is read, Pn904 first for the speed limits.
  QTest::newRow("Settings") << QStringList{} << QStringList{"Settings"}
                            << QStringList{":P000????\\r", ":P904????\\r", ":P000????\\r",
                                           ":P001????\\r", ":P002????\\r", ":P003????\\r"};
  QTest::newRow("tab Pn1xx") << QStringList{"Settings"} << QStringList{"tab 1"}
                             << QStringList{":P904????\\r"} + Reads('P', 100, 120);
  QTest::newRow("Save") << QStringList{} << QStringList{"Save"}
                        << FixtureFrames("frames/save_reads.txt");
  // The monitor reads its page when started and at each tick; choosing a tab reads nothing.
  QTest::newRow("Online Monitor, tick on Motor")
      << QStringList{} << QStringList{"Online Monitor", "tick"}
      << Reads('U', 0, 3) + Reads('U', 0, 3);
  QTest::newRow("Online Monitor, tab Pulse, tick")
      << QStringList{} << QStringList{"Online Monitor", "tab 1", "tick"}
      << Reads('U', 0, 3) + Reads('U', 4, 11);
  QTest::newRow("Online Monitor, tab Advance, tick")
      << QStringList{} << QStringList{"Online Monitor", "tab 2", "tick"}
      << Reads('U', 0, 3) + Reads('U', 12, 15);
  QTest::newRow("Open") << QStringList{} << QStringList{"Open"}
                        << FixtureFrames("frames/open_writes.txt");
}

void TestFrameSequence::driveReceivesExactlyTheseFrames() {
  QFETCH(QStringList, before);
  QFETCH(QStringList, steps);
  QFETCH(QStringList, frames);
  if (kShowAllSheets && (before + steps).contains("Settings")) {
    QSKIP("with every sheet shown, Settings does not read Pn000");
  }
  test::GuiRig rig;
  QTemporaryDir dir;
  rig.dialogs.filesToSave << dir.filePath("saved.qalt");
  rig.dialogs.filesToOpen << qEnvironmentVariable("QALT_FIXTURES") + "/upload_reversed.qalt";
  rig.Connect();
  for (const QString& step : before) Run(rig, step);
  rig.drive.ClearReceivedFrames();

  for (const QString& step : steps) Run(rig, step);

  QVERIFY2(rig.dialogs.errors.isEmpty(), qPrintable(rig.dialogs.errors.join("; ")));
  QCOMPARE(FramesReceived(rig.drive), frames);
  QCOMPARE(rig.drive.OverlappingRequests(), std::size_t{0});
}

}  // namespace qalt

QTEST_MAIN(qalt::TestFrameSequence)
#include "tst_frame_sequence.moc"
