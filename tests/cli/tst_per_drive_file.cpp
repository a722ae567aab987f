// SPDX-License-Identifier: GPL-3.0-or-later
#include <QTest>
#include <string>

#include "cli/per_drive_file.h"

namespace qalt::cli {

// The file name save gives each drive: a port name must never lead the file into another folder.
class TestPerDriveFile : public QObject {
  Q_OBJECT

 private slots:
  void fillsThePlaceholders_data();
  void fillsThePlaceholders();
  void claimsEachFileOnce();
};

void TestPerDriveFile::fillsThePlaceholders_data() {
  QTest::addColumn<QString>("pattern");
  QTest::addColumn<QString>("port");
  QTest::addColumn<QString>("model");
  QTest::addColumn<QString>("name");
  // Slashes in the port become underscores, while the slash the user typed in the pattern stays a
  // folder separator.
  QTest::newRow("device path") << "out/{port}.qalt"
                               << "/dev/ttyUSB0"
                               << "0071"
                               << "out/_dev_ttyUSB0.qalt";
  QTest::newRow("COM port and model") << "{model}-{port}"
                                      << "COM3"
                                      << "0071"
                                      << "0071-COM3";
  // Dots are replaced too; otherwise this name would be out/../x.qalt and leave the folder.
  QTest::newRow("parent folder as a port") << "out/{port}/x.qalt"
                                           << ".."
                                           << ""
                                           << "out/__/x.qalt";
  // The literal stands for C:\a\..\COM3. Colon, backslashes and dots each become one underscore,
  // hence two after C and four after a.
  QTest::newRow("backslash and drive letter") << "{port}.qalt"
                                              << "C:\\a\\..\\COM3"
                                              << ""
                                              << "C__a____COM3.qalt";
  // Each occurrence of a placeholder is filled, and a model of None is used like any other word.
  QTest::newRow("placeholder twice, model None") << "{port}/{model}_{port}"
                                                 << "ttyUSB1"
                                                 << "None"
                                                 << "ttyUSB1/None_ttyUSB1";
  QTest::newRow("no placeholder") << "drive.qalt"
                                  << "/dev/ttyUSB0"
                                  << "0071"
                                  << "drive.qalt";
  // The braces in the port are replaced and the result is not expanded again, so the model 0071
  // does not appear.
  QTest::newRow("a port that spells a placeholder") << "{port}"
                                                    << "{model}"
                                                    << "0071"
                                                    << "_model_";
}

void TestPerDriveFile::fillsThePlaceholders() {
  QFETCH(QString, pattern);
  QFETCH(QString, port);
  QFETCH(QString, model);
  QFETCH(QString, name);
  QCOMPARE(QString::fromStdString(
               FileNameFor(pattern.toStdString(), port.toStdString(), model.toStdString())),
           name);
}

// Two names of one file count as one.
void TestPerDriveFile::claimsEachFileOnce() {
  // The object remembers what was claimed, so the order of the calls below matters.
  ClaimedFiles claimed;
  QVERIFY(claimed.Claim("drive-a.qalt"));
  QVERIFY(claimed.Claim("drive-b.qalt"));
  QVERIFY(!claimed.Claim("drive-a.qalt"));
  // The path is reduced to drive-b.qalt before it is compared, so another spelling does not get
  // the file a second time.
  QVERIFY(!claimed.Claim("./sub/../drive-b.qalt"));
}

}  // namespace qalt::cli

QTEST_GUILESS_MAIN(qalt::cli::TestPerDriveFile)
#include "tst_per_drive_file.moc"
