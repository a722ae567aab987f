#include <QtTest>
#include <string>

#include "sim/default_values.h"
#include "values/parameter_number.h"
#include "values/value_text.h"

namespace {

// The defaults assume a motor maximum speed (Pn904) of 3000 RPM, the N of the speed limits.
constexpr int kSpeedLimit = 3000;

int WordOf(const std::string& text, bool isSigned) {
  const int word = std::stoi(text, nullptr, 16);
  return isSigned && word >= 0x8000 ? word - 0x10000 : word;
}

}  // namespace

// A fresh simulated drive must hold values that the program's own limit checks accept, or
// the demo drive shows values the user could never enter.
class TestDefaultValues : public QObject {
  Q_OBJECT

 private slots:
  void everySlotHoldsAWord();
  void numberInsideLimits_data();
  void numberInsideLimits();
  void digitsInsideLimits_data();
  void digitsInsideLimits();
  void slotlessNumberHasNone();
};

void TestDefaultValues::everySlotHoldsAWord() {
  for (std::uint16_t number = 0; number < 1000; ++number) {
    if (!qalt::HasSlot(number)) continue;
    const std::string text = qalt::DefaultValueText(number);
    QVERIFY2(qalt::IsValueText(text), (qalt::ParameterName(number) + " " + text).c_str());
  }
}

