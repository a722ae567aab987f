// SPDX-License-Identifier: GPL-3.0-or-later
#include <QTest>

#include "protocol/network_port.h"
#include "protocol/serial_backend.h"

namespace qalt {

// Settles which port names are network addresses and how such a name splits into scheme, host and
// port. IsNetworkPortName makes the first, coarse choice by the "://" in the name, and
// ParseNetworkPortName then returns the parts or throws SerialPortError. The first accepts more
// than the second: a name with an unknown scheme counts as a network name and is then refused with
// a message.
class TestNetworkPort : public QObject {
  Q_OBJECT

 private slots:
  void wellFormedNames_data();
  void wellFormedNames();
  // A malformed network name is refused with a reason, never taken for a device path.
  void malformedNames_data();
  void malformedNames();
  void onlyNamesWithASchemeAreNetworkPorts_data();
  void onlyNamesWithASchemeAreNetworkPorts();
};

void TestNetworkPort::wellFormedNames_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<bool>("telnet");
  QTest::addColumn<QString>("host");
  QTest::addColumn<int>("port");
  QTest::newRow("raw, IPv4") << "tcp://127.0.0.1:4001" << false << "127.0.0.1" << 4001;
  QTest::newRow("rfc2217, host name")
      << "rfc2217://line-3.plant.example:2001" << true << "line-3.plant.example" << 2001;
  // The brackets keep the address's own colons apart from the one before the port. They are
  // stripped from the result, so host is ::1.
  QTest::newRow("IPv6 in brackets") << "tcp://[::1]:7000" << false << "::1" << 7000;
  // Ports 1 and 65535 are the inclusive limits; 0 and 65536, just outside them, are among the
  // malformed names.
  QTest::newRow("lowest port") << "tcp://a:1" << false << "a" << 1;
  QTest::newRow("highest port") << "rfc2217://a:65535" << true << "a" << 65535;
}

void TestNetworkPort::wellFormedNames() {
  QFETCH(QString, name);
  QFETCH(bool, telnet);
  QFETCH(QString, host);
  QFETCH(int, port);
  const NetworkPortAddress address = ParseNetworkPortName(name.toStdString());
  QCOMPARE(address.scheme == NetworkScheme::Rfc2217, telnet);
  QCOMPARE(QString::fromStdString(address.host), host);
  QCOMPARE(int(address.port), port);
}

void TestNetworkPort::malformedNames_data() {
  QTest::addColumn<QString>("name");
  QTest::newRow("no port") << "tcp://127.0.0.1";
  QTest::newRow("empty port") << "tcp://127.0.0.1:";
  QTest::newRow("port 0") << "tcp://127.0.0.1:0";
  QTest::newRow("port too large") << "tcp://127.0.0.1:65536";
  // Common number parsers accept a leading plus sign, so the port needs a check of its own for
  // digits only.
  QTest::newRow("signed port") << "tcp://127.0.0.1:+80";
  QTest::newRow("no host") << "tcp://:4001";
  QTest::newRow("path after the port") << "tcp://host:4001/dev/ttyS0";
  QTest::newRow("user before the host") << "tcp://user@host:4001";
  QTest::newRow("space in the host") << "tcp://ho st:4001";
  QTest::newRow("shell characters") << "tcp://$(reboot):4001";
  QTest::newRow("empty label") << "tcp://a..b:4001";
  QTest::newRow("hyphen at a label's end") << "tcp://a-.b:4001";
  // Without brackets the last group could belong to the address or be the port, so the name is
  // refused rather than guessed at.
  QTest::newRow("unbracketed IPv6") << "tcp://::1:4001";
  // Brackets are kept for IPv6 addresses; a host name inside them is an error.
  QTest::newRow("bracketed host name") << "tcp://[host]:4001";
  QTest::newRow("unknown scheme") << "telnet://host:23";
  // The scheme is compared with case, so only the lower-case spelling is known.
  QTest::newRow("scheme in capitals") << "TCP://host:4001";
  QTest::newRow("scheme only") << "rfc2217://";
}

void TestNetworkPort::malformedNames() {
  QFETCH(QString, name);
  try {
    ParseNetworkPortName(name.toStdString());
    // Reached only if the parser returned normally. An exception of another type is not caught
    // below and fails the test too.
    QFAIL("a malformed name was taken");
  } catch (const SerialPortError& error) {
    // The message has to quote the name as it was given and show the expected form, so that the
    // user can see what to correct.
    QVERIFY(QString::fromUtf8(error.what()).contains(name));
    QVERIFY(QString::fromUtf8(error.what()).contains("tcp://HOST:PORT"));
  }
}

void TestNetworkPort::onlyNamesWithASchemeAreNetworkPorts_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<bool>("network");
  QTest::newRow("tcp") << "tcp://h:1" << true;
  QTest::newRow("unknown scheme") << "ftp://h:1" << true;
  QTest::newRow("device path") << "/dev/ttyUSB0" << false;
  // Single colons, as in 0000:00:14.0, do not make a network name; a device path like this one
  // must still open as a serial port.
  QTest::newRow("by-id link with colons")
      << "/dev/serial/by-path/pci-0000:00:14.0-usb-0:1:1.0-port0" << false;
  QTest::newRow("COM port") << "COM3" << false;
  QTest::newRow("demo") << "demo" << false;
}

void TestNetworkPort::onlyNamesWithASchemeAreNetworkPorts() {
  QFETCH(QString, name);
  QFETCH(bool, network);
  QCOMPARE(IsNetworkPortName(name.toStdString()), network);
}

}  // namespace qalt

QTEST_APPLESS_MAIN(qalt::TestNetworkPort)
#include "tst_network_port.moc"
