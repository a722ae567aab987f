// SPDX-License-Identifier: GPL-3.0-or-later
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "catalogue/catalogue.h"
#include "journal/write_record.h"
#include "operations/upload_with_backup.h"
#include "parameter_files/atomic_file.h"
#include "parameter_files/parameter_file_reader.h"
#include "parameter_files/transfer_table.h"
#include "support/file_size_limit.h"
#include "support/sim_link_rig.h"

namespace qalt {
namespace {

// Binds the rig's context parts by position in the braces and adds a progress callback that
// appends each reported position to the vector. The callback keeps only the pointer, so the vector
// must outlive every use of the returned access.
DriveAccess SessionOf(test::SimLinkRig& rig, std::vector<int>* progress) {
  AppContext& context = rig.context;
  return {context.Link,          context.clock,
          context.Connector,     context.MSComm1,
          context.ExchangeFlags, context.delay,
          context.History,       [progress](int position) { progress->push_back(position); }};
}

// A file's worth of values: Pn100 and Pn304 changed from the drive's own.
std::set<std::uint16_t> StoreFileValues(ValueStore& store) {
  store.StoreFileText(100, "0123");
  store.StoreFileText(304, "FC18");
  // Must name exactly the numbers stored above, because callers hand this set to the upload along
  // with the store.
  return {100, 304};
}

// A simulated drive whose cable can be pulled while an upload runs.
struct PullableRig {
  // The context's factory uses both the clock and the drive, so they are declared before it and
  // outlive it. The factory also captures this, so a rig must stay where it was built.
  ManualClock clock;
  DriveSimulator drive{clock};
  // Not owned. It stays null until the context calls the factory, and points at the backend made
  // last.
  SimulatedSerialBackend* line = nullptr;
  AppContext context{clock, [this](const std::string&) {
                       auto made = std::make_unique<SimulatedSerialBackend>(drive, clock);
                       // Taken before the return, which gives the ownership away and would leave
                       // only the context with a way to the backend.
                       line = made.get();
                       return made;
                     }};

  PullableRig() {
    // The port is opened here so that a test can call line->Disconnect() without checking for null
    // first.
    context.MSComm1.SetPortName("sim");
    context.MSComm1.SetPortOpen(true);
  }
};

}  // namespace

// Each test builds its own rig and store, so no drive value or request count carries over from one
// test or data row to the next. Qt Test runs a slot once for each row of the slot with the same
// name and the _data ending.
class TestUploadWithBackup : public QObject {
  Q_OBJECT

