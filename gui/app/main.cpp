// SPDX-License-Identifier: GPL-3.0-or-later
// QALT/B Setup: start-up. Builds the application's parts, then runs the message loop until the
// main window closes.
#include <QtGlobal>
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "context/app_context.h"
#include "core/clock.h"
#include "core/version.h"
#include "gui/app/command_line.h"
#include "gui/app/main_form.h"
#include "gui/app/preferences.h"
#include "gui/app/termination_signals.h"
#include "gui/widgets/core_text.h"
#include "gui/widgets/error_report.h"
#include "gui/widgets/user_dialogs.h"
#include "serial/port_factory.h"
#include "storage/app_data.h"

int main(int argc, char** argv) {
  // Answered before the application object exists: they need no display.
  switch (qalt::ReadStartRequest(std::vector<std::string>(argv + 1, argv + argc))) {
    case qalt::StartRequest::kShowHelp:
      std::cout << qalt::QaltUsage();
      return 0;
    case qalt::StartRequest::kShowVersion:
      std::cout << qalt::VersionLine("qalt");
      return 0;
    case qalt::StartRequest::kRunProgram:
      break;
  }
#ifdef Q_OS_LINUX
  // Qt would abort when it finds no display; say why in one line instead.
  const std::string missingDisplay =
      qalt::MissingDisplayMessage(std::vector<std::string>(argv + 1, argv + argc),
                                  {qEnvironmentVariable("QT_QPA_PLATFORM").toStdString(),
                                   qEnvironmentVariable("DISPLAY").toStdString(),
                                   qEnvironmentVariable("WAYLAND_DISPLAY").toStdString(),
                                   qEnvironmentVariable("XDG_SESSION_TYPE").toStdString()});
  if (!missingDisplay.empty()) {
    std::cerr << missingDisplay;
    return 2;
  }
#endif
  qalt::ReportingApplication application(argc, argv);
  application.setApplicationName("QALT/B Setup");
  application.setApplicationVersion(
      QString::fromLatin1(qalt::kProgramVersion.data(), qsizetype(qalt::kProgramVersion.size())));
  // Ties the windows to the menu entry qalt.desktop, for its icon and name.
  application.setDesktopFileName("qalt");
  // The program ends when the main window closes, not when the last visible window does: the
  // Connect dialog hides itself once a drive has answered.
  application.setQuitOnLastWindowClosed(false);

  qalt::TakeOverEarlierPreferences();
  qalt::QtUserDialogs dialogs;
  application.SetDialogs(&dialogs);
  try {
    qalt::SteadyClock clock;
    // The link runs on the drive session's thread: its waits sleep there and pump no events.
    qalt::AppContext context(clock, qalt::MakePortFactory(clock));
    context.Link.SetReplyTimeout(qalt::Preferences().ReplyTimeout());
    qalt::TMainForm mainForm(context, dialogs);
    QObject::connect(&mainForm, &qalt::TMainForm::Closed, &application, &QApplication::quit);
    // A logout, kill or Ctrl+C in the terminal ends the program as Exit does: the running job
    // stops, its thread ends, and the program exits normally.
    qalt::TerminationSignals terminationSignals;
    QObject::connect(&terminationSignals, &qalt::TerminationSignals::Received, &mainForm,
                     &QWidget::close);
    application.exec();
  } catch (const std::exception& error) {
    // Whoever started the program (a script, a desktop launcher's log) learns it failed too.
    std::cerr << "qalt: " << error.what() << '\n';
    dialogs.ShowError(nullptr, qalt::CoreText(error));
    return 1;
  }
  return 0;
}
