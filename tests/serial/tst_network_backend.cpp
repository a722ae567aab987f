// SPDX-License-Identifier: GPL-3.0-or-later
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QThread>
#include <atomic>
#include <future>
#include <memory>
#include <string>

#include "core/thread_annotations.h"
#include "protocol/drive_link.h"
#include "protocol/peer_overrun.h"
#include "protocol/telnet_com_port.h"
#include "serial/network_backend.h"
#include "support/byte_list.h"
#include "support/flooding_server.h"

namespace qalt {
namespace {

using namespace telnet;
using std::chrono::milliseconds;

using test::Bytes;

QByteArray Qt(const std::string& bytes) {
  return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

QByteArray ServerSetsLine(int baud) {
  QByteArray out = Bytes({kIac, kDo, kComPortOption, kIac, kDo, kBinary, kIac, kWill, kBinary});
  out += Bytes({kIac, kSb, kComPortOption, kServerAnswer + kSetBaudRate, (baud >> 24) & 0xFF,
                (baud >> 16) & 0xFF, (baud >> 8) & 0xFF, baud & 0xFF, kIac, kSe});
  out += Bytes({kIac, kSb, kComPortOption, kServerAnswer + kSetDataSize, 8, kIac, kSe});
  out += Bytes({kIac, kSb, kComPortOption, kServerAnswer + kSetParity, 1, kIac, kSe});
  out += Bytes({kIac, kSb, kComPortOption, kServerAnswer + kSetStopSize, 1, kIac, kSe});
  return out;
}

// A device server that plays a script on its own thread: it takes one connection, then for each
// step reads until it holds the bytes the step expects (or a second passed), answers, and at the
// end closes the connection. What it read is kept for the test.
class ScriptedServer {
 public:
  struct Step {
    int expect = 0;  // bytes to read before answering
    QByteArray answer;
  };

  explicit ScriptedServer(std::vector<Step> steps) : steps_(std::move(steps)) {
    std::promise<quint16> listening;
    std::future<quint16> port = listening.get_future();
    // A QThread, whose event dispatcher a socket needs even without an event loop.
    thread_.reset(QThread::create([this, &listening] {
      Serve(listening);
      QALT_HAPPENS_BEFORE(&received_);
    }));
    thread_->start();
    port_ = port.get();
  }
  ~ScriptedServer() { Join(); }

  quint16 Port() const { return port_; }
  // What the client sent, once the script has run to its end.
  QByteArray Received() {
    Join();
    return received_;
  }
  void Join() {
    if (!thread_) return;
    thread_->wait();
    QALT_HAPPENS_AFTER(&received_);
  }

 private:
  void Serve(std::promise<quint16>& listening) {
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    listening.set_value(server.serverPort());
    if (!server.waitForNewConnection(5000)) return;
    QTcpSocket* client = server.nextPendingConnection();
    int expected = 0;
    for (const Step& step : steps_) {
      expected += step.expect;
      while (received_.size() < expected && client->waitForReadyRead(1000)) {
        received_ += client->readAll();
      }
      client->write(step.answer);
      client->waitForBytesWritten(1000);
    }
    // Whatever came after the last step, then the connection ends as a dropped one would.
    while (client->waitForReadyRead(100)) received_ += client->readAll();
    client->disconnectFromHost();
    if (client->state() != QAbstractSocket::UnconnectedState) client->waitForDisconnected(1000);
  }

  std::vector<Step> steps_;
  std::unique_ptr<QThread> thread_;
  quint16 port_ = 0;
  QByteArray received_;
};

NetworkBackend BackendFor(NetworkScheme scheme, quint16 port) {
  const std::string name = std::string(scheme == NetworkScheme::Rfc2217 ? "rfc2217" : "tcp") +
                           "://127.0.0.1:" + std::to_string(port);
  return NetworkBackend(name, {scheme, "127.0.0.1", port});
}

std::string ReplyWithin(NetworkBackend& backend, std::size_t wanted, milliseconds bound) {
  std::string reply;
  const auto deadline = std::chrono::steady_clock::now() + bound;
  while (reply.size() < wanted && std::chrono::steady_clock::now() < deadline) {
    backend.WaitForReadyRead(milliseconds(50));
    reply += backend.ReadAll();
  }
  return reply;
}

const int kOpeningSize = int(ComPortOpening(LineSettings{}).size());

}  // namespace

// The network backend against a scripted device server: what goes on the wire, what the link
// gets back, and how a refusal or a dropped connection ends.
class TestNetworkBackend : public QObject {
  Q_OBJECT