 private slots:
  void backupHoldsTheDriveValuesBeforeTheUpload();
  void uploadWithoutBackupReadsNothingFirst();
  void backupThatCannotBeWrittenStopsEveryWrite_data();
  void backupThatCannotBeWrittenStopsEveryWrite();
  void lineLostMidwaySaysHowFarTheUploadCame_data();
  void lineLostMidwaySaysHowFarTheUploadCame();
};

void TestUploadWithBackup::backupHoldsTheDriveValuesBeforeTheUpload() {
  QTemporaryDir folder;
  test::SimLinkRig rig;
  std::vector<WriteRecord> records;
  rig.context.History.SetSink([&](const WriteRecord& record) { records.push_back(record); });
  std::vector<int> progress;
  DriveAccess drive = SessionOf(rig, &progress);
  // Starting in monitor mode gives the ParameterMode check after the upload its meaning: the 1
  // then comes from the upload, not from the starting state.
  rig.state.EnterMonitorMode();
  // Copied now because the upload replaces it with 0123, and the backup is compared with it
  // afterwards.
  const std::string oldPn100 = rig.drive.ValueText(100);
  // The backups folder does not exist yet in the fresh temporary folder, so the call has to make
  // it too.
  const std::filesystem::path file =
      std::filesystem::path(folder.path().toStdString()) / "backups" / "drive.qalt";
  ValueStore store{CatalogueValueSets()};
  const std::set<std::uint16_t> numbers = StoreFileValues(store);

  const UploadResult result = UploadWithBackup(drive, store, numbers, drive.link.Connection(),
                                               kCauseUpload, {file, "the backup"});

  QVERIFY(!result.refused);
  QVERIFY(!result.cancelled);
  QCOMPARE(rig.drive.ValueText(100), std::string("0123"));
  QCOMPARE(rig.state.ParameterMode, std::uint8_t{1});
  // Starts false, so a backup without any record for Pn100 fails just as one with the wrong value
  // does.
  bool backedUp = false;
  for (const CheckedRecord& record : ReadParameterFile(file)) {
    if (record.number == 100) backedUp = record.valueText == oldPn100;
  }
  QVERIFY(backedUp);
  // The loop below would pass on an empty list, so at least one record is required first.
  QVERIFY(!records.empty());
  for (const WriteRecord& record : records) {
    QCOMPARE(record.cause, std::string(kCauseUpload));
    QCOMPARE(record.backup, std::string("the backup"));
  }
  // The backup's read and the upload both move the progress bar to its end.
  QCOMPARE(std::count(progress.begin(), progress.end(), 100), 2);
}

void TestUploadWithBackup::uploadWithoutBackupReadsNothingFirst() {
  test::SimLinkRig rig;
  std::vector<WriteRecord> records;
  rig.context.History.SetSink([&](const WriteRecord& record) { records.push_back(record); });
  std::vector<int> progress;
  DriveAccess drive = SessionOf(rig, &progress);
  ValueStore store{CatalogueValueSets()};
  const std::set<std::uint16_t> numbers = StoreFileValues(store);
  // A second rig runs the same upload with a backup and serves as the yardstick, so the test needs
  // no fixed request counts.
  test::SimLinkRig withBackup;
  ValueStore sameStore{CatalogueValueSets()};
  StoreFileValues(sameStore);
  std::vector<int> unused;
  DriveAccess other = SessionOf(withBackup, &unused);
  QTemporaryDir folder;
  UploadWithBackup(other, sameStore, numbers, other.link.Connection(), kCauseLoad,
                   {std::filesystem::path(folder.path().toStdString()) / "b.qalt", "b"});

  UploadWithBackup(drive, store, numbers, drive.link.Connection(), kCauseLoad);

  QCOMPARE(rig.drive.ValueText(304), std::string("FC18"));
  // Fewer reads with an equal number of writes shows that the backup costs reads only and leaves
  // the writing itself unchanged.
  QVERIFY(rig.drive.ReadRequests() < withBackup.drive.ReadRequests());
  QCOMPARE(rig.drive.WriteRequests(), withBackup.drive.WriteRequests());
  for (const WriteRecord& record : records) {
    QCOMPARE(record.cause, std::string(kCauseLoad));
    QVERIFY(record.backup.empty());
  }
}

void TestUploadWithBackup::backupThatCannotBeWrittenStopsEveryWrite_data() {
  QTest::addColumn<bool>("diskFull");
  QTest::addColumn<int>("garbageEveryNth");  // of the drive's read replies; 0 for none
  QTest::addColumn<QString>("says");
  QTest::newRow("folder's place taken by a file") << false << 0 << "Cannot make the folder";
  QTest::newRow("disk full") << true << 0 << "Cannot write";
  // The drive's values make no file: one of them is not a number, however often it is read.
  QTest::newRow("a garbled reply") << false << 1 << "Pn";
}

void TestUploadWithBackup::backupThatCannotBeWrittenStopsEveryWrite() {
  QFETCH(bool, diskFull);
  QFETCH(int, garbageEveryNth);
  QFETCH(QString, says);
  // Skips the disk full row alone; the other rows need no size limit and still run.
  if (diskFull && !test::FileSizeLimit::kAvailable) QSKIP("no file size limit here");
  QTemporaryDir folder;
  const std::filesystem::path backups =
      std::filesystem::path(folder.path().toStdString()) / "backups";
  // Puts a plain file where the folder should go. The temporary stream closes at the end of the
  // statement, so the file is there before the upload starts.
  if (!diskFull && garbageEveryNth == 0) std::ofstream(backups) << "not a folder";
  test::SimLinkRig rig;
  rig.drive.Faults().garbageEveryNth = garbageEveryNth;
  std::vector<int> progress;
  DriveAccess drive = SessionOf(rig, &progress);
  ValueStore store{CatalogueValueSets()};
  const std::set<std::uint16_t> numbers = StoreFileValues(store);
  const std::string oldPn100 = rig.drive.ValueText(100);

  // Stays empty if nothing is thrown, and the check of its beginning then fails.
  std::string message;
  try {
    // Lives only inside the try block, so it is destroyed before the handler and the later checks
    // run, whether the call throws or not.
    std::optional<test::FileSizeLimit> full;
    if (diskFull) full.emplace(1000);
    UploadWithBackup(drive, store, numbers, drive.link.Connection(), kCauseUpload,
                     {backups / "drive.qalt", "b"});
  } catch (const FileWriteError& error) {
    message = error.what();
  }

  QVERIFY2(message.starts_with(says.toStdString()), message.c_str());
  QVERIFY2(message.ends_with(". Nothing was written to the drive."), message.c_str());
  // Catches a cause that brings its own full stop: "disk full." joined to ". Nothing was written"
  // would read "disk full.. Nothing".
  QVERIFY2(message.find("..") == std::string::npos, message.c_str());
  QCOMPARE(rig.drive.WriteRequests(), std::size_t{0});
  QCOMPARE(rig.drive.ValueText(100), oldPn100);
  // No half backup is left behind.
  if (diskFull) QVERIFY(std::filesystem::is_empty(backups));
}

void TestUploadWithBackup::lineLostMidwaySaysHowFarTheUploadCame_data() {
  QTest::addColumn<int>("pulledAfterStep");
  QTest::newRow("before the first write") << 0;
  QTest::newRow("after the first group") << 1;
  QTest::newRow("after three groups") << 3;
}

void TestUploadWithBackup::lineLostMidwaySaysHowFarTheUploadCame() {
  QFETCH(int, pulledAfterStep);
  PullableRig rig;
  int steps = 0;
  DriveAccess drive{rig.context.Link,
                    rig.context.clock,
                    rig.context.Connector,
                    rig.context.MSComm1,
                    rig.context.ExchangeFlags,
                    rig.context.delay,
                    rig.context.History,
                    [&](int) {
                      // The count rises before it is compared, so the first report is step 1. With
                      // 3, the line goes during the third report; with 0 this never matches, and
                      // the line is pulled before the upload instead.
                      if (++steps == pulledAfterStep) rig.line->Disconnect();
                    }};
  // A whole file of the drive's own values, so that every group writes.
  ValueStore store{CatalogueValueSets()};
  std::set<std::uint16_t> numbers;
  for (const TransferRow& row : TransferTable) {
    for (const std::uint16_t number : NumbersOf(row.upload)) {
      // Read straight from the simulator, not over the link, so preparing the store adds no
      // requests to the drive's counts.
      store.StoreFileText(number, rig.drive.ValueText(number));
      numbers.insert(number);
    }
  }
  if (pulledAfterStep == 0) rig.line->Disconnect();

  std::string message;
  try {
    UploadWithBackup(drive, store, numbers, drive.link.Connection(), kCauseUpload);
  } catch (const SerialPortError& lost) {
    message = lost.what();
  }

  // Counts the writes that reached the simulated drive, which the message's own number has to
  // match.
  const std::size_t written = rig.drive.WriteRequests();
  auto says = [&](const std::string& part) { return message.find(part) != std::string::npos; };
  QVERIFY2(message.starts_with("Serial port lost. The upload was stopped: "), message.c_str());
  if (pulledAfterStep == 0) {
    QCOMPARE(written, std::size_t{0});
    QVERIFY2(says("no parameter was written."), message.c_str());
  } else {
    // Guards the row itself: a pull after a finished group must leave some writes behind, or there
    // would be no mix to report.
    QVERIFY(written > 0);
    QVERIFY2(says(std::to_string(written) + " parameters were written"), message.c_str());
    QVERIFY2(says("The drive now holds a mix of the file's values and its own."), message.c_str());
  }
  // The write in flight is named: the drive may have taken it before the line went.
  QVERIFY2(message.ends_with(" was under way and may have reached the drive."), message.c_str());
}

}  // namespace qalt

QTEST_APPLESS_MAIN(qalt::TestUploadWithBackup)
#include "tst_upload_with_backup.moc"
