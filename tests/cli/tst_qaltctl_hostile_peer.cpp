// SPDX-License-Identifier: GPL-3.0-or-later
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QTest>
#include <algorithm>

#include "protocol/telnet_com_port.h"
#include "support/byte_list.h"
#include "support/flooding_server.h"
#include "support/qaltctl_process.h"

namespace qalt {
namespace {

using namespace telnet;

using test::Bytes;

// The answers of a server that agrees to the client's opening and sets its line to 9600 8N1.
QByteArray ServerSetsTheDrivesLine() {
  QByteArray out = Bytes({kIac, kDo, kComPortOption, kIac, kDo, kBinary, kIac, kWill, kBinary});
  out +=
      Bytes({kIac, kSb, kComPortOption, kServerAnswer + kSetBaudRate, 0, 0, 0x25, 0x80, kIac, kSe});
  out += Bytes({kIac, kSb, kComPortOption, kServerAnswer + kSetDataSize, 8, kIac, kSe});
  out += Bytes({kIac, kSb, kComPortOption, kServerAnswer + kSetParity, 1, kIac, kSe});
  out += Bytes({kIac, kSb, kComPortOption, kServerAnswer + kSetStopSize, 1, kIac, kSe});
  return out;
}

// Linux only: the one place that reads /proc. The most memory the process has held so far, in
// kilobytes; 0 when it cannot be read.
long PeakResidentKb(qint64 pid) {
#ifdef __linux__
  QFile status(QString("/proc/%1/status").arg(pid));
  if (!status.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray& line : status.readAll().split('\n')) {
    if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').front().toLong();
  }
#else
  static_cast<void>(pid);
#endif
  return 0;
}

}  // namespace

// qaltctl against a peer that is no device server and sends without end: the connection is
// ended with a message that says what came, and the process stays small however fast it comes.
class TestQaltctlHostilePeer : public QObject {
  Q_OBJECT

 private slots:
  void peerThatFloodsIsDropped_data();
  void peerThatFloodsIsDropped();
};

void TestQaltctlHostilePeer::peerThatFloodsIsDropped_data() {
  QTest::addColumn<QString>("scheme");
  QTest::addColumn<QByteArray>("opening");
  QTest::addColumn<int>("floodAfter");  // bytes from the client first
  QTest::addColumn<QByteArray>("flood");
  QTest::addColumn<QString>("says");
  const QByteArray letters(64 * 1024, 'A');
  const QByteArray subnegotiation = Bytes({kIac, kSb, kComPortOption}) + letters;
  const int opening = int(ComPortOpening(LineSettings{}).size());
  const QString flooded =
      "it sent more than 1456 characters while one request waited for its answer, more than a "
      "serial line carries: \"AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA\"...";
  const QString neverEnds =
      "the server sent a Telnet subnegotiation of more than 256 bytes that does not end: "
      "IAC SB 44 \"AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA\"...";
  QTest::newRow("raw TCP, characters from the start")
      << "tcp" << QByteArray() << 0 << letters << flooded;
  QTest::newRow("raw TCP, characters after the first probe")
      << "tcp" << QByteArray() << 10 << letters << flooded;
  QTest::newRow("RFC 2217, a subnegotiation that never ends while the line is set up")
      << "rfc2217" << Bytes({kIac, kDo, kComPortOption}) << 0 << subnegotiation << neverEnds;
  QTest::newRow("RFC 2217, a subnegotiation that never ends after the first probe")
      << "rfc2217" << ServerSetsTheDrivesLine() << opening + 10 << subnegotiation << neverEnds;
  QTest::newRow("RFC 2217, characters after the first probe")
      << "rfc2217" << ServerSetsTheDrivesLine() << opening + 10 << letters << flooded;
}

void TestQaltctlHostilePeer::peerThatFloodsIsDropped() {
  QFETCH(QString, scheme);
  QFETCH(QByteArray, opening);
  QFETCH(int, floodAfter);
  QFETCH(QByteArray, flood);
  QFETCH(QString, says);
  // As much as a client without bounds took in within seconds, and no more: the test must not
  // grow such a client without end either.
  test::FloodingServer server(opening, floodAfter, flood, qint64(1) << 30);
  QProcess qaltctl;
  qaltctl.start(test::BinaryPath("qaltctl"),
                {"--port", scheme + "://127.0.0.1:" + QString::number(server.Port()), "probe"});
  QVERIFY(qaltctl.waitForStarted(5000));
  long peakKb = 0;
  const QDeadlineTimer hung(60000);
  while (!qaltctl.waitForFinished(20) && qaltctl.state() != QProcess::NotRunning &&
         !hung.hasExpired()) {
    peakKb = std::max(peakKb, PeakResidentKb(qaltctl.processId()));
  }
  if (qaltctl.state() != QProcess::NotRunning) {
    qaltctl.kill();
    qaltctl.waitForFinished();
  }

  const QString err = QString::fromUtf8(qaltctl.readAllStandardError());
  QCOMPARE(qaltctl.exitStatus(), QProcess::NormalExit);
  QCOMPARE(qaltctl.exitCode(), 3);
#if !defined(__SANITIZE_ADDRESS__)
  // AddressSanitizer keeps freed memory aside for a while, so its builds' figures say nothing
  // about what the program holds.
  QVERIFY2(peakKb < 64 * 1024, qPrintable(QString("%1 kB at the most").arg(peakKb)));
#endif
  QVERIFY2(err.contains(says), qPrintable(err));
  // The server's thread sees the connection close at its next look, which a busy machine delays.
  QTRY_VERIFY_WITH_TIMEOUT(server.ClientGone(), 10000);
}

}  // namespace qalt

QTEST_GUILESS_MAIN(qalt::TestQaltctlHostilePeer)
#include "tst_qaltctl_hostile_peer.moc"
