// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/app/command_runner.h"

#include <QApplication>

#include "gui/app/status_panels.h"
#include "gui/connection/connection_watch.h"
#include "gui/monitor/monitor_commands.h"
#include "gui/widgets/error_report.h"
#include "gui/widgets/string_grid.h"
#include "serial/drive_session.h"

namespace qalt {
namespace {

// A command given to Run gets one verdict from the gate: it starts at once, waits in the session's
// queue, or is refused with a beep and a status-bar text. A waiting command is checked a second
// time when its turn comes, because the connection may have changed since it was chosen. Refusal
// texts are handed over as lambdas that translate when called, along with this duration in
// milliseconds.
constexpr int kRefusalMs = 5000;

}  // namespace

void CommandRunner::Run(const QString& key, const WindowText& caption, CommandGate::Needs needs,
                        const std::function<void()>& command) {
  DriveSession& session = services_.session;
  const CommandGate gate(needs);
  // The gate looks at the connection before the job, so while IsOpen() is false a command that
  // needs the drive is refused even during a reconnection attempt; one that needs only an idle
  // session waits for the attempt to end.
  const CommandGate::Verdict verdict =
      gate.Decide({.connected = services_.connection.IsOpen(),
                   .reconnecting = services_.connection.Away(),
                   .busy = session.Busy(),
                   .monitorPolling = session.CurrentJob() == kMonitorPollJob});
  // An entry the user has not confirmed with Enter is dropped, never delivered.
  if (verdict != CommandGate::Verdict::RunAnyTime) services_.grid.DropEntry();
  switch (verdict) {
    case CommandGate::Verdict::RunAnyTime:
    case CommandGate::Verdict::Run:
      command();
      return;
    case CommandGate::Verdict::RefuseDisconnected:
      RefuseWhileDisconnected(caption);
      return;
    case CommandGate::Verdict::RefuseBusy:
      RefuseWhileBusy(caption);
      return;
    case CommandGate::Verdict::RunWhenIdle:
      break;
  }
  // Chosen for the drive of this connection: once the short job is over, it runs only if that is
  // still the drive connected.
  const ConnectionEpoch chosenIn = session.Connection();
  // The command, caption, gate and epoch are copied because Run's arguments and locals may be gone
  // when this is called; the runner itself is held by pointer and must still exist.
  session.WhenIdle(key, [this, command, caption, gate, chosenIn] {
    if (!gate.StillForTheDriveChosen(services_.connection.IsOpen(), chosenIn,
                                     services_.session.Connection())) {
      RefuseAfterReconnection(caption);
      return;
    }
    // Run's caller may no longer be on the stack to catch what a held command throws, so errors
    // are reported here; a command started at once throws to that caller.
    RunReportingErrors(services_.dialogs, services_.window, command);
  });
}

// The job's name is taken now, since that job may have ended by the time the text is rendered.
void CommandRunner::RefuseWhileBusy(const WindowText& command) {
  QApplication::beep();
  services_.status.Say(
      WindowText::Rendered([job = services_.session.CurrentJob().toUtf8(), command] {
        return QCoreApplication::translate("qalt::TMainForm",
                                           "Busy: %1. %2 was not started; try again when it ends.")
            .arg(QCoreApplication::translate("qalt::DriveJob", job.constData()), command.Text());
      }),
      kRefusalMs);
}

void CommandRunner::RefuseAfterReconnection(const WindowText& command) {
  QApplication::beep();
  services_.status.Say(WindowText::Rendered([command] {
                         return QCoreApplication::translate(
                                    "qalt::TMainForm",
                                    "%1 was not started: the drive was connected again meanwhile "
                                    "and may be another one; choose it again.")
                             .arg(command.Text());
                       }),
                       kRefusalMs);
}

void CommandRunner::RefuseWhileDisconnected(const WindowText& command) {
  QApplication::beep();
  services_.status.Say(
      WindowText::Rendered([away = services_.connection.Away(), command] {
        const QString why =
            away ? QCoreApplication::translate(
                       "qalt::TMainForm",
                       "%1 was not started: the drive is not answering; reconnecting.")
                 : QCoreApplication::translate("qalt::TMainForm",
                                               "%1 was not started: no drive is connected; File > "
                                               "Connect... chooses one.");
        return why.arg(command.Text());
      }),
      kRefusalMs);
}

}  // namespace qalt
