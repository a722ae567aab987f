// SPDX-License-Identifier: GPL-3.0-or-later
#include <QTest>
#include <string>
#include <vector>

#include "sim/simulator_options.h"

using qalt::SimulatorOptions;

namespace {

// Turns a row's list into the strings the parser takes. The list holds options only, with no
// program name in front.
std::vector<std::string> Arguments(const QStringList& list) {
  std::vector<std::string> arguments;
  for (const QString& argument : list) arguments.push_back(argument.toStdString());
  return arguments;
}

// The options as one line, to compare a whole parse in one go.
QString Summary(const SimulatorOptions& options) {
  QStringList parts;
  parts << "model=" + QString::fromStdString(options.modelText);
  // The model and the pacing are printed for every parse, everything below only when it is set. A
  // row therefore also proves that no other option was switched on by mistake.
  parts << (options.paceAtWireRate ? "paced" : "unpaced");
  // Tests whether a file was given, not whether its name has any text.
  if (options.valuesFile) parts << "values=" + QString::fromStdString(*options.valuesFile);
  if (options.logFile) parts << "log=" + QString::fromStdString(*options.logFile);
  if (options.faults.silent) parts << "silent";
  // A count of 0 means the fault is off, so it is left out, as it is for the other counts.
  if (options.faults.dropEveryNth) parts << QString("drop=%1").arg(options.faults.dropEveryNth);
  if (options.faults.truncateEveryNth)
    parts << QString("truncate=%1").arg(options.faults.truncateEveryNth);
  if (options.faults.garbageEveryNth)
    parts << QString("garbage=%1").arg(options.faults.garbageEveryNth);
  // Numbers come out in the container's order, not the order typed: "Pn904,100" is expected as 100
  // and then 904.
  for (const auto number : options.faults.refuseWrites) parts << QString("refuse=%1").arg(number);
  for (const auto number : options.faults.missing) parts << QString("missing=%1").arg(number);
  if (options.faults.extraLatency.count()) {
    parts << QString("latency=%1").arg(options.faults.extraLatency.count());
  }
  // 0 stands for no limit, with every reply late, and leaves no trace in the summary.
  if (options.faults.latencyForFirst) {
    parts << QString("latency-for=%1").arg(options.faults.latencyForFirst);
  }
  if (options.showHelp) parts << "help";
  if (options.showVersion) parts << "version";
  // The order of the parts is fixed by this function, so rows that give their options in another
  // order can still be compared as text.
  return parts.join(' ');
}

}  // namespace

// Accepted command lines are parsed and compared through Summary, while refused ones have to throw
// UsageError. An option that gains a new field needs a part in Summary, or the parsing rows cannot
// notice it.
class TestSimulatorOptions : public QObject {
  Q_OBJECT

 private slots:
  void parses_data();
  void parses();
  void rejects_data();
  void rejects();
};

void TestSimulatorOptions::parses_data() {
  QTest::addColumn<QStringList>("arguments");
  QTest::addColumn<QString>("summary");

  QTest::newRow("defaults") << QStringList{} << "model=0071 paced";
  QTest::newRow("model") << QStringList{"--model", "0160"} << "model=0160 paced";
  QTest::newRow("no pacing") << QStringList{"--no-pace"} << "model=0071 unpaced";
  QTest::newRow("values file") << QStringList{"--values", "a.qalt"}
                               << "model=0071 paced values=a.qalt";
  QTest::newRow("log file") << QStringList{"--no-pace", "--log", "frames.log"}
                            << "model=0071 unpaced log=frames.log";
  QTest::newRow("every fault") << QStringList{"--silent", "--drop-every",
                                              "3",        "--truncate-every",
                                              "4",        "--garbage-every",
                                              "5",        "--latency",
                                              "120"}
                               << "model=0071 paced silent drop=3 truncate=4 garbage=5 latency=120";
  // The limit is given before the latency it depends on, so whether the two belong together can be
  // judged only after the last argument.
  QTest::newRow("latency for the first replies")
      << QStringList{"--latency-for", "12", "--latency", "160"}
      << "model=0071 paced latency=160 latency-for=12";
  QTest::newRow("latency-for 0: every reply late")
      << QStringList{"--latency", "160", "--latency-for", "0"} << "model=0071 paced latency=160";
  // The "Pn" prefix may be left out or written in lower case, and a comma separates the entries.
  QTest::newRow("parameter lists in both spellings")
      << QStringList{"--refuse", "Pn904,100", "--missing", "pn905"}
      << "model=0071 paced refuse=100 refuse=904 missing=905";
  // The summary is the same as with no options at all.
  QTest::newRow("zero turns a fault off") << QStringList{"--drop-every", "0"} << "model=0071 paced";
  QTest::newRow("help") << QStringList{"--help"} << "model=0071 paced help";
  QTest::newRow("version") << QStringList{"--version"} << "model=0071 paced version";
}

void TestSimulatorOptions::parses() {
  QFETCH(QStringList, arguments);
  QFETCH(QString, summary);

  QCOMPARE(Summary(qalt::ParseSimulatorOptions(Arguments(arguments))), summary);
}

void TestSimulatorOptions::rejects_data() {
  QTest::addColumn<QStringList>("arguments");

  QTest::newRow("unknown option") << QStringList{"--fast"};
  // 0071 is a valid model number, but only as the value of --model.
  QTest::newRow("stray argument") << QStringList{"0071"};
  QTest::newRow("model without value") << QStringList{"--model"};
  QTest::newRow("model not hex") << QStringList{"--model", "00G1"};
  QTest::newRow("model too long") << QStringList{"--model", "00711"};
  QTest::newRow("count not a number") << QStringList{"--drop-every", "x"};
  QTest::newRow("count negative") << QStringList{"--truncate-every", "-1"};
  // The whole text has to be a number; reading the 3 and ignoring the rest would let this pass.
  QTest::newRow("count with tail") << QStringList{"--garbage-every", "3x"};
  QTest::newRow("latency without value") << QStringList{"--latency"};
  // The option is last in the list, so there is no argument left to serve as its value.
  QTest::newRow("latency-for without value") << QStringList{"--latency", "160", "--latency-for"};
  QTest::newRow("latency-for negative") << QStringList{"--latency", "160", "--latency-for", "-2"};
  QTest::newRow("latency-for without latency") << QStringList{"--latency-for", "12"};
  // A latency of 0 counts as none, so the limit is refused although --latency is present.
  QTest::newRow("latency-for with no latency")
      << QStringList{"--latency-for", "12", "--latency", "0"};
  QTest::newRow("bad parameter name") << QStringList{"--refuse", "Pn9040"};
  // Two commas in a row leave an empty name between them, which is refused and not skipped.
  QTest::newRow("empty entry in list") << QStringList{"--missing", "Pn904,,Pn905"};
  QTest::newRow("values without file") << QStringList{"--values"};
  QTest::newRow("log without file") << QStringList{"--log"};
}

void TestSimulatorOptions::rejects() {
  QFETCH(QStringList, arguments);

  // Only UsageError passes; an exception of an unrelated type escaping from a number conversion
  // would fail the row.
  QVERIFY_THROWS_EXCEPTION(qalt::UsageError, qalt::ParseSimulatorOptions(Arguments(arguments)));
}

QTEST_APPLESS_MAIN(TestSimulatorOptions)
#include "tst_simulator_options.moc"
