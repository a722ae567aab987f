// SPDX-License-Identifier: GPL-3.0-or-later
#include <QTest>
#include <cstdint>

#include "catalogue/catalogue.h"
#include "editing/speed_limit_check.h"
#include "values/parameter_number.h"
#include "values/value_store.h"

namespace qalt {
namespace {

// "Pn311 3000 (Max 2000)" for each value the store holds outside its limits.
QStringList Outside(const ValueStore& store) {
  QStringList described;
  for (const OutsideSpeedLimit& value : ValuesOutsideSpeedLimits(store)) {
    described << QString("%1 %2 (%3 %4)")
                     .arg(QString::fromStdString(ParameterName(value.number)))
                     .arg(value.value)
                     .arg(value.bound == LimitBound::Max ? "Max" : "Min")
                     .arg(value.limit);
  }
  return described;
}

}  // namespace

class TestSpeedLimitCheck : public QObject {
  Q_OBJECT

 private slots:
  void findsValuesOutsideTheLimitsOfPn904_data();
  void findsValuesOutsideTheLimitsOfPn904();
};

void TestSpeedLimitCheck::findsValuesOutsideTheLimitsOfPn904_data() {
  QTest::addColumn<QString>("maxSpeed");  // Pn904's text
  QTest::addColumn<int>("number");
  QTest::addColumn<QString>("text");
  QTest::addColumn<QStringList>("outside");
  // Pn904 lowered to 2000 under speeds of 3000, as `set FILE Pn904 2000` leaves a file.
  QTest::newRow("speed limit above")
      << "07D0" << 311 << "0BB8" << QStringList{"Pn311 3000 (Max 2000)"};
  QTest::newRow("torque-mode speed limit above")
      << "07D0" << 406 << "0BB8" << QStringList{"Pn406 3000 (Max 2000)"};
  QTest::newRow("reverse limit below its Min")
      << "07D0" << 407 << "F448" << QStringList{"Pn407 -3000 (Min -2000)"};
  QTest::newRow("speed limit below its Min")
      << "07D0" << 304 << "F448" << QStringList{"Pn304 -3000 (Min -2000)"};
  QTest::newRow("Pn708 above, read unsigned")
      << "07D0" << 708 << "0BB8" << QStringList{"Pn708 3000 (Max 2000)"};
  QTest::newRow("at the limit") << "07D0" << 311 << "07D0" << QStringList{};
  QTest::newRow("within a raised limit") << "1388" << 311 << "0FA0" << QStringList{};
  QTest::newRow("a value that is no number") << "07D0" << 311 << "None" << QStringList{};
  QTest::newRow("no Pn904 to judge by") << "None" << 311 << "0BB8" << QStringList{};
  // A limit that does not follow Pn904 is the edit check's alone.
  QTest::newRow("a parameter with fixed limits") << "0001" << 100 << "0BB8" << QStringList{};
}

void TestSpeedLimitCheck::findsValuesOutsideTheLimitsOfPn904() {
  QFETCH(QString, maxSpeed);
  QFETCH(int, number);
  QFETCH(QString, text);
  QFETCH(QStringList, outside);
  ValueStore store{CatalogueValueSets()};
  store.StoreFileText(904, maxSpeed.toStdString());
  store.StoreFileText(static_cast<std::uint16_t>(number), text.toStdString());
  // Limits left from an earlier Pn904 do not hide what this one makes of the value.
  for (const int sheet : {3, 4, 7}) store.RuntimeLimits.ApplyMaxSpeed(sheet, 6000);

  QCOMPARE(Outside(store), outside);
  QCOMPARE(FindOutsideSpeedLimit(store, static_cast<std::uint16_t>(number)).has_value(),
           !outside.isEmpty());
}

}  // namespace qalt

QTEST_GUILESS_MAIN(qalt::TestSpeedLimitCheck)
#include "tst_speed_limit_check.moc"
