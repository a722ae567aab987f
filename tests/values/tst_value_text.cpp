// SPDX-License-Identifier: GPL-3.0-or-later
#include <QTest>

#include "values/conversion_error.h"
#include "values/value_text.h"

using qalt::ConversionError;

// Checks the conversions between a hex text and a number in both directions. Reading is tested
// unsigned and signed on the same texts, since both must accept and reject alike; writing is
// tested on its own.
class TestValueText : public QObject {
  Q_OBJECT

 private slots:
  void readsText_data();
  void readsText();
  void rejectsText_data();
  void rejectsText();
  void writesNumber_data();
  void writesNumber();
};

void TestValueText::readsText_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<uint>("asUnsigned");
  QTest::addColumn<int>("asSigned");

  // The signed column is the low 16 bits in two's complement, so the two columns differ once the
  // top bit of that word is set.
  QTest::newRow("zero") << "0000" << 0u << 0;
  QTest::newRow("2000") << "07D0" << 2000u << 2000;
  QTest::newRow("top bit set: -1") << "FFFF" << 65535u << -1;
  QTest::newRow("lower case reads like upper") << "ffff" << 65535u << -1;
  QTest::newRow("mixed case") << "fC18" << 64536u << -1000;
  QTest::newRow("lowest signed") << "8000" << 32768u << -32768;
  QTest::newRow("highest signed") << "7FFF" << 32767u << 32767;
  // Texts need not have four digits: one to eight are read, and nine are rejected because they
  // exceed 32 bits.
  QTest::newRow("one digit") << "A" << 10u << 10;
  // Longer texts still read; the signed reading keeps only the low word.
  QTest::newRow("eight digits") << "FFFFFFFF" << 4294967295u << -1;
  // The low word 8001 is 32769, and 32769 - 65536 = -32767.
  QTest::newRow("high word dropped when signed") << "12348001" << 0x12348001u << -32767;
}

void TestValueText::readsText() {
  QFETCH(QString, text);
  QFETCH(uint, asUnsigned);
  QFETCH(int, asSigned);

  const std::string value = text.toStdString();
  QCOMPARE(qalt::ValueTextToUnsigned(value), asUnsigned);
  QCOMPARE(qalt::ValueTextToSigned(value), asSigned);
}

void TestValueText::rejectsText_data() {
  QTest::addColumn<QString>("text");

  // Only hex digits are allowed, so signs, blanks and a 0x prefix, which many number parsers
  // accept, are errors here.
  QTest::newRow("never read") << "";
  QTest::newRow("missing value from the drive") << "None";
  QTest::newRow("not a hex digit") << "12G4";
  QTest::newRow("lower case past f") << "00fg";
  QTest::newRow("sign") << "-001";
  QTest::newRow("plus sign") << "+001";
  QTest::newRow("leading blank") << " 0FF";
  QTest::newRow("trailing blank") << "0FF ";
  QTest::newRow("prefix") << "0x1F";
  QTest::newRow("nine digits") << "123456789";
}

void TestValueText::rejectsText() {
  QFETCH(QString, text);

  const std::string value = text.toStdString();
  const QString message = "'" + text + "' is not a valid integer value";
  // Each reading has its own try block, so the exception expected from the first does not skip the
  // second.
  try {
    qalt::ValueTextToUnsigned(value);
    QFAIL("unsigned reading accepted the text");
  } catch (const ConversionError& error) {
    QCOMPARE(QString::fromStdString(error.what()), message);
  }
  try {
    qalt::ValueTextToSigned(value);
    QFAIL("signed reading accepted the text");
  } catch (const ConversionError& error) {
    QCOMPARE(QString::fromStdString(error.what()), message);
  }
}

void TestValueText::writesNumber_data() {
  QTest::addColumn<qlonglong>("number");
  QTest::addColumn<QString>("text");

  QTest::newRow("leading zero kept") << 2000LL << "07D0";
  QTest::newRow("zero") << 0LL << "0000";
  QTest::newRow("upper-case digits") << 43981LL << "ABCD";
  // 65536 - 5 = 65531, which is FFFB.
  QTest::newRow("negative: two's complement") << -5LL << "FFFB";
  QTest::newRow("-1") << -1LL << "FFFF";
  QTest::newRow("lowest signed") << -32768LL << "8000";
  QTest::newRow("highest unsigned") << 65535LL << "FFFF";
  // Both numbers give the same text, so the text alone does not tell which was meant; the reader
  // chooses signed or unsigned.
  QTest::newRow("32768 like -32768") << 32768LL << "8000";
  QTest::newRow("only the low word") << 0x12345LL << "2345";
}

void TestValueText::writesNumber() {
  QFETCH(qlonglong, number);
  QFETCH(QString, text);

  QCOMPARE(QString::fromStdString(qalt::ValueTextFromNumber(number)), text);
}

QTEST_GUILESS_MAIN(TestValueText)
#include "tst_value_text.moc"
