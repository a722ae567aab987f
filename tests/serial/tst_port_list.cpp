// SPDX-License-Identifier: GPL-3.0-or-later
#include <QTest>

#include "serial/port_list.h"

using namespace qalt;

class PortListTest : public QObject {
  Q_OBJECT

 private slots:
  void labelSaysWhatIsPluggedIn_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("manufacturer");
    QTest::addColumn<QString>("label");
    QTest::newRow("usb adapter") << "/dev/ttyUSB0"
                                 << "FT232R USB UART"
                                 << "FTDI"
                                 << "/dev/ttyUSB0 — FT232R USB UART (FTDI)";
    QTest::newRow("windows com port") << "COM3"
                                      << "USB Serial Port"
                                      << "FTDI"
                                      << "COM3 — USB Serial Port (FTDI)";
    QTest::newRow("nothing known") << "/dev/ttyS0"
                                   << ""
                                   << ""
                                   << "/dev/ttyS0";
    QTest::newRow("maker only") << "/dev/ttyACM0"
                                << ""
                                << "Arduino"
                                << "/dev/ttyACM0 — Arduino";
    QTest::newRow("description only") << "COM1"
                                      << "Communications Port"
                                      << ""
                                      << "COM1 — Communications Port";
    QTest::newRow("maker already named") << "/dev/ttyUSB1"
                                         << "Prolific USB-Serial Controller"
                                         << "Prolific"
                                         << "/dev/ttyUSB1 — Prolific USB-Serial Controller";
  }
  void labelSaysWhatIsPluggedIn() {
    QFETCH(QString, name);
    QFETCH(QString, description);
    QFETCH(QString, manufacturer);
    QFETCH(QString, label);
    QCOMPARE(PortLabel({name, description, manufacturer}), label);
  }

  void detectedPortsComeInNaturalOrder() {
    const std::vector<DetectedPort> ports = DetectedPorts();
    for (std::size_t i = 1; i < ports.size(); ++i) {
      const QString& a = ports[i - 1].name;
      const QString& b = ports[i].name;
      QVERIFY2(a.size() < b.size() || (a.size() == b.size() && a < b), qPrintable(a + " " + b));
    }
  }
};

QTEST_GUILESS_MAIN(PortListTest)
#include "tst_port_list.moc"
