// SPDX-License-Identifier: GPL-3.0-or-later
// The reconnect soak's figures: memory or threads that grow through the whole run are flagged,
// warming up and ups and downs are not; the window thread's lateness is counted from the ticks;
// and the text at the end and each minute's line keep their layout.

#include <QTest>
#include <string>
#include <vector>

#include "soak/soak_figures.h"

using qalt::soak::Figures;
using qalt::soak::Footprint;

namespace {

// The index becomes the minute, and `rssKb` alone sets how many samples there are. A `threads`
// list that is shorter, or empty, is filled up with 4, so rows about memory alone show a level
// thread count.
std::vector<Footprint> Samples(const QList<long>& rssKb, const QList<long>& threads) {
  std::vector<Footprint> samples;
  for (qsizetype i = 0; i < rssKb.size(); ++i) {
    samples.push_back({double(i), rssKb[i], threads.value(i, 4)});
  }
  return samples;
}

// Turned into a QStringList so that a whole list is compared at once, order and length included,
// and a failing row names the first text that differs.
QStringList Texts(const std::vector<std::string>& texts) {
  QStringList list;
  for (const std::string& text : texts) list << QString::fromStdString(text);
  return list;
}

}  // namespace

// Qt Test calls each `_data` slot first and then runs the slot of the same name once for every row
// it made, so the two names must stay in step.
class TestSoakFigures : public QObject {
  Q_OBJECT

 private slots:
  void growthIsFlaggedOnlyWhenSteady_data();
  void growthIsFlaggedOnlyWhenSteady();
  void startEndMax_data();
  void startEndMax();
  void ticksCountTheWindowThreadsLateness_data();
  void ticksCountTheWindowThreadsLateness();
  void figuresTextKeepsItsLayout_data();
  void figuresTextKeepsItsLayout();
  void minuteLinesNameTheNearestMinute_data();
  void minuteLinesNameTheNearestMinute();
};

// The rows fix the limits from both sides. Growth is measured from the second sample, a minute in,
// to the last: memory must never fall on the way and must gain more than 8192 kB, threads must
// gain more than four.
void TestSoakFigures::growthIsFlaggedOnlyWhenSteady_data() {
  QTest::addColumn<QList<long>>("rssKb");    // one sample a minute, the first at the start
  QTest::addColumn<QList<long>>("threads");  // 4 where the list ends
  QTest::addColumn<QStringList>("violations");

  // Both lists would be flagged if they were longer: memory gains 29000 kB after the first minute
  // and threads go from 4 to 9. Only the number of samples keeps the result empty.
  QTest::newRow("five samples are too few to tell")
      << QList<long>{30000, 31000, 40000, 50000, 60000} << QList<long>{2, 4, 9, 9, 9}
      << QStringList{};
  QTest::newRow("memory rising at every sample by more than 8 MB")
      << QList<long>{30000, 31000, 33000, 36000, 39000, 41000} << QList<long>{}
      << QStringList{"memory grows steadily: 31000 kB to 41000 kB"};
  // 39193 - 31000 = 8193 kB, one over the limit. Equal neighbours do not break the growth, only a
  // fall does.
  QTest::newRow("memory level for a while but never falling")
      << QList<long>{30000, 31000, 31000, 36000, 36000, 39193} << QList<long>{}
      << QStringList{"memory grows steadily: 31000 kB to 39193 kB"};
  // 39192 - 31000 = 8192 kB, exactly the limit, which still passes. With the row above, this pins
  // the comparison to the kilobyte.
  QTest::newRow("rising by 8 MB or less is warming up")
      << QList<long>{30000, 31000, 33000, 35000, 37000, 39192} << QList<long>{} << QStringList{};
  // The gain of 19000 kB is far over the limit, but the step from 45000 to 44000 clears it.
  QTest::newRow("one fall means no steady growth")
      << QList<long>{30000, 31000, 45000, 44000, 46000, 50000} << QList<long>{} << QStringList{};
  // Were the first sample looked at, the drop from 50000 to 31000 would count as a fall and hide
  // the growth after it.
  QTest::newRow("the sample at the start is before warming up")
      << QList<long>{50000, 31000, 33000, 36000, 39000, 41000} << QList<long>{}
      << QStringList{"memory grows steadily: 31000 kB to 41000 kB"};
  // Memory dips to 30000 in the middle, so threads are the only finding: 9 - 4 = 5, one more than
  // allowed. The 2 at the start is not the base.
  QTest::newRow("threads more than four above the first minute's")
      << QList<long>{30000, 31000, 31000, 30000, 31000, 31000} << QList<long>{2, 4, 6, 8, 9, 9}
      << QStringList{"threads grow: 4 to 9"};
  QTest::newRow("four threads more are allowed")
      << QList<long>{30000, 31000, 31000, 30000, 31000, 31000} << QList<long>{2, 4, 8, 8, 8, 8}
      << QStringList{};
  // Memory's line is expected before the threads' line, as the lists are compared in order.
  QTest::newRow("memory and threads both")
      << QList<long>{30000, 31000, 36000, 38000, 39000, 41000} << QList<long>{1, 2, 4, 6, 8, 12}
      << QStringList{"memory grows steadily: 31000 kB to 41000 kB", "threads grow: 2 to 12"};
}

