// SPDX-License-Identifier: GPL-3.0-or-later
#include <QByteArray>
#include <QTest>
#include <string>

#include "protocol/peer_overrun.h"
#include "protocol/telnet_com_port.h"
#include "support/byte_list.h"

namespace qalt {
namespace {

using namespace telnet;

using test::Bytes;

// Checks the client side of Telnet's serial port option byte for byte: the opening it sends, its
// escaping of data, what it filters out of a server's stream and answers, and the line settings
// the server confirms. Each test starts with a new client, because what was negotiated stays in
// the client between calls of Feed. Feed appends to the two strings it is given, data for the
// program and replies for the server, so several calls build up one result. Std and Qt carry bytes
// between the client's std::string and the QByteArray that the tables and comparisons use.
std::string Std(const QByteArray& bytes) {
  return bytes.toStdString();
}

// The size goes along because the bytes may hold zeros, as a baud rate does; from the pointer
// alone the array would end at the first one.
QByteArray Qt(const std::string& bytes) {
  return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

// The server's side agreeing to everything the client's opening offers.
QByteArray ServerAgrees() {
  // Binary is agreed for each direction by itself: DO lets the client send it, WILL announces that
  // the server does.
  return Bytes({kIac, kDo, kComPortOption, kIac, kDo, kBinary, kIac, kWill, kBinary});
}

// The server's answers to the four settings of the client's opening.
QByteArray ServerSetsLine(int baud, int dataBits, int parityCode, int stopBits) {
  QByteArray out;
  // An answer bears the code of the request raised by kServerAnswer, which tells the two apart.
  out += Bytes({kIac, kSb, kComPortOption, kServerAnswer + kSetBaudRate});
  // Highest byte first: 9600 is 0x2580 and gives 0, 0, 0x25, 0x80. The bytes are not escaped here,
  // so the rate must have no 0xFF byte; 9600 and 19200 have none.
  out += Bytes({(baud >> 24) & 0xFF, (baud >> 16) & 0xFF, (baud >> 8) & 0xFF, baud & 0xFF});
  out += Bytes({kIac, kSe});
  out += Bytes({kIac, kSb, kComPortOption, kServerAnswer + kSetDataSize, dataBits, kIac, kSe});
  out += Bytes({kIac, kSb, kComPortOption, kServerAnswer + kSetParity, parityCode, kIac, kSe});
  out += Bytes({kIac, kSb, kComPortOption, kServerAnswer + kSetStopSize, stopBits, kIac, kSe});
  return out;
}

}  // namespace

// Qt Test runs the private slots as tests. A slot whose name ends in _data runs before its
// namesake and fills a table, and the namesake then runs once for each row.
class TestTelnetComPort : public QObject {
  Q_OBJECT

