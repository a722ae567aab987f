// SPDX-License-Identifier: GPL-3.0-or-later
#include <QTest>

#include "serial/port_open_failure.h"
#include "serial/qt_serial_backend.h"

namespace qalt {

// What a user is told when a serial port does not open. Access denied by the device file's
// permissions is formed here from given facts: as root no real device would ever refuse.
class TestPortOpenFailure : public QObject {
  Q_OBJECT

 private slots:
  void message_data();
  void message();
  void failureNamesThePortAsTyped_data();
  void failureNamesThePortAsTyped();
};

void TestPortOpenFailure::message_data() {
  QTest::addColumn<QString>("reason");
  QTest::addColumn<bool>("accessDenied");
  QTest::addColumn<QString>("ownerGroup");
  QTest::addColumn<QString>("message");
  QTest::newRow("denied, group dialout")
      << "Permission denied" << true << "dialout"
      << "Cannot open port /dev/ttyUSB0: Permission denied. Add your user to the group 'dialout' "
         "(sudo usermod -aG dialout $USER), then log in again.";
  QTest::newRow("denied, the device's own group")
      << "Permission denied" << true << "uucp"
      << "Cannot open port /dev/ttyUSB0: Permission denied. Add your user to the group 'uucp' "
         "(sudo usermod -aG uucp $USER), then log in again.";
  QTest::newRow("denied, group unknown")
      << "Permission denied" << true << ""
      << "Cannot open port /dev/ttyUSB0: Permission denied. Add your user to the group 'dialout' "
         "(sudo usermod -aG dialout $USER), then log in again.";
  QTest::newRow("denied, device of root")
      << "Permission denied" << true << "root"
      << "Cannot open port /dev/ttyUSB0: Permission denied. Add your user to the group 'dialout' "
         "(sudo usermod -aG dialout $USER), then log in again.";
  QTest::newRow("held by another program")
      << "Device or resource busy" << false << "dialout"
      << "Cannot open port /dev/ttyUSB0: Device or resource busy";
  QTest::newRow("no such device") << "No such file or directory" << false << ""
                                  << "Cannot open port /dev/ttyUSB0: No such file or directory";
}

void TestPortOpenFailure::message() {
#ifndef Q_OS_LINUX
  QSKIP("the advice on group membership is given on Linux only");
#endif
  QFETCH(QString, reason);
  QFETCH(bool, accessDenied);
  QFETCH(QString, ownerGroup);
  QFETCH(QString, message);
  QCOMPARE(QString::fromStdString(PortOpenFailureMessage("/dev/ttyUSB0", reason.toStdString(),
                                                         accessDenied, ownerGroup.toStdString())
                                      .English()),
           message);
}

// Qt's own port name drops a leading /dev/ and turns a relative name into a device path: the
// message keeps the text the user gave, so that a typo can be seen in it.
void TestPortOpenFailure::failureNamesThePortAsTyped_data() {
  QTest::addColumn<QString>("typed");
  QTest::newRow("a device path") << "/dev/ttyNOPE";
  QTest::newRow("a port name") << "ttyNOPE";
  QTest::newRow("a link by id") << "/dev/serial/by-id/usb-NOPE_Serial-if00-port0";
}

void TestPortOpenFailure::failureNamesThePortAsTyped() {
  QFETCH(QString, typed);
  QtSerialBackend port(typed);
  try {
    port.Open(LineSettings{});
    QFAIL("a port that does not exist opened");
  } catch (const SerialPortError& error) {
    const QString message = QString::fromStdString(error.what());
    QVERIFY2(message.startsWith("Cannot open port " + typed + ": "), qPrintable(message));
  }
}

}  // namespace qalt

QTEST_GUILESS_MAIN(qalt::TestPortOpenFailure)
#include "tst_port_open_failure.moc"
