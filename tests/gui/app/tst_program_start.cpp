// SPDX-License-Identifier: GPL-3.0-or-later
#include <QProcessEnvironment>
#include <QTest>

#include "gui/app/command_line.h"
#include "support/qaltctl_process.h"

namespace qalt {

// qalt started where no window can open says so in one line, instead of ending in Qt's abort;
// and it never refuses a platform that could open one.
class TestProgramStart : public QObject {
  Q_OBJECT

 private slots:
  void withoutDisplayExitsWithOneLine();
  void missingDisplay_data();
  void missingDisplay();
};

void TestProgramStart::withoutDisplayExitsWithOneLine() {
#ifndef Q_OS_LINUX
  // QSKIP returns from the test, so on other systems the program is not started at all.
  QSKIP("the display is checked before start on Linux only");
#endif
  // Starts from a copy of the real environment, so that the child keeps the variables it needs to
  // run and loses only those that could point to a display.
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "XDG_SESSION_TYPE"}) {
    environment.remove(name);
  }
  // Overrides a platform chosen for the test run itself, such as offscreen, which the child would
  // otherwise inherit and start with.
  environment.insert("QT_QPA_PLATFORM", "");
  const test::QaltctlResult run = test::RunProgram(test::BinaryPath("qalt"), {}, environment);
  QCOMPARE(run.exitCode, 2);
  QVERIFY2(run.err.startsWith("qalt: cannot open a display: "), qPrintable(run.err));
  // Exactly one line break: the message is a single finished line, with no further output from Qt
  // behind it.
  QCOMPARE(run.err.count('\n'), 1);
  QVERIFY(run.err.contains("QT_QPA_PLATFORM=offscreen"));
  QVERIFY(run.out.isEmpty());
}

void TestProgramStart::missingDisplay_data() {
  QTest::addColumn<QStringList>("arguments");
  QTest::addColumn<QString>("platform");
  QTest::addColumn<QString>("display");
  QTest::addColumn<QString>("waylandDisplay");
  QTest::addColumn<QString>("sessionType");
  QTest::addColumn<bool>("refused");

  // A text console: the session type is known, but it names no display, so the start is refused.
  QTest::newRow("nothing set") << QStringList{} << ""
                               << ""
                               << ""
                               << "tty" << true;
  // A Wayland display does not help when xcb is asked for by name, because that platform needs
  // DISPLAY.
  QTest::newRow("xcb without DISPLAY") << QStringList{} << "xcb"
                                       << ""
                                       << ":wayland-0"
                                       << "" << true;
  // The command line wins over the environment: the platform column says offscreen, which alone
  // would be accepted, yet the argument asks for xcb and the start is refused.
  QTest::newRow("-platform xcb without DISPLAY") << QStringList{"-platform", "xcb"} << "offscreen"
                                                 << ""
                                                 << ""
                                                 << "" << true;
  // The option counts with two dashes as well as with one.
  QTest::newRow("--platform xcb without DISPLAY") << QStringList{"--platform", "xcb"} << ""
                                                  << ""
                                                  << ""
                                                  << "" << true;

  QTest::newRow("X11 display") << QStringList{} << ""
                               << ":0"
                               << ""
                               << "x11" << false;
  QTest::newRow("xcb with DISPLAY") << QStringList{} << "xcb"
                                    << ":0"
                                    << ""
                                    << "" << false;
  QTest::newRow("Wayland display") << QStringList{} << ""
                                   << ""
                                   << "wayland-0"
                                   << "" << false;
  // The session type alone is enough, as a Wayland client can fall back on a default socket name.
  QTest::newRow("Wayland session, default socket") << QStringList{} << ""
                                                   << ""
                                                   << ""
                                                   << "wayland" << false;
  QTest::newRow("wayland named") << QStringList{} << "wayland"
                                 << ""
                                 << ""
                                 << "" << false;
  QTest::newRow("offscreen") << QStringList{} << "offscreen"
                             << ""
                             << ""
                             << "" << false;
  QTest::newRow("-platform offscreen") << QStringList{"-platform", "offscreen"} << ""
                                       << ""
                                       << ""
                                       << "" << false;
  QTest::newRow("windows") << QStringList{} << "windows"
                           << ""
                           << ""
                           << "" << false;
  // Only a plain "xcb" is refused for want of DISPLAY. A list may still reach another platform,
  // and the options in the row after this may matter to the outcome, so both are left for Qt to
  // decide.
  QTest::newRow("a list of platforms") << QStringList{} << "xcb;eglfs"
                                       << ""
                                       << ""
                                       << "" << false;
  QTest::newRow("xcb with options") << QStringList{} << "xcb:x=1"
                                    << ""
                                    << ""
                                    << "" << false;
  // The display named by the argument stands in for the DISPLAY variable.
  QTest::newRow("-display on the command line") << QStringList{"-display", ":1"} << ""
                                                << ""
                                                << ""
                                                << "" << false;
}

void TestProgramStart::missingDisplay() {
  QFETCH(QStringList, arguments);
  QFETCH(QString, platform);
  QFETCH(QString, display);
  QFETCH(QString, waylandDisplay);
  QFETCH(QString, sessionType);
  QFETCH(bool, refused);
  std::vector<std::string> args;
  // The arguments are passed on without a program name in front, just as the row lists them.
  for (const QString& argument : arguments) args.push_back(argument.toStdString());
  // The settings are handed over as values, so each case runs without changing this process's
  // environment. Their order is platform, DISPLAY, Wayland display, session type; all four are
  // strings, so the compiler would not notice a swap.
  const std::string message =
      MissingDisplayMessage(args, {platform.toStdString(), display.toStdString(),
                                   waylandDisplay.toStdString(), sessionType.toStdString()});
  // An empty message means that the start may go ahead. Only refusal or not is compared here; the
  // wording is checked on the real program above.
  QCOMPARE(!message.empty(), refused);
}

}  // namespace qalt

// The guiless main creates no GUI application, so these tests themselves run without a display.
QTEST_GUILESS_MAIN(qalt::TestProgramStart)
#include "tst_program_start.moc"