 private slots:
  void exchangesFramesAsTheyAre_data();
  void exchangesFramesAsTheyAre();
  void serverThatDoesNotSetTheLineIsRefused_data();
  void serverThatDoesNotSetTheLineIsRefused();
  void droppedConnectionIsALostPort();
  void refusedConnectionCannotOpen();
  void floodIsTakenInNoFurtherThanTheReceiveBuffer();
  void subnegotiationWithoutEndEndsTheConnection_data();
  void subnegotiationWithoutEndEndsTheConnection();
  void openingGivesUpWhenToldToStop_data();
  void openingGivesUpWhenToldToStop();
};

void TestNetworkBackend::exchangesFramesAsTheyAre_data() {
  QTest::addColumn<bool>("telnet");
  QTest::addColumn<QByteArray>("request");
  QTest::addColumn<QByteArray>("onTheWire");  // the request as the server gets it
  QTest::addColumn<QByteArray>("answer");     // the server's answer
  QTest::addColumn<QByteArray>("reply");      // the answer as the link gets it
  const QByteArray frame(":P904????\r");
  const QByteArray reply(":P9040BB8\r");
  QTest::newRow("raw") << false << frame << frame << reply << reply;
  QTest::newRow("raw keeps 0xFF") << false << Bytes({':', 0xFF, '\r'}) << Bytes({':', 0xFF, '\r'})
                                  << Bytes({0xFF, '\r'}) << Bytes({0xFF, '\r'});
  QTest::newRow("rfc2217") << true << frame << frame << reply << reply;
  QTest::newRow("rfc2217 escapes 0xFF")
      << true << Bytes({':', 0xFF, '\r'}) << Bytes({':', 0xFF, 0xFF, '\r'})
      << Bytes({kIac, kIac, 'x', kIac, 241, '\r'}) << Bytes({0xFF, 'x', '\r'});
  QTest::newRow("rfc2217 answers a late option") << true << frame << frame + Bytes({kIac, kDont, 1})
                                                 << Bytes({kIac, kWill, 1}) + reply << reply;
}

void TestNetworkBackend::exchangesFramesAsTheyAre() {
  QFETCH(bool, telnet);
  QFETCH(QByteArray, request);
  QFETCH(QByteArray, onTheWire);
  QFETCH(QByteArray, answer);
  QFETCH(QByteArray, reply);
  std::vector<ScriptedServer::Step> steps;
  if (telnet) steps.push_back({kOpeningSize, ServerSetsLine(9600)});
  // The answer goes out once the request is in; a declined option comes back after it.
  const int requestSize = int(request.size() + request.count(char(0xFF)) * (telnet ? 1 : 0));
  steps.push_back({requestSize, answer});
  ScriptedServer server(steps);
  NetworkBackend backend =
      BackendFor(telnet ? NetworkScheme::Rfc2217 : NetworkScheme::RawTcp, server.Port());
  backend.Open(LineSettings{});
  QVERIFY(backend.IsOpen());
  backend.Write(request.toStdString());
  QCOMPARE(Qt(ReplyWithin(backend, std::size_t(reply.size()), milliseconds(2000))), reply);
  backend.Close();
  const QByteArray received = server.Received();
  const QByteArray opening = telnet ? Qt(ComPortOpening(LineSettings{})) : QByteArray();
  QCOMPARE(received, opening + onTheWire);
}

void TestNetworkBackend::serverThatDoesNotSetTheLineIsRefused_data() {
  QTest::addColumn<QByteArray>("answer");
  QTest::addColumn<QString>("reason");
  QTest::newRow("no COM port option")
      << Bytes({kIac, kDont, kComPortOption}) << "does not set the serial line";
  QTest::newRow("another baud rate") << ServerSetsLine(19200) << "did not set its serial line";
}

void TestNetworkBackend::serverThatDoesNotSetTheLineIsRefused() {
  QFETCH(QByteArray, answer);
  QFETCH(QString, reason);
  ScriptedServer server({{kOpeningSize, answer}});
  NetworkBackend backend = BackendFor(NetworkScheme::Rfc2217, server.Port());
  try {
    backend.Open(LineSettings{});
    QFAIL("opened a line the server did not set");
  } catch (const SerialPortError& error) {
    const QString message = QString::fromUtf8(error.what());
    QVERIFY2(message.startsWith("Cannot open port rfc2217://127.0.0.1:"), qPrintable(message));
    QVERIFY2(message.contains(reason), qPrintable(message));
  }
  QVERIFY(!backend.IsOpen());
}

void TestNetworkBackend::droppedConnectionIsALostPort() {
  ScriptedServer server({{10, QByteArray(":P9040BB8\r")}});
  NetworkBackend backend = BackendFor(NetworkScheme::RawTcp, server.Port());
  backend.Open(LineSettings{});
  backend.Write(":P904????\r");
  QCOMPARE(ReplyWithin(backend, 10, milliseconds(2000)), std::string(":P9040BB8\r"));
  server.Join();  // the server has closed the connection
  // The next wait learns it, within its bound, and says so from then on.
  QVERIFY_THROWS_EXCEPTION(SerialPortError, backend.WaitForReadyRead(milliseconds(1000)));
  QVERIFY(!backend.IsOpen());
  QVERIFY_THROWS_EXCEPTION(SerialPortError, backend.Write(":P904????\r"));
}

void TestNetworkBackend::refusedConnectionCannotOpen() {
  quint16 closedPort = 0;
  {
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost, 0));
    closedPort = server.serverPort();
  }
  NetworkBackend backend = BackendFor(NetworkScheme::RawTcp, closedPort);
  QVERIFY_THROWS_EXCEPTION(SerialPortError, backend.Open(LineSettings{}));
  QVERIFY(!backend.IsOpen());
}

