// SPDX-License-Identifier: GPL-3.0-or-later
#include <QTest>

#include "gui/connection/port_choice.h"

using namespace qalt;

namespace {

// Checks how a list of detected ports becomes the entries of the Connect dialog, and how an
// entry's text is turned back into a port. PortChoicesFor builds the entries, ChoosePort resolves
// typed or selected text to one of them or to a port outside the list, and Typed() gives the
// string to remember. LabelOf goes the other way, from that string to the text to preselect. Each
// test builds its own list from fixed data, so the tests share no state and can run in any order.
std::vector<PortChoice> Listed() {
  return PortChoicesFor({{"/dev/ttyUSB0", "FT232R USB UART", "FTDI"},
                         {"COM3", "USB Serial Port", "FTDI"},
                         {"/dev/ttyS0", "", ""}});
}

}  // namespace

// The Connect dialog's list: the numbered ports, then the ports the system reports by their
// labels; and a port the program remembers comes back preselected as the same port.
class PortChoiceTest : public QObject {
  Q_OBJECT

 private slots:
  void listsNumberedPortsThenDetectedOnes() {
    const std::vector<PortChoice> listed = Listed();
    // 20 numbered entries plus the 3 detected ones. A failed QCOMPARE leaves the test here, before
    // the fixed indexes below could run past the end of the vector.
    QCOMPARE(listed.size(), std::size_t{23});
    for (int n = 1; n <= 20; ++n) {
      QCOMPARE(listed[n - 1].label, QString::number(n));
      QCOMPARE(listed[n - 1].comNumber, n);
    }
    QCOMPARE(listed[20].label, QString("/dev/ttyUSB0 — FT232R USB UART (FTDI)"));
    QCOMPARE(listed[20].portName, QString("/dev/ttyUSB0"));
    // A detected port carries 0, outside the 1 to 20 of the numbered entries, even when its name
    // ends in a digit.
    QCOMPARE(listed[20].comNumber, 0);
    // With neither description nor manufacturer the label is the bare name, without a dash or
    // empty parentheses.
    QCOMPARE(listed[22].label, QString("/dev/ttyS0"));
  }

  // Network ports a drive answered on come after the serial ports, as typed; a remembered name
  // the preferences file garbled is left out rather than opened as a device path.
  void listsRememberedNetworkPortsLast() {
    const std::vector<PortChoice> listed = PortChoicesFor(
        {{"/dev/ttyS0", "", ""}}, {"tcp://10.0.0.7:4001", "/dev/ttyS1", "rfc2217://[::1]:2217"});
    // 20 numbered, 1 serial and 2 of the 3 remembered names: the dropped one leaves no gap, so the
    // network ports sit at 21 and 22.
    QCOMPARE(listed.size(), std::size_t{23});
    QCOMPARE(listed[21].label, QString("tcp://10.0.0.7:4001"));
    QCOMPARE(listed[21].portName, QString("tcp://10.0.0.7:4001"));
    QVERIFY(IsNetworkChoice(listed[21]));
    QCOMPARE(listed[22].Typed(), QString("rfc2217://[::1]:2217"));
    QVERIFY(!IsNetworkChoice(listed[20]));
    QVERIFY(!IsNetworkChoice(listed[0]));
  }

  void rememberedPortIsPreselectedAsTheSamePort_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("remembered");
    QTest::addColumn<QString>("preselected");
    QTest::newRow("numbered") << "3"
                              << "3"
                              << "3";
    // One past the 20 numbered entries: the number is kept although no entry matches it.
    QTest::newRow("numbered past the list") << "21"
                                            << "21"
                                            << "21";
    QTest::newRow("spaces around a number") << " 5 "
                                            << "5"
                                            << "5";
    QTest::newRow("leading zeros") << "007"
                                   << "7"
                                   << "7";
    QTest::newRow("detected by its label") << "/dev/ttyUSB0 — FT232R USB UART (FTDI)"
                                           << "/dev/ttyUSB0"
                                           << "/dev/ttyUSB0 — FT232R USB UART (FTDI)";
    QTest::newRow("detected by its name") << "COM3"
                                          << "COM3"
                                          << "COM3 — USB Serial Port (FTDI)";
    QTest::newRow("detected with nothing known") << "/dev/ttyS0"
                                                 << "/dev/ttyS0"
                                                 << "/dev/ttyS0";
    QTest::newRow("not listed") << "/dev/ttyACM9"
                                << "/dev/ttyACM9"
                                << "/dev/ttyACM9";
    QTest::newRow("network port typed") << " rfc2217://10.0.0.7:4001 "
                                        << "rfc2217://10.0.0.7:4001"
                                        << "rfc2217://10.0.0.7:4001";
    // Listed() holds no demo entry, so both spellings must resolve without one, and to the same
    // remembered word.
    QTest::newRow("demo by name") << "demo"
                                  << "demo" << kDemoDriveLabel;
    QTest::newRow("demo by label") << "Demo drive"
                                   << "demo" << kDemoDriveLabel;
  }
  void rememberedPortIsPreselectedAsTheSamePort() {
    QFETCH(QString, typed);
    QFETCH(QString, remembered);
    QFETCH(QString, preselected);
    const std::vector<PortChoice> listed = Listed();
    QCOMPARE(ChoosePort(listed, typed).Typed(), remembered);
    QCOMPARE(LabelOf(listed, remembered), preselected);
    // Closes the circle: accepting the preselected text unchanged must give the same port again.
    // "COM3" is remembered as "COM3", shown as "COM3 — USB Serial Port (FTDI)", and that label
    // leads back to "COM3".
    QCOMPARE(ChoosePort(listed, preselected).Typed(), remembered);
  }
  // Two adapters replugged the other way round: each got the other's kernel number, but the one
  // remembered by its by-id link is preselected as itself.
  void adapterRememberedByItsLinkIsTheSameAfterAReplug() {
    const QString a = "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0";
    const QString b = "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_B7734XQ1-if00-port0";
    const std::vector<PortChoice> before =
        PortChoicesFor({{a, "FT232R USB UART", "FTDI", "/dev/ttyUSB0"},
                        {b, "FT232R USB UART", "FTDI", "/dev/ttyUSB1"}});
    const PortChoice chosen = ChoosePort(before, LabelOf(before, a));
    QCOMPARE(chosen.portName, a);
    const QString remembered = chosen.Typed();
    QCOMPARE(remembered, a);
    // The links stay with their adapters while the kernel names in the fourth field are swapped.
    const std::vector<PortChoice> after =
        PortChoicesFor({{b, "FT232R USB UART", "FTDI", "/dev/ttyUSB0"},
                        {a, "FT232R USB UART", "FTDI", "/dev/ttyUSB1"}});
    const QString label = LabelOf(after, remembered);
    // The label now ends in ttyUSB1 where it was built from ttyUSB0 before, so a remembered label
    // would no longer match; the link does.
    QCOMPARE(label, a + " — FT232R USB UART (FTDI) [/dev/ttyUSB1]");
    QCOMPARE(ChoosePort(after, label).portName, a);
  }
};

// Runs on a QCoreApplication, so no display is needed, but no widget can be created in these
// tests.
QTEST_GUILESS_MAIN(PortChoiceTest)
#include "tst_port_choice.moc"