void TestDefaultValues::numberInsideLimits_data() {
  QTest::addColumn<int>("first");
  QTest::addColumn<int>("last");
  QTest::addColumn<int>("min");
  QTest::addColumn<int>("max");
  QTest::addColumn<bool>("isSigned");

  const int n = kSpeedLimit;
  QTest::newRow("Pn001") << 1 << 1 << 0 << 30 << false;
  QTest::newRow("Pn002") << 2 << 2 << 0 << 100 << false;
  QTest::newRow("Pn003") << 3 << 3 << 0 << 1000 << false;
  QTest::newRow("Pn100") << 100 << 100 << 1 << 20000 << false;
  QTest::newRow("Pn102") << 102 << 102 << 1 << 20000 << false;
  QTest::newRow("Pn103") << 103 << 103 << 10 << 20000 << false;
  QTest::newRow("Pn105") << 105 << 105 << 1 << 20000 << false;
  QTest::newRow("Pn106") << 106 << 106 << 0 << 100 << false;
  QTest::newRow("Pn107") << 107 << 107 << 0 << 1000 << false;
  QTest::newRow("Pn108") << 108 << 108 << 0 << 2000 << false;
  QTest::newRow("Pn115-Pn118") << 115 << 118 << 0 << 30000 << false;
  QTest::newRow("Pn202") << 202 << 202 << 1 << 65535 << false;
  QTest::newRow("Pn207") << 207 << 207 << 0 << 3 << false;
  QTest::newRow("Pn209-Pn210") << 209 << 210 << 0 << 500 << false;
  QTest::newRow("Pn211") << 211 << 211 << 16 << 32768 << false;
  QTest::newRow("Pn213") << 213 << 213 << -9999 << 9999 << true;
  QTest::newRow("Pn304-Pn311") << 304 << 311 << -n << n << true;
  QTest::newRow("Pn402") << 402 << 402 << 0 << 3000 << false;
  QTest::newRow("Pn403") << 403 << 403 << 0 << 0 << true;
  QTest::newRow("Pn406") << 406 << 406 << 0 << n << false;
  QTest::newRow("Pn407") << 407 << 407 << -n << -1 << true;
  QTest::newRow("Pn501") << 501 << 501 << 200 << 3000 << false;
  QTest::newRow("Pn503") << 503 << 503 << 200 << 3000 << false;
  QTest::newRow("Pn505") << 505 << 505 << 200 << 3000 << false;
  QTest::newRow("Pn502") << 502 << 502 << -1000 << 1000 << true;
  QTest::newRow("Pn504") << 504 << 504 << -1000 << 1000 << true;
  QTest::newRow("Pn506") << 506 << 506 << -1000 << 1000 << true;
  QTest::newRow("Pn507") << 507 << 507 << 0 << 30000 << false;
  QTest::newRow("Pn508") << 508 << 508 << -9999 << 9999 << true;
  QTest::newRow("Pn509") << 509 << 509 << -1000 << 1000 << true;
  QTest::newRow("Pn510") << 510 << 510 << -9999 << 9999 << true;
  QTest::newRow("Pn511") << 511 << 511 << -1000 << 1000 << true;
  QTest::newRow("Pn516") << 516 << 516 << 0 << 1000 << false;
  QTest::newRow("Pn517") << 517 << 517 << 0 << 10000 << false;
  QTest::newRow("Pn518-Pn519") << 518 << 519 << 0 << 1000 << false;
  QTest::newRow("Pn520-Pn521") << 520 << 521 << 0 << 30000 << false;
  QTest::newRow("Pn522") << 522 << 522 << 0 << 400 << false;
  QTest::newRow("Pn523") << 523 << 523 << 0 << 10000 << false;
  QTest::newRow("Pn524") << 524 << 524 << 0 << 30000 << false;
  QTest::newRow("Pn600") << 600 << 600 << 0 << 3 << false;
  QTest::newRow("Pn601") << 601 << 601 << 0 << 1 << false;
  QTest::newRow("Pn608") << 608 << 608 << 0 << 1 << false;
  QTest::newRow("Pn613") << 613 << 613 << 0 << 2 << false;
  QTest::newRow("Pn614-Pn615") << 614 << 615 << 0 << 500 << false;
  QTest::newRow("Pn616") << 616 << 616 << 0 << 2 << false;
  QTest::newRow("Pn617-Pn618") << 617 << 618 << 0 << 125 << false;
  QTest::newRow("Pn631-Pn632") << 631 << 632 << 1 << 32768 << false;
  QTest::newRow("Pn707") << 707 << 707 << 100 << 30000 << false;
  QTest::newRow("Pn708") << 708 << 708 << 0 << n << false;
  QTest::newRow("Pn709") << 709 << 709 << 1 << 9999 << false;
  QTest::newRow("Pn731-Pn734") << 731 << 734 << 0 << 30000 << false;
  QTest::newRow("Pn735-Pn742") << 735 << 742 << 0 << 9999 << false;
  QTest::newRow("Pn743, as its Max column shows") << 743 << 743 << 0 << 1000 << false;
  QTest::newRow("Pn800-Pn869") << 800 << 869 << 0 << 32768 << false;
  QTest::newRow("Pn904") << 904 << 904 << n << n << false;
  QTest::newRow("Pn908") << 908 << 908 << -3600 << 3600 << true;
  QTest::newRow("Pn912") << 912 << 912 << 1 << 65535 << false;
  QTest::newRow("Pn914-Pn915") << 914 << 915 << 1 << 65535 << false;
  QTest::newRow("Pn916") << 916 << 916 << 0 << 100 << false;
  QTest::newRow("Pn917-Pn918") << 917 << 918 << 0 << 1000 << false;
  QTest::newRow("Pn919") << 919 << 919 << 0 << 450 << false;
  QTest::newRow("Pn920") << 920 << 920 << 0 << 9999 << false;
  QTest::newRow("Pn921") << 921 << 921 << 0 << 60000 << false;
  QTest::newRow("Pn922") << 922 << 922 << 0 << 30000 << false;
  QTest::newRow("Pn923") << 923 << 923 << 0 << 60000 << false;
  QTest::newRow("Pn924") << 924 << 924 << 0 << 30000 << false;
  QTest::newRow("Pn925") << 925 << 925 << 1 << 800 << false;
  QTest::newRow("Pn931-Pn933") << 931 << 933 << -600 << 600 << true;
  QTest::newRow("Pn934-Pn935") << 934 << 935 << 0 << 800 << false;
  QTest::newRow("Pn943") << 943 << 943 << -100 << 0 << true;
  QTest::newRow("Pn946") << 946 << 946 << 0 << 1 << false;
  QTest::newRow("Pn947") << 947 << 947 << 0 << 1000 << false;
  QTest::newRow("Pn948") << 948 << 948 << 0 << 3000 << false;
  QTest::newRow("Pn949") << 949 << 949 << -3000 << 3000 << true;
  QTest::newRow("Pn951") << 951 << 951 << 0 << 84 << false;
  QTest::newRow("Pn952") << 952 << 952 << -9999 << 9999 << true;
  QTest::newRow("Pn955") << 955 << 955 << -9999 << 9999 << true;
  QTest::newRow("Pn958") << 958 << 958 << -9999 << 9999 << true;
  QTest::newRow("Pn961") << 961 << 961 << -9999 << 9999 << true;
  QTest::newRow("Pn953") << 953 << 953 << -1000 << 1000 << true;
  QTest::newRow("Pn956") << 956 << 956 << -1000 << 1000 << true;
  QTest::newRow("Pn959") << 959 << 959 << -1000 << 1000 << true;
  QTest::newRow("Pn962") << 962 << 962 << -1000 << 1000 << true;
  QTest::newRow("Pn954") << 954 << 954 << 0 << 97 << false;
  QTest::newRow("Pn957") << 957 << 957 << 0 << 97 << false;
  QTest::newRow("Pn960") << 960 << 960 << 0 << 97 << false;
  QTest::newRow("Pn963") << 963 << 963 << 1 << 3 << false;
  QTest::newRow("Pn964") << 964 << 964 << 25 << 100 << false;
  QTest::newRow("Pn965") << 965 << 965 << 1 << 12700 << false;
  QTest::newRow("Pn966") << 966 << 966 << 0 << 10000 << false;
  QTest::newRow("Pn967-Pn971") << 967 << 971 << 0 << 1000 << false;
  QTest::newRow("Pn972") << 972 << 972 << 0 << 100 << false;
  QTest::newRow("Pn973") << 973 << 973 << 0 << 1 << false;
  QTest::newRow("Pn974") << 974 << 974 << 0 << 30000 << false;
  QTest::newRow("Pn975") << 975 << 975 << 0 << 10000 << false;
  QTest::newRow("Pn976") << 976 << 976 << 0 << 30000 << false;
  QTest::newRow("Pn977") << 977 << 977 << -100 << 0 << true;
  QTest::newRow("Pn978") << 978 << 978 << 0 << 30000 << false;
  QTest::newRow("Pn979-Pn980") << 979 << 980 << 1 << 15000 << false;
  QTest::newRow("Pn981") << 981 << 981 << 0 << 1 << false;
  QTest::newRow("Pn982") << 982 << 982 << 1 << 21 << false;
  QTest::newRow("Pn983") << 983 << 983 << 0 << 30000 << false;
  QTest::newRow("Pn984") << 984 << 984 << 0 << 1000 << false;
  QTest::newRow("Pn985") << 985 << 985 << 1000 << 30000 << false;
  QTest::newRow("Pn988") << 988 << 988 << 1 << 4 << false;
}

