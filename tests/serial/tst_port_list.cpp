// SPDX-License-Identifier: GPL-3.0-or-later
#include <QDir>
#include <QTest>

#include "serial/port_list.h"

using namespace qalt;

// The label and link tests work on made-up data and need no hardware. The others read
// QALT_EXTRA_PORTS or the machine's real ports, so they share the process environment and must
// leave it as they found it.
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
    // With neither description nor maker the label is the bare name, without a dash.
    QTest::newRow("nothing known") << "/dev/ttyS0"
                                   << ""
                                   << ""
                                   << "/dev/ttyS0";
    // Without a description the maker takes its place after the dash, not in brackets.
    QTest::newRow("maker only") << "/dev/ttyACM0"
                                << ""
                                << "Arduino"
                                << "/dev/ttyACM0 — Arduino";
    QTest::newRow("description only") << "COM1"
                                      << "Communications Port"
                                      << ""
                                      << "COM1 — Communications Port";
    // The maker is left out when the description already contains it, here "Prolific", so that it
    // is not shown twice.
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
    // The fourth field, the kernel name, is left empty, so no square brackets are expected in
    // these labels.
    QCOMPARE(PortLabel({name, description, manufacturer}), label);
  }

  void adapterNamedByItsLinkShowsItsKernelName() {
    // The fourth field differs from the name here, and the label adds it at the end in square
    // brackets.
    DetectedPort port{"/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0",
                      "FT232R USB UART", "FTDI", "/dev/ttyUSB1"};
    QCOMPARE(PortLabel(port), QString("/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-"
                                      "port0 — FT232R USB UART (FTDI) [/dev/ttyUSB1]"));
  }

  // The links udev keeps, as the directory lists them, and the stable name of each device.
  void byIdLinkNamesEachDevice_data() {
    // Links and results are written as plain text so that a row reads like a directory listing;
    // the test splits and rebuilds them.
    QTest::addColumn<QStringList>("links");    // "name -> target" each
    QTest::addColumn<QStringList>("devices");  // "device -> by-id path" each, in device order
    const QString dir = "/dev/serial/by-id/";
    QTest::newRow("none") << QStringList{} << QStringList{};
    // A relative target counts from the link's directory: two levels up from /dev/serial/by-id is
    // /dev, which gives /dev/ttyUSB0.
    QTest::newRow("relative target")
        << QStringList{"usb-FTDI_FT232R_A50285BI-if00-port0 -> ../../ttyUSB0"}
        << QStringList{"/dev/ttyUSB0 -> " + dir + "usb-FTDI_FT232R_A50285BI-if00-port0"};
    QTest::newRow("absolute target")
        << QStringList{"usb-Prolific_2303-if00-port0 -> /dev/ttyUSB3"}
        << QStringList{"/dev/ttyUSB3 -> " + dir + "usb-Prolific_2303-if00-port0"};
    // Two adapters swapped their kernel numbers at the replug: each link follows its adapter.
    QTest::newRow("two adapters") << QStringList{"usb-FTDI_FT232R_B-if00-port0 -> ../../ttyUSB0",
                                                 "usb-FTDI_FT232R_A-if00-port0 -> ../../ttyUSB1",
                                                 "usb-Arduino_Uno_7563-if00 -> ../../ttyACM0"}
                                  << QStringList{
                                         "/dev/ttyACM0 -> " + dir + "usb-Arduino_Uno_7563-if00",
                                         "/dev/ttyUSB0 -> " + dir + "usb-FTDI_FT232R_B-if00-port0",
                                         "/dev/ttyUSB1 -> " + dir + "usb-FTDI_FT232R_A-if00-port0"};
    // One device behind two links keeps the first by name, whatever order they are listed in.
    QTest::newRow("two links to one device")
        << QStringList{"usb-Maker_Cable_2-if01-port0 -> ../../ttyUSB2",
                       "usb-Maker_Cable_1-if00-port0 -> ../../ttyUSB2"}
        << QStringList{"/dev/ttyUSB2 -> " + dir + "usb-Maker_Cable_1-if00-port0"};
    // A link without a name, one without a target, and one whose name would lead out of the
    // directory: none of them may yield a device.
    QTest::newRow("entries that name nothing")
        << QStringList{" -> ../../ttyUSB0", "usb-Empty-if00 -> ", "../escape -> ../../ttyUSB5"}
        << QStringList{};
  }
  void byIdLinkNamesEachDevice() {
    QFETCH(QStringList, links);
    QFETCH(QStringList, devices);
    std::vector<SerialLinkEntry> entries;
    for (const QString& link : links) {
      // split keeps empty parts, so " -> ../../ttyUSB0" still gives two, the first one empty, and
      // both indexes below exist for every row.
      const QStringList parts = link.split(" -> ");
      entries.push_back({parts[0], parts[1]});
    }
    QStringList named;
    // The result is compared in the order it is iterated, so a row must list its devices sorted:
    // ttyACM0, ttyUSB0, ttyUSB1.
    for (const auto& [device, byId] : ByIdLinksOf(entries)) named << device + " -> " + byId;
    QCOMPARE(named, devices);
  }

  void extraPortsComeFromTheEnvironment() {
    // The variable belongs to the whole process and DetectedPorts reads it too, so its value is
    // kept to be put back for the tests that follow.
    const QByteArray kept = qgetenv("QALT_EXTRA_PORTS");
    const QString separator(QDir::listSeparator());
    // With ":" as the separator this is "/dev/pts/7: /dev/pts/9 ::/dev/pts/7". The spaces are
    // trimmed, the empty piece is dropped and the repeated name counts once, which leaves two
    // ports.
    qputenv("QALT_EXTRA_PORTS",
            ("/dev/pts/7" + separator + " /dev/pts/9 " + separator + separator + "/dev/pts/7")
                .toUtf8());
    QCOMPARE(ExtraPortsFromEnvironment(), (std::vector<QString>{"/dev/pts/7", "/dev/pts/9"}));
    const std::vector<DetectedPort> ports = DetectedPorts();
    // Guards the index below: with fewer than two ports the unsigned subtraction would wrap round.
    QVERIFY(ports.size() >= 2);
    // The extra ports come after the detected ones, in the order the variable gives them, whatever
    // is plugged into the machine.
    QCOMPARE(ports[ports.size() - 2].name, QString("/dev/pts/7"));
    QCOMPARE(ports.back().name, QString("/dev/pts/9"));
    // Null means that the variable was not set at all, so it is removed again and not given a
    // value.
    if (kept.isNull()) {
      qunsetenv("QALT_EXTRA_PORTS");
    } else {
      qputenv("QALT_EXTRA_PORTS", kept);
    }
  }

  // Each row is both input and expected result: the names are joined into one value and must come
  // back unchanged and in order.
  void extraPortsKeepNetworkNamesWhole_data() {
    QTest::addColumn<QStringList>("ports");
    QTest::newRow("devices") << QStringList{"/dev/pts/7", "/dev/pts/9"};
    QTest::newRow("raw TCP between devices")
        << QStringList{"/dev/pts/7", "tcp://127.0.0.1:4001", "/dev/pts/9"};
    QTest::newRow("RFC 2217 by host name, last")
        << QStringList{"/dev/pts/7", "rfc2217://ser2net.example:2217"};
    QTest::newRow("IPv6 address first") << QStringList{"tcp://[::1]:4001", "/dev/pts/5"};
    QTest::newRow("network names only")
        << QStringList{"tcp://10.0.0.5:4001", "rfc2217://[fe80::1]:2217"};
  }
  // A device server's name has colons of its own; cut at them, its pieces would be taken for
  // device names.
  void extraPortsKeepNetworkNamesWhole() {
    QFETCH(QStringList, ports);
    const QByteArray kept = qgetenv("QALT_EXTRA_PORTS");
    qputenv("QALT_EXTRA_PORTS", ports.join(QDir::listSeparator()).toUtf8());
    const std::vector<QString> extra = ExtraPortsFromEnvironment();
    // Put back before the comparison, because a failing QCOMPARE leaves the function at once.
    if (kept.isNull()) {
      qunsetenv("QALT_EXTRA_PORTS");
    } else {
      qputenv("QALT_EXTRA_PORTS", kept);
    }
    QCOMPARE(QStringList(extra.begin(), extra.end()), ports);
  }

  void detectedPortsComeInNaturalOrder() {
    const std::vector<DetectedPort> ports = DetectedPorts();
    // Starts at the second port, so a machine with no port or a single one passes without a
    // comparison.
    for (std::size_t i = 1; i < ports.size(); ++i) {
      const QString& a = ports[i - 1].name;
      const QString& b = ports[i].name;
      // Shorter names come first and equal lengths go by text, so /dev/ttyUSB9 (12 characters)
      // precedes /dev/ttyUSB10 (13), where plain text order would turn them round. The comparison
      // is strict, so a name listed twice fails as well.
      QVERIFY2(a.size() < b.size() || (a.size() == b.size() && a < b), qPrintable(a + " " + b));
    }
  }
};

// A core application is enough for these tests, so they run without a display.
QTEST_GUILESS_MAIN(PortListTest)
#include "tst_port_list.moc"
