// SPDX-License-Identifier: GPL-3.0-or-later
#include <QTest>

#include "protocol/frame.h"

namespace qalt {

// Checks how frames for the drive are built and how its replies are read, using plain strings with
// no port or clock. Qt Test runs each test slot once per row of its _data partner, and QFETCH
// finds a column by name and type, so the two must change together. Requests are compared whole,
// while replies are judged by character position, which is why rows with odd characters outside
// those positions still pass.
class TestFrames : public QObject {
  Q_OBJECT

 private slots:
  void readRequest_data();
  void readRequest();
  void writeRequest_data();
  void writeRequest();
  void readReplyValue_data();
  void readReplyValue();
  void writeConfirmation_data();
  void writeConfirmation();
};

void TestFrames::readRequest_data() {
  QTest::addColumn<QChar>("letter");
  QTest::addColumn<int>("number");
  QTest::addColumn<QString>("frame");
  // The number is padded with zeros to three digits, so 0 becomes 000 and 3 becomes 003. That
  // keeps each request at ten characters: colon, letter, three digits, four question marks and a
  // carriage return.
  QTest::newRow("Pn000") << QChar('P') << 0 << ":P000????\r";
  QTest::newRow("Pn003") << QChar('P') << 3 << ":P003????\r";
  QTest::newRow("Pn100") << QChar('P') << 100 << ":P100????\r";
  QTest::newRow("Pn904") << QChar('P') << 904 << ":P904????\r";
  QTest::newRow("Pn988") << QChar('P') << 988 << ":P988????\r";
  QTest::newRow("item 3") << QChar('U') << 3 << ":U003????\r";
  QTest::newRow("item 12") << QChar('U') << 12 << ":U012????\r";
  QTest::newRow("item 22") << QChar('U') << 22 << ":U022????\r";
}

void TestFrames::readRequest() {
  QFETCH(QChar, letter);
  QFETCH(int, number);
  QFETCH(QString, frame);
  QCOMPARE(QString::fromStdString(ReadFrame(letter.toLatin1(), static_cast<std::uint16_t>(number))),
           frame);
}

void TestFrames::writeRequest_data() {
  QTest::addColumn<int>("number");
  QTest::addColumn<QString>("value");
  QTest::addColumn<QString>("frame");
  QTest::newRow("Pn100 2000") << 100 << "07D0"
                              << ":P10007D0\r";
  QTest::newRow("Pn002 one digit") << 2 << "0001"
                                   << ":P0020001\r";
  // Lower-case digits must come out as fc18, not FC18: WriteFrame copies the value and does not
  // normalise it.
  QTest::newRow("value goes in as given") << 304 << "fc18"
                                          << ":P304fc18\r";
}

void TestFrames::writeRequest() {
  QFETCH(int, number);
  QFETCH(QString, value);
  QFETCH(QString, frame);
  QCOMPARE(
      QString::fromStdString(WriteFrame(static_cast<std::uint16_t>(number), value.toStdString())),
      frame);
}

void TestFrames::readReplyValue_data() {
  QTest::addColumn<QString>("reply");
  QTest::addColumn<QString>("value");
  QTest::newRow("plain reply") << ":P1000064\r"
                               << "0064";
  QTest::newRow("13 characters: only 6 to 9 count") << ":P1000064\rXYZ"
                                                    << "0064";
  // ReplyValueText gets the reply alone, so it cannot know which number was asked for. Matching
  // the number to the request is left to the caller.
  QTest::newRow("another parameter's number is not detected") << ":P2220064\r"
                                                              << "0064";
  QTest::newRow("missing value") << ":P999None\r"
                                 << "None";
  // There is no check for hex digits here, so a caller that converts the text must cope with
  // characters such as # and ?.
  QTest::newRow("garbage value is passed on") << ":P100#?Z!\r"
                                              << "#?Z!";
}

void TestFrames::readReplyValue() {
  QFETCH(QString, reply);
  QFETCH(QString, value);
  QCOMPARE(QString::fromStdString(ReplyValueText(reply.toStdString())), value);
}

void TestFrames::writeConfirmation_data() {
  QTest::addColumn<QString>("reply");
  QTest::addColumn<bool>("confirmed");
  QTest::newRow("exact echo") << ":P10007D0\r" << true;
  QTest::newRow("old value back") << ":P10007CF\r" << false;
  QTest::newRow("None") << ":P100None\r" << true;
  // The value 07D0 matches but the number is 101 instead of 100, so the echo has to agree in both.
  QTest::newRow("echo of another parameter") << ":P10107D0\r" << false;
  // Only characters 2 to 9, P10007D0, are compared.
  QTest::newRow("colon and tail are not looked at") << "#P10007D0!" << true;
  // The last digit of the value is missing, so the compared stretch is incomplete and must not
  // count as an echo.
  QTest::newRow("cut short") << ":P10007D" << false;
  QTest::newRow("nothing") << "" << false;
}

// The request is a write of 07D0 to Pn100.
void TestFrames::writeConfirmation() {
  QFETCH(QString, reply);
  QFETCH(bool, confirmed);
  QCOMPARE(WriteConfirmed(":P10007D0\r", reply.toStdString()), confirmed);
}

}  // namespace qalt

QTEST_APPLESS_MAIN(qalt::TestFrames)
#include "tst_frames.moc"