void TestDefaultValues::numberInsideLimits() {
  QFETCH(int, first);
  QFETCH(int, last);
  QFETCH(int, min);
  QFETCH(int, max);
  QFETCH(bool, isSigned);

  for (int number = first; number <= last; ++number) {
    const std::string text = qalt::DefaultValueText(static_cast<std::uint16_t>(number));
    const int value = WordOf(text, isSigned);
    QVERIFY2(min <= value && value <= max,
             (qalt::ParameterName(static_cast<std::uint16_t>(number)) + " " + text).c_str());
  }
}

void TestDefaultValues::digitsInsideLimits_data() {
  QTest::addColumn<int>("first");
  QTest::addColumn<int>("last");
  // The characters of the value text each group shows, as the sheets write them, and the
  // group maxima of the Max column. Every group's minimum is 0.
  QTest::addColumn<QString>("groups");
  QTest::addColumn<QString>("maxima");
  // Signal assignments read their function number as hex; digit groups are decimal.
  QTest::addColumn<bool>("hexGroups");

  QTest::newRow("Pn000") << 0 << 0 << "c2-c3-c4"
                         << "1-7-1" << false;
  QTest::newRow("Pn109") << 109 << 109 << "c3-c4"
                         << "1-5" << false;
  QTest::newRow("Pn114") << 114 << 114 << "c3-c4"
                         << "1-6" << false;
  QTest::newRow("Pn200") << 200 << 200 << "c2-c3-c4"
                         << "7-5-1" << false;
  QTest::newRow("Pn300") << 300 << 300 << "c2-c3-c4"
                         << "1-1-0" << false;
  QTest::newRow("Pn400") << 400 << 400 << "c2-c3-c4"
                         << "1-1-1" << false;
  QTest::newRow("Pn415") << 415 << 415 << "c1-c2-c3-c4"
                         << "1-1-1-1" << false;
  QTest::newRow("Pn500") << 500 << 500 << "c2-c3-c4"
                         << "9-9-9" << false;
  QTest::newRow("Pn512") << 512 << 512 << "c1c2-c3c4"
                         << "10-10" << false;
  QTest::newRow("Pn525-Pn534") << 525 << 534 << "c2c3-c4"
                               << "46-1" << true;
  QTest::newRow("Pn535-Pn540") << 535 << 540 << "c2c3-c4"
                               << "24-1" << true;
  QTest::newRow("Pn602") << 602 << 602 << "c2-c3-c4"
                         << "1-1-1" << false;
  QTest::newRow("Pn626") << 626 << 626 << "c2-c3-c4"
                         << "1-1-5" << false;
  QTest::newRow("Pn700") << 700 << 700 << "c2-c3-c4"
                         << "5-3-1" << false;
  QTest::newRow("Pn902") << 902 << 902 << "c1-c2-c3"
                         << "1-3-1" << false;
  QTest::newRow("Pn909") << 909 << 909 << "c2-c3-c4"
                         << "4-3-1" << false;
  QTest::newRow("Pn913") << 913 << 913 << "c3-c4"
                         << "2-2" << false;
}

