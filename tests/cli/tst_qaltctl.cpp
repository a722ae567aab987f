#include <QProcess>
#include <QTest>

#include "support/sim_process.h"

namespace qalt {

// qaltctl as a user runs it: its output, its complaints and its exit code.
class TestQaltctl : public QObject {
  Q_OBJECT

 private slots:
  void againstTheDemoDrive_data();
  void againstTheDemoDrive();
  void overARealSerialPort_data();
  void overARealSerialPort();

 private:
  struct Result {
    int exitCode = -1;
    QString out;
    QString err;
  };
  static Result Run(const QStringList& arguments);
  static void AddColumns();
  static void Check(const Result& result);
};

TestQaltctl::Result TestQaltctl::Run(const QStringList& arguments) {
  QProcess process;
  process.start(test::BinaryPath("qaltctl"), arguments);
  if (!process.waitForFinished(30000)) {
    process.kill();
    process.waitForFinished();
    return {};
  }
  return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
          QString::fromUtf8(process.readAllStandardOutput()),
          QString::fromUtf8(process.readAllStandardError())};
}

void TestQaltctl::AddColumns() {
  QTest::addColumn<QStringList>("simOptions");
  QTest::addColumn<QStringList>("arguments");
  QTest::addColumn<int>("exitCode");
  QTest::addColumn<QString>("out");
  QTest::addColumn<QString>("errContains");
}

void TestQaltctl::Check(const Result& result) {
  QFETCH(int, exitCode);
  QFETCH(QString, out);
  QFETCH(QString, errContains);
  QCOMPARE(result.exitCode, exitCode);
  QCOMPARE(result.out, out);
  QVERIFY2(result.err.contains(errContains), qPrintable(result.err));
  if (exitCode != 0) QCOMPARE(result.err.count('\n'), 1);
}

void TestQaltctl::againstTheDemoDrive_data() {
  AddColumns();
  const QStringList none;
  QTest::newRow("probe") << none << QStringList{"--port", "demo", "probe"} << 0 << "connected\n"
                         << "";
  QTest::newRow("read one") << none << QStringList{"--port", "demo", "read", "Pn904"} << 0
                            << "Pn904 0BB8\n"
                            << "";
  QTest::newRow("read several, --port=")
      << none << QStringList{"--port=demo", "read", "Pn904", "pn000"} << 0
      << "Pn904 0BB8\nPn000 0071\n"
      << "";
  QTest::newRow("write") << none << QStringList{"--port", "demo", "write", "Pn100", "07D0"} << 0
                         << "Pn100 07D0\n"
                         << "";
  QTest::newRow("help") << none << QStringList{"--help"} << 0 << QString() << "";
  QTest::newRow("no port") << none << QStringList{"read", "Pn904"} << 2 << ""
                           << "--port";
  QTest::newRow("no command") << none << QStringList{"--port", "demo"} << 2 << ""
                              << "command";
  QTest::newRow("unknown command") << none << QStringList{"--port", "demo", "frob"} << 2 << ""
                                   << "frob";
  QTest::newRow("not a parameter")
      << none << QStringList{"--port", "demo", "read", "Pn999"} << 2 << ""
      << "Pn999";
  QTest::newRow("value not four digits")
      << none << QStringList{"--port", "demo", "write", "Pn100", "7D0"} << 2 << ""
      << "7D0";
  QTest::newRow("no such port") << none << QStringList{"--port", "/dev/qalt-no-such-port", "probe"}
                                << 3 << ""
                                << "qalt-no-such-port";
}

void TestQaltctl::againstTheDemoDrive() {
  QFETCH(QStringList, arguments);
  const Result result = Run(arguments);
  if (arguments == QStringList{"--help"}) {
    QCOMPARE(result.exitCode, 0);
    for (const char* command : {"probe", "read", "write", "demo"}) {
      QVERIFY(result.out.contains(command));
    }
    return;
  }
  Check(result);
}

void TestQaltctl::overARealSerialPort_data() {
  AddColumns();
  QTest::newRow("read") << QStringList{} << QStringList{"read", "Pn904"} << 0 << "Pn904 0BB8\n"
                        << "";
  QTest::newRow("missing parameter reads None")
      << QStringList{"--missing", "Pn904"} << QStringList{"read", "Pn904"} << 0 << "Pn904 None\n"
      << "";
  QTest::newRow("refused write") << QStringList{"--refuse", "Pn100"}
                                 << QStringList{"write", "Pn100", "07D0"} << 1 << ""
                                 << "refused";
  QTest::newRow("silent drive") << QStringList{"--silent"} << QStringList{"probe"} << 3 << ""
                                << "Connection time out";
}

void TestQaltctl::overARealSerialPort() {
  QFETCH(QStringList, simOptions);
  QFETCH(QStringList, arguments);
  test::SimProcess sim(simOptions);
  QVERIFY(!sim.DevicePath().isEmpty());
  Check(Run(QStringList{"--port", sim.DevicePath()} + arguments));
}

}  // namespace qalt

QTEST_GUILESS_MAIN(qalt::TestQaltctl)
#include "tst_qaltctl.moc"