 private slots:
  void openingAsksForTheDrivesLine();
  void escaping_data();
  void escaping();
  // The server's bytes give the same data and answers however the network splits them.
  void serverBytes_data();
  void serverBytes();
  void lineSettings_data();
  void lineSettings();
  void carriageReturnBeforeBinaryIsAgreed();
  void subnegotiationWithoutEndEndsTheConnection_data();
  void subnegotiationWithoutEndEndsTheConnection();
};

void TestTelnetComPort::openingAsksForTheDrivesLine() {
  QByteArray expected =
      Bytes({kIac, kWill, kComPortOption, kIac, kWill, kBinary, kIac, kDo, kBinary});
  // 0x2580 is 9600 baud. With 8 data bits, parity code 1 (none) and one stop bit, these are the
  // values of a default LineSettings.
  expected += Bytes({kIac, kSb, kComPortOption, kSetBaudRate, 0, 0, 0x25, 0x80, kIac, kSe});
  expected += Bytes({kIac, kSb, kComPortOption, kSetDataSize, 8, kIac, kSe});
  expected += Bytes({kIac, kSb, kComPortOption, kSetParity, 1, kIac, kSe});
  expected += Bytes({kIac, kSb, kComPortOption, kSetStopSize, 1, kIac, kSe});
  QCOMPARE(Qt(ComPortOpening(LineSettings{})), expected);
  // A baud rate with a 0xFF byte travels escaped inside the subnegotiation.
  LineSettings fast;
  fast.baudRate = 0x0001C2FF;
  // Of the three IAC bytes, the first two are the rate's last byte, 0xFF, doubled; the third
  // belongs to the IAC SE that ends the subnegotiation.
  QVERIFY(
      Qt(ComPortOpening(fast)).contains(Bytes({kSetBaudRate, 0, 1, 0xC2, kIac, kIac, kIac, kSe})));
}

void TestTelnetComPort::escaping_data() {
  QTest::addColumn<QByteArray>("data");
  QTest::addColumn<QByteArray>("wire");
  QTest::newRow("a frame as it is") << QByteArray(":P904????\r") << QByteArray(":P904????\r");
  QTest::newRow("one 0xFF doubled") << Bytes({'a', 0xFF, 'b'}) << Bytes({'a', 0xFF, 0xFF, 'b'});
  QTest::newRow("two in a row") << Bytes({0xFF, 0xFF}) << Bytes({0xFF, 0xFF, 0xFF, 0xFF});
  // 0xF0 and 0xFA are the codes of SE and SB, but they are commands only after an IAC; alone they
  // are data and must not be doubled.
  QTest::newRow("other high bytes kept") << Bytes({0xFE, 0xF0, 0xFA}) << Bytes({0xFE, 0xF0, 0xFA});
  QTest::newRow("nothing") << QByteArray() << QByteArray();
}

void TestTelnetComPort::escaping() {
  QFETCH(QByteArray, data);
  QFETCH(QByteArray, wire);
  QCOMPARE(Qt(EscapeTelnetData(Std(data))), wire);
  // Once binary is agreed, the client encodes the same way, carriage returns included.
  TelnetComPortClient client;
  std::string ignored;
  std::string reply;
  // Without this agreement Encode would put a NUL after the carriage return, and the row with a
  // frame would fail.
  client.Feed(Std(ServerAgrees()), ignored, reply);
  QCOMPARE(Qt(client.Encode(Std(data))), wire);
  // And the wire decodes back to the data.
  std::string decoded;
  client.Feed(Std(wire), decoded, reply);
  QCOMPARE(Qt(decoded), data);
  // The same string took the replies of both calls, so neither the agreement nor the data was
  // answered.
  QVERIFY(reply.empty());
}

void TestTelnetComPort::serverBytes_data() {
  QTest::addColumn<QByteArray>("server");
  QTest::addColumn<QByteArray>("data");
  QTest::addColumn<QByteArray>("reply");
  const QByteArray frame(":P9040BB8\r");
  // The carriage return is the last byte and is still expected, so the client must hand it on at
  // once and not wait to see whether a NUL follows.
  QTest::newRow("plain reply") << frame << frame << QByteArray();
  // A new client counts its opening as sent, so these are answers to its own offers. Answering
  // them again could set both sides acknowledging without end.
  QTest::newRow("agreement needs no answer") << ServerAgrees() + frame << frame << QByteArray();
  QTest::newRow("escaped 0xFF in the data")
      << Bytes({'x', kIac, kIac, 'y'}) << Bytes({'x', 0xFF, 'y'}) << QByteArray();
  QTest::newRow("echo declined") << Bytes({kIac, kWill, 1}) + frame << frame
                                 << Bytes({kIac, kDont, 1});
  QTest::newRow("terminal type refused")
      << Bytes({kIac, kDo, 24}) << QByteArray() << Bytes({kIac, kWont, 24});
  // Only a change of state is answered, so the second WILL gets nothing.
  QTest::newRow("suppress go ahead taken once")
      << Bytes({kIac, kWill, kSuppressGoAhead, kIac, kWill, kSuppressGoAhead}) << QByteArray()
      << Bytes({kIac, kDo, kSuppressGoAhead});
  QTest::newRow("ser2net's greeting")
      << Bytes({kIac, kWill, kSuppressGoAhead,
                kIac, kDo,   kSuppressGoAhead,
                kIac, kWill, 1,
                kIac, kDont, 1,
                kIac, kDo,   kBinary,
                kIac, kWill, kBinary,
                kIac, kDo,   kComPortOption}) +
             frame
      << frame
      << Bytes({kIac, kDo, kSuppressGoAhead, kIac, kWill, kSuppressGoAhead, kIac, kDont, 1});
  QTest::newRow("no operation between data")
      << Bytes({'a', kIac, 241, 'b'}) << QByteArray("ab") << QByteArray();
  QTest::newRow("line state notice left out")
      << Bytes({'a', kIac, kSb, kComPortOption, 106, 0x60, kIac, kSe, 'b'}) << QByteArray("ab")
      << QByteArray();
  // The first IAC pair is one data byte, the next IAC with SE is the end. A reader that paired
  // them wrongly would miss the end and swallow the frame.
  QTest::newRow("signature with an escaped 0xFF left out")
      << Bytes({kIac, kSb, kComPortOption, 100, 's', kIac, kIac, kIac, kSe}) + frame << frame
      << QByteArray();
  // The option byte and the code 100 count towards the bound, hence the 2 taken off: this one
  // fills it exactly and must still pass.
  QTest::newRow("the longest signature left out")
      << Bytes({kIac, kSb, kComPortOption, 100}) +
             QByteArray(int(TelnetComPortClient::kLongestSubnegotiation) - 2, 's') +
             Bytes({kIac, kSe}) + frame
      << frame << QByteArray();
  QTest::newRow("settings answers left out")
      << ServerAgrees() + ServerSetsLine(9600, 8, 1, 1) + frame << frame << QByteArray();
}

void TestTelnetComPort::serverBytes() {
  QFETCH(QByteArray, server);
  QFETCH(QByteArray, data);
  QFETCH(QByteArray, reply);
  // Both ends are included, so an empty part is fed first or last too. Between them the cut falls
  // once inside every command and escaped pair, which the client must remember across calls.
  for (qsizetype split = 0; split <= server.size(); ++split) {
    TelnetComPortClient client;
    std::string gotData;
    std::string gotReply;
    client.Feed(Std(server.left(split)), gotData, gotReply);
    client.Feed(Std(server.mid(split)), gotData, gotReply);
    QCOMPARE(Qt(gotData), data);
    QCOMPARE(Qt(gotReply), reply);
  }
  // One byte at a time, as a slow link may deliver them.
  TelnetComPortClient client;
  std::string gotData;
  std::string gotReply;
  for (const char byte : server) client.Feed(std::string(1, byte), gotData, gotReply);
  QCOMPARE(Qt(gotData), data);
}

void TestTelnetComPort::lineSettings_data() {
  QTest::addColumn<QByteArray>("server");
  QTest::addColumn<bool>("complete");
  QTest::addColumn<bool>("matches");
  QTest::addColumn<bool>("refused");
  QTest::newRow("set as asked") << ServerAgrees() + ServerSetsLine(9600, 8, 1, 1) << true << true
                                << false;
  QTest::newRow("other baud rate")
      << ServerAgrees() + ServerSetsLine(19200, 8, 1, 1) << true << false << false;
  QTest::newRow("even parity") << ServerAgrees() + ServerSetsLine(9600, 8, 3, 1) << true << false
                               << false;
  QTest::newRow("two stop bits") << ServerAgrees() + ServerSetsLine(9600, 8, 1, 2) << true << false
                                 << false;
  // Agreeing to the option confirms no setting: Complete needs the answers to the settings, and
  // Matches stays false without them.
  QTest::newRow("no answers yet") << ServerAgrees() << false << false << false;
  QTest::newRow("option refused") << Bytes({kIac, kDont, kComPortOption}) << false << false << true;
}

void TestTelnetComPort::lineSettings() {
  QFETCH(QByteArray, server);
  QFETCH(bool, complete);
  QFETCH(bool, matches);
  QFETCH(bool, refused);
  TelnetComPortClient client;
  std::string data;
  std::string reply;
  client.Feed(Std(server), data, reply);
  QCOMPARE(client.Confirmed().Complete(), complete);
  QCOMPARE(client.Confirmed().Matches(LineSettings{}), matches);
  QCOMPARE(client.ComPortRefused(), refused);
}

void TestTelnetComPort::carriageReturnBeforeBinaryIsAgreed() {
  // A server that keeps to plain Telnet sends a carriage return as CR NUL, and wants the same.
  TelnetComPortClient client;
  // The length is given because the literal holds a NUL: nine characters, the carriage return and
  // the NUL make 11.
  QCOMPARE(Qt(client.Encode(":P904????\r")), QByteArray(":P904????\r\0", 11));
  std::string data;
  std::string reply;
  client.Feed(std::string(":P9040BB8\r\0", 11), data, reply);
  QCOMPARE(Qt(data), QByteArray(":P9040BB8\r"));
  // DONT refuses binary from the client, so its carriage returns keep their NUL.
  client.Feed(Std(Bytes({kIac, kDont, kBinary})), data, reply);
  QCOMPARE(Qt(client.Encode("\r")), QByteArray("\r\0", 2));
}

// A subnegotiation that does not end within the bound ends the connection, saying what came;
// taken in as it came, one never closed grew the program by hundreds of megabytes in seconds.
void TestTelnetComPort::subnegotiationWithoutEndEndsTheConnection_data() {
  QTest::addColumn<QByteArray>("server");
  QTest::addColumn<QString>("shown");
  const int longer = int(TelnetComPortClient::kLongestSubnegotiation) + 1;
  QTest::newRow("never closed") << Bytes({kIac, kSb, kComPortOption}) + QByteArray(100000, 'A')
                                << "IAC SB 44 \"AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA\"...";
  // An end that arrives beyond the bound does not help. The code 100 is the letter d, so with 31 s
  // the message shows 32 bytes, as many as in the row above.
  QTest::newRow("closed too late")
      << Bytes({kIac, kSb, kComPortOption, 100}) + QByteArray(longer, 's') + Bytes({kIac, kSe})
      << "IAC SB 44 \"d" + QString(31, 's') + "\"...";
  // Each pair of IAC bytes is one byte of content, so twice the count is needed to pass the bound.
  // The ten bytes before are ordinary data.
  QTest::newRow("of escaped 0xFF bytes, after data")
      << QByteArray(":P9040BB8\r") + Bytes({kIac, kSb, 1}) + QByteArray(2 * longer, char(kIac))
      << "IAC SB 1 \"\\xFF\\xFF";
}

void TestTelnetComPort::subnegotiationWithoutEndEndsTheConnection() {
  QFETCH(QByteArray, server);
  QFETCH(QString, shown);
  // The bound must hold within one call and also when the content is gathered over many.
  for (const bool byteByByte : {false, true}) {
    TelnetComPortClient client;
    std::string data;
    std::string reply;
    QString message;
    try {
      if (byteByByte) {
        for (const char byte : server) client.Feed(std::string(1, byte), data, reply);
      } else {
        client.Feed(Std(server), data, reply);
      }
    } catch (const PeerOverrunError& error) {
      // If nothing is thrown, the message stays empty and the checks below fail.
      message = error.what();
    }
    QVERIFY2(message.startsWith("the server sent a Telnet subnegotiation of more than 256 bytes"),
             qPrintable(message));
    QVERIFY2(message.contains(shown), qPrintable(message));
    // Ten is the length of the frame in the last row; nothing of a subnegotiation may turn up as
    // data.
    QVERIFY(data.size() <= 10);
  }
}

}  // namespace qalt

// No application object is made, as the tests need no event loop.
QTEST_APPLESS_MAIN(qalt::TestTelnetComPort)
#include "tst_telnet_com_port.moc"