// A server that sends faster than the link reads: the backend holds what a serial port's
// receive buffer holds, as a full one loses the rest, and the socket takes in no more than that
// either; before, it took in whatever came until it was read.
void TestNetworkBackend::floodIsTakenInNoFurtherThanTheReceiveBuffer() {
  test::FloodingServer server({}, 0, QByteArray(64 * 1024, 'A'), 64 * 1024 * 1024);
  NetworkBackend backend = BackendFor(NetworkScheme::RawTcp, server.Port());
  const LineSettings settings;
  backend.Open(settings);
  std::size_t most = 0;
  for (int i = 0; i < 50; ++i) {
    backend.WaitForReadyRead(milliseconds(20));
    most = std::max(most, backend.BytesAvailable());
  }
  QCOMPARE(most, settings.receiveBufferSize);
  QCOMPARE(backend.ReadAll(), std::string(settings.receiveBufferSize, 'A'));
  QVERIFY(backend.IsOpen());
}

// A Telnet subnegotiation that never ends, sent while the line is set up or after it: the
// connection ends, and the message says what the server sent.
void TestNetworkBackend::subnegotiationWithoutEndEndsTheConnection_data() {
  QTest::addColumn<QByteArray>("opening");
  QTest::addColumn<bool>("request");  // the flood begins after one, once the line is set
  QTest::addColumn<QString>("says");
  QTest::newRow("instead of setting the line")
      << Bytes({kIac, kDo, kComPortOption}) << false << "Cannot open port rfc2217://";
  QTest::newRow("once the line is set") << ServerSetsLine(9600) << true << "Serial port rfc2217://";
}

void TestNetworkBackend::subnegotiationWithoutEndEndsTheConnection() {
  QFETCH(QByteArray, opening);
  QFETCH(bool, request);
  QFETCH(QString, says);
  const QByteArray flood = Bytes({kIac, kSb, kComPortOption}) + QByteArray(64 * 1024, 'A');
  // Bounded, so that a client without the bound is not grown without end by the test.
  test::FloodingServer server(opening, request ? kOpeningSize + 10 : 0, flood, 16 * 1024 * 1024);
  NetworkBackend backend = BackendFor(NetworkScheme::Rfc2217, server.Port());
  QString message;
  try {
    backend.Open(LineSettings{});
    if (request) backend.Write(":P904????\r");
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < giveUp) {
      backend.WaitForReadyRead(milliseconds(50));
      backend.ReadAll();
    }
  } catch (const PeerOverrunError& error) {
    message = QString::fromUtf8(error.what());
  }
  QVERIFY2(message.startsWith(says), qPrintable(message));
  QVERIFY2(message.contains(": the server sent a Telnet subnegotiation of more than 256 bytes "
                            "that does not end: IAC SB 44 \"AAAAAAAA"),
           qPrintable(message));
  QVERIFY(!backend.IsOpen());
}

void TestNetworkBackend::openingGivesUpWhenToldToStop_data() {
  QTest::addColumn<bool>("telnet");
  QTest::addColumn<bool>("serverSwitchedOff");
  QTest::newRow("connection attempt that gets no answer") << false << true;
  QTest::newRow("RFC 2217 server that never sets the line") << true << false;
}

// Each wait of the opening (the connection, the server's answer to the line settings) takes
// seconds when the server is gone or mute; a stop, as the program ends, ends it.
void TestNetworkBackend::openingGivesUpWhenToldToStop() {
  QFETCH(bool, telnet);
  QFETCH(bool, serverSwitchedOff);
  QTcpServer server;
  std::vector<std::unique_ptr<QTcpSocket>> waiting;
  if (serverSwitchedOff) {
    // A listener that takes none of its connections, its queue full: new attempts are dropped.
    server.setListenBacklogSize(0);
    QVERIFY(server.listen(QHostAddress::LocalHost, 0));
    server.pauseAccepting();
    for (int i = 0; i < 3; ++i) {
      waiting.push_back(std::make_unique<QTcpSocket>());
      waiting.back()->connectToHost(QHostAddress::LocalHost, server.serverPort());
    }
    QThread::msleep(100);
  } else {
    // Connected by the system, and never answered.
    QVERIFY(server.listen(QHostAddress::LocalHost, 0));
  }
  NetworkBackend backend =
      BackendFor(telnet ? NetworkScheme::Rfc2217 : NetworkScheme::RawTcp, server.serverPort());
  std::atomic<bool> stop{false};
  backend.SetStopFlag(&stop);
  const std::unique_ptr<QThread> exit(QThread::create([&stop] {
    QThread::msleep(200);
    stop = true;
  }));
  exit->start();

  QVERIFY_THROWS_EXCEPTION(ExchangeCancelled, backend.Open(LineSettings{}));
  QVERIFY(!backend.IsOpen());
  exit->wait();
}

}  // namespace qalt

QTEST_GUILESS_MAIN(qalt::TestNetworkBackend)
#include "tst_network_backend.moc"