void TestSoakFigures::growthIsFlaggedOnlyWhenSteady() {
  QFETCH(QList<long>, rssKb);
  QFETCH(QList<long>, threads);
  QFETCH(QStringList, violations);
  QCOMPARE(Texts(qalt::soak::GrowthViolations(Samples(rssKb, threads))), violations);
}

// The largest comes last in the text, not in the order of time: 100, 300, 200 gives "100/200/300".
void TestSoakFigures::startEndMax_data() {
  QTest::addColumn<QList<long>>("rssKb");
  QTest::addColumn<QString>("text");
  QTest::newRow("one sample") << QList<long>{5} << "5/5/5";
  QTest::newRow("the end the largest") << QList<long>{36416, 37000, 38708} << "36416/38708/38708";
  QTest::newRow("the largest in between") << QList<long>{100, 300, 200} << "100/200/300";
  QTest::newRow("the start the largest") << QList<long>{400, 300, 200} << "400/200/400";
}

// The pointer to member picks the field to sum up; the thread counts are only filler here.
void TestSoakFigures::startEndMax() {
  QFETCH(QList<long>, rssKb);
  QFETCH(QString, text);
  QCOMPARE(QString::fromStdString(qalt::soak::StartEndMax(Samples(rssKb, {}), &Footprint::rssKb)),
           text);
}

// Lateness is the interval less the timer's own 5 ms. The literals carry the column's exact type
// (`0L`, `0.0`), since Qt Test checks each value's type against its column.
void TestSoakFigures::ticksCountTheWindowThreadsLateness_data() {
  QTest::addColumn<QList<double>>("sincePreviousMs");  // of the 5 ms timer
  QTest::addColumn<long>("lateTicks");
  QTest::addColumn<double>("maxLatenessMs");
  QTest::newRow("on time") << QList<double>{5, 5, 5} << 0L << 0.0;
  QTest::newRow("early ticks are not negative lateness") << QList<double>{3, 4} << 0L << 0.0;
  // 55 - 5 = 50 ms raises the maximum but is not counted as late, because the limit itself is
  // still allowed.
  QTest::newRow("50 ms late is not over 50") << QList<double>{5, 55} << 0L << 50.0;
  // 60.5 - 5 = 55.5 and 80 - 5 = 75 are the two late ticks; the larger becomes the maximum. The
  // early tick of 4 between them takes nothing away.
  QTest::newRow("over 50 ms late") << QList<double>{5, 60.5, 4, 5, 80} << 2L << 75.0;
}

void TestSoakFigures::ticksCountTheWindowThreadsLateness() {
  QFETCH(QList<double>, sincePreviousMs);
  QFETCH(long, lateTicks);
  QFETCH(double, maxLatenessMs);
  Figures figures;
  for (const double interval : sincePreviousMs) qalt::soak::NoteTick(figures, interval);
  QCOMPARE(figures.ticks, long(sincePreviousMs.size()));
  QCOMPARE(figures.lateTicks, lateTicks);
  QCOMPARE(figures.maxLatenessMs, maxLatenessMs);
}

void TestSoakFigures::figuresTextKeepsItsLayout_data() {
  QTest::addColumn<int>("simulatorFailures");
  QTest::addColumn<QStringList>("errors");  // each box once, "twice: " twice
  QTest::addColumn<QStringList>("violations");
  QTest::addColumn<QString>("after");  // what follows the three lines of figures

  QTest::newRow("a clean run") << 0 << QStringList{} << QStringList{}
                               << "error boxes:\nmessage boxes:\nviolations 0\n";
  // The simulators' line appears only when the count is not zero; the row before this one expects
  // no such line.
  QTest::newRow("simulators that did not start") << 2 << QStringList{} << QStringList{}
                                                 << "simulators that did not start: 2\n"
                                                    "error boxes:\nmessage boxes:\nviolations 0\n";
  // Boxes come out in the order of their text, as the map keeps them, so "no answer" precedes
  // "twice: port lost" though it is given second. Violations keep the order they were added in.
  QTest::newRow("boxes and violations")
      << 0 << QStringList{"twice: port lost", "no answer"}
      << QStringList{"threads grow: 4 to 9", "a write nobody confirmed, drive 2: x"}
      << "error boxes:\n"
         "      1  no answer\n"
         "      2  twice: port lost\n"
         "message boxes:\n"
         "      1  Saved.\n"
         "violations 2\n"
         "  threads grow: 4 to 9\n"
         "  a write nobody confirmed, drive 2: x\n";
}

