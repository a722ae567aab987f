// SPDX-License-Identifier: GPL-3.0-or-later
#include <QTest>
#include <optional>
#include <string>

#include "sim/frame_log.h"

using std::chrono::microseconds;

// Registers the type with Qt's meta-type system, through which addColumn and QFETCH store and
// fetch the reply column. The macro has to stand at global scope, ahead of the first use of the
// type.
Q_DECLARE_METATYPE(std::optional<std::string>)

class TestFrameLog : public QObject {
  Q_OBJECT

 private slots:
  void writesOneReadableLinePerFrame_data();
  void writesOneReadableLinePerFrame();
};

void TestFrameLog::writesOneReadableLinePerFrame_data() {
  QTest::addColumn<qint64>("sinceStartUs");
  QTest::addColumn<QByteArray>("frame");
  QTest::addColumn<std::optional<std::string>>("reply");
  QTest::addColumn<bool>("overlaps");
  QTest::addColumn<QString>("line");

  // An empty optional is not the same as an empty string: it is what the line spells as "no
  // reply".
  const std::optional<std::string> none;
  // Time goes in as microseconds and comes out as milliseconds with three decimals, so 12345 gives
  // 12.345. The doubled backslash in the expected text is one character, so a CR shows as a
  // backslash and an r.
  QTest::newRow("read answered") << qint64(12345) << QByteArray(":P904????\r")
                                 << std::optional<std::string>(":P9040BB8\r") << false
                                 << "12.345 :P904????\\r -> :P9040BB8\\r";
  QTest::newRow("at the start") << qint64(0) << QByteArray(":P000????\r")
                                << std::optional<std::string>(":P0000071\r") << false
                                << "0.000 :P000????\\r -> :P0000071\\r";
  // 3600000005 does not fit in 32 bits, hence the qint64 column. The remainder of 5 us has to be
  // padded to 005, or it would read as half a millisecond.
  QTest::newRow("microseconds keep their zeros")
      << qint64(3600000005) << QByteArray(":U000????\r")
      << std::optional<std::string>(":U0000000\r") << false
      << "3600000.005 :U000????\\r -> :U0000000\\r";
  QTest::newRow("no reply") << qint64(1000) << QByteArray(":P904????\r") << none << false
                            << "1.000 :P904????\\r -> no reply";
  QTest::newRow("reply cut short shows no CR")
      << qint64(1000) << QByteArray(":P904????\r") << std::optional<std::string>(":P904") << false
      << "1.000 :P904????\\r -> :P904";
  QTest::newRow("overlap marked") << qint64(20834) << QByteArray(":P000????\r")
                                  << std::optional<std::string>(":P0000071\r") << true
                                  << "20.834 :P000????\\r -> :P0000071\\r OVERLAP";
  // The explicit length of 10 keeps the bytes after the embedded zero, where a plain C string
  // would end. LF and CR have short escapes, while a tab is expected as \x09.
  QTest::newRow("control, high bytes and backslash spelled out")
      << qint64(7) << QByteArray(":P9\n\t\x00\x7F\xE9\\\r", 10) << none << false
      << "0.007 :P9\\n\\x09\\x00\\x7F\\xE9\\\\\\r -> no reply";
}

void TestFrameLog::writesOneReadableLinePerFrame() {
  QFETCH(qint64, sinceStartUs);
  QFETCH(QByteArray, frame);
  QFETCH(std::optional<std::string>, reply);
  QFETCH(bool, overlaps);
  QFETCH(QString, line);

  // toStdString() copies by size, so the zero byte in the last row reaches the log line.
  const qalt::ReceivedFrame received{microseconds(sinceStartUs), frame.toStdString(), reply,
                                     overlaps};
  QCOMPARE(QString::fromStdString(qalt::FrameLogLine(received)), line);
}

QTEST_APPLESS_MAIN(TestFrameLog)
#include "tst_frame_log.moc"
