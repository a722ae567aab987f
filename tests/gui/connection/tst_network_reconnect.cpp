// SPDX-License-Identifier: GPL-3.0-or-later
#include <QTemporaryDir>
#include <QTest>

#include "context/app_context.h"
#include "core/clock.h"
#include "gui/app/main_form.h"
#include "gui/app/preferences.h"
#include "gui/connection/comm_form.h"
#include "serial/port_factory.h"
#include "support/preferences_folder.h"
#include "support/scripted_dialogs.h"
#include "support/ser2net_process.h"
#include "support/sim_log.h"
#include "support/sim_process.h"

namespace qalt {

// The window on a drive behind ser2net: connected by a typed network port, remembered for the
// next Connect, and reconnected when the device server goes away and comes back, as after a
// pulled cable, without writing anything.
class TestNetworkReconnect : public QObject {
  Q_OBJECT

 private slots:
  void reconnectsWhenTheServerComesBack_data();
  void reconnectsWhenTheServerComesBack();
};

void TestNetworkReconnect::reconnectsWhenTheServerComesBack_data() {
  QTest::addColumn<bool>("telnet");
  QTest::newRow("tcp") << false;
  QTest::newRow("rfc2217") << true;
}

void TestNetworkReconnect::reconnectsWhenTheServerComesBack() {
#ifndef Q_OS_UNIX
  QSKIP("the simulated drive is served on a pseudo-terminal");
#endif
  if (test::Ser2netProcess::Program().isEmpty()) {
    QSKIP("ser2net is not installed (Debian package ser2net; scripts/setup.sh installs it)");
  }
  QFETCH(bool, telnet);
  QTemporaryDir dir;
  const QString log = dir.filePath("drive.log");
  test::SimProcess drive({"--no-pace", "--log", log});
  QVERIFY(!drive.DevicePath().isEmpty());
  test::Ser2netProcess server(dir.path(), {drive.DevicePath()});
  const QString port = telnet ? server.At(0).Telnet() : server.At(0).Raw();

  test::PreferencesFolder preferences;
  SteadyClock clock;
  test::ScriptedDialogs dialogs;
  AppContext context{clock, MakePortFactory(clock)};
  TMainForm form{context, dialogs};
  form.CommForm()->ComboBox1->setEditText(port);
  form.CommForm()->btnConnect->click();
  QTRY_VERIFY_WITH_TIMEOUT(form.isVisible(), 5000);
  QCOMPARE(form.StatusText(), "PortOpen=" + port);
  QCOMPARE(Preferences().NetworkPorts(), QStringList{port});
  form.Action("Setup_Parameters")->trigger();
  QTRY_VERIFY_WITH_TIMEOUT(form.ParaTabControl()->isVisible() && !form.DriveBusy(), 10000);

  server.Stop();
  QTRY_COMPARE_WITH_TIMEOUT(form.StatusText(), "PortOpen=" + port + " — lost, reconnecting...",
                            3000);
  // Refused connections while the server is away keep it reconnecting, with no box.
  QTest::qWait(1500);
  QVERIFY(server.Start());
  QTRY_COMPARE_WITH_TIMEOUT(form.StatusText(), "PortOpen=" + port, 4000);
  QTRY_VERIFY_WITH_TIMEOUT(!form.DriveBusy(), 5000);
  QVERIFY2(dialogs.errors.isEmpty() && dialogs.messages.isEmpty(),
           qPrintable((dialogs.errors + dialogs.messages).join("; ")));

  // Probes and reads before and after, the sheet on screen read again: not one write.
  const QStringList frames = test::ReceivedFrames(log);
  QVERIFY2(frames.count(":P901????\\r") >= 2, qPrintable(frames.join('|')));
  for (const QString& frame : frames) QVERIFY2(frame.contains("????"), qPrintable(frame));
  form.close();
}

}  // namespace qalt

QTEST_MAIN(qalt::TestNetworkReconnect)
#include "tst_network_reconnect.moc"