void TestDefaultValues::digitsInsideLimits() {
  QFETCH(int, first);
  QFETCH(int, last);
  QFETCH(QString, groups);
  QFETCH(QString, maxima);
  QFETCH(bool, hexGroups);

  const QStringList groupList = groups.split('-');
  const QStringList maximumList = maxima.split('-');
  QCOMPARE(groupList.size(), maximumList.size());
  for (int number = first; number <= last; ++number) {
    const auto parameter = static_cast<std::uint16_t>(number);
    const QString text = QString::fromStdString(qalt::DefaultValueText(parameter));
    const QByteArray label =
        QString::fromStdString(qalt::ParameterName(parameter) + " ").toLatin1() + text.toLatin1();
    for (qsizetype g = 0; g < groupList.size(); ++g) {
      QString shown;
      for (const QString& position : groupList[g].split('c', Qt::SkipEmptyParts)) {
        shown += text[position.toInt() - 1];
      }
      bool isNumber = false;
      const int value = shown.toInt(&isNumber, hexGroups ? 16 : 10);
      QVERIFY2(isNumber && value >= 0 && value <= maximumList[g].toInt(), label.constData());
    }
  }
}

void TestDefaultValues::slotlessNumberHasNone() {
  QCOMPARE(qalt::DefaultValueText(4), std::string("None"));
  QCOMPARE(qalt::DefaultValueText(989), std::string("None"));
}

QTEST_APPLESS_MAIN(TestDefaultValues)
#include "tst_default_values.moc"