void TestSoakFigures::figuresTextKeepsItsLayout() {
  QFETCH(int, simulatorFailures);
  QFETCH(QStringList, errors);
  QFETCH(QStringList, violations);
  QFETCH(QString, after);
  Figures figures;
  // Not a whole number, to show the rounding to one decimal: 1.04 prints as 1.0, and the lateness
  // of 7.46 below as 7.5.
  figures.minutes = 1.04;
  figures.swaps = 1;
  figures.pulls = 2;
  figures.probeOnlyDrives = 3;
  figures.faults = 6;
  figures.losses = 4;
  figures.notAnswering = 5;
  figures.reconnections = 7;
  figures.exchanges = 925;
  figures.writes = 13;
  figures.edits = 14;
  figures.editorsNotOpened = 1;
  figures.undos = 3;
  figures.redos = 2;
  figures.saves = 8;
  figures.savedFiles = 6;
  figures.tabChanges = 21;
  figures.monitorStarts = 9;
  figures.parameterSettingsRuns = 10;
  // The largest sample is in the middle, so start, end and maximum all differ and a swapped pair
  // would show: 36416/38000/38708 and 2/11/12.
  figures.footprints = Samples({36416, 38708, 38000}, {2, 12, 11});
  figures.maxLatenessMs = 7.46;
  figures.ticks = 11947;
  figures.lateTicks = 11;
  figures.simulatorFailures = simulatorFailures;
  for (const QString& error : errors) {
    // A key not yet in the map starts at 0, so a box marked "twice" ends at 2 and another at 1.
    figures.errors[error.toStdString()] += error.startsWith("twice") ? 2 : 1;
  }
  // The message box comes with the error boxes, so rows without errors expect both headings with
  // nothing under them.
  if (!errors.isEmpty()) figures.messages["Saved."] = 1;
  for (const QString& violation : violations) figures.violations.push_back(violation.toStdString());

  // The number of drives is an argument of its own, the 4 here, and not one of the figures.
  QCOMPARE(QString::fromStdString(qalt::soak::FiguresText(figures, 4)),
           "minutes 1.0, drives 4, swaps 1, pulls 2, probe-only drives 3, faults 6, losses 4, "
           "not answering 5, reconnections 7\n"
           "exchanges 925, writes 13, edits 14 (editor not opened 1), undos 3, redos 2, saves 8 "
           "(files 6), tab changes 21, monitor starts 9, settings 10\n"
           "RSS kB start/end/max 36416/38000/38708, threads start/end/max 2/11/12, window "
           "thread: max lateness 7.5 ms, 11 of 11947 ticks over 50 ms late\n" +
               after);
}

// 1.97 must become minute 2: cutting off the decimals would print minute 1 twice for a sample
// taken slightly early.
void TestSoakFigures::minuteLinesNameTheNearestMinute_data() {
  QTest::addColumn<double>("minute");  // when the sample was taken
  QTest::addColumn<QString>("line");
  QTest::newRow("a late sample") << 1.02
                                 << "minute 1: 7 reconnections, 14 edits, RSS 38708 kB, "
                                    "12 threads\n";
  QTest::newRow("an early sample") << 1.97
                                   << "minute 2: 7 reconnections, 14 edits, RSS 38708 "
                                      "kB, 12 threads\n";
}

// Memory and threads are read from the sample passed in; `footprints` stays empty here.
void TestSoakFigures::minuteLinesNameTheNearestMinute() {
  QFETCH(double, minute);
  QFETCH(QString, line);
  Figures figures;
  figures.reconnections = 7;
  figures.edits = 14;
  QCOMPARE(QString::fromStdString(qalt::soak::MinuteLine(figures, {minute, 38708, 12})), line);
}

// No widget is made, so the test runs without a display.
QTEST_GUILESS_MAIN(TestSoakFigures)
#include "tst_soak_figures.moc"
