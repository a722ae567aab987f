// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/report/report_commands.h"

#include <QDateTime>
#include <exception>

#include "core/shared_state.h"
#include "gui/connection/connection_watch.h"
#include "gui/history/write_history.h"
#include "gui/parameter_files/progress_form.h"
#include "gui/report/report_form.h"
#include "gui/widgets/error_report.h"
#include "gui/widgets/user_dialogs.h"
#include "report/report_reading.h"
#include "serial/drive_session.h"
#include "storage/journal_writer.h"

namespace qalt {

// Connects once for the life of the object. The session's progress also covers jobs that are not
// reports, so the slot moves the bar only while reading_ is set.
ReportCommands::ReportCommands(const Services& services, ReportCommandsHost& form)
    : services_(services), form_(form) {
  QObject::connect(&services_.session, &DriveSession::Progress, services_.window,
                   [this](int position) {
                     if (reading_) form_.SavePmForm()->SetPosition(position);
                   });
}

ReportCommands::~ReportCommands() = default;

void ReportCommands::Report() {
  ProgressForm& progress = *form_.SavePmForm();
  progress.SetPosition(0);
  progress.ShowOver(*services_.window);
  // Shared by the job, which writes the model, and the completion, which reads it; both can run
  // after Report() has returned.
  auto model = std::make_shared<std::uint16_t>(0);
  const ConnectionEpoch readOver = services_.session.Connection();
  // Set before the start so that the job's first progress already moves the bar.
  reading_ = true;
  const bool started = services_.session.StartOnStore(
      tr("Reading the report"),
      [model](DriveAccess& drive, ValueStore& store) {
        // Parameter mode has to be entered before the read below.
        drive.flags.EnterParameterMode();
        *model = ReadReportValues(drive.link, store, drive.progress);
      },
      Reported(services_.dialogs, services_.window,
               [this, model, readOver, &progress](std::exception_ptr error) {
                 // The window and the flag are cleared before the error is looked at, so success,
                 // failure and Cancel all leave them the same. Errors other than ExchangeCancelled
                 // leave this lambda for Reported to handle.
                 progress.hide();
                 reading_ = false;
                 try {
                   if (error) std::rethrow_exception(error);
                 } catch (const ExchangeCancelled&) {
                   return;  // the user's Cancel: nothing to say
                 }
                 ReportReading reading;
                 reading.identity.port = services_.connection.Port().JournalName().toStdString();
                 reading.identity.date =
                     IsoTimeWithOffset(QDateTime::currentDateTime()).toStdString();
                 reading.identity.model = *model;
                 // A copy: later changes to the program's store do not alter the report on show.
                 reading.values = services_.values;
                 // The list of writes starts afresh with every connection: one begun during the
                 // read is another drive's, whose values the store no longer counts as read.
                 if (services_.session.Connection() == readOver) {
                   // If the connection changed, the list stays empty and the report shows the
                   // values without writes.
                   reading.writes = form_.History().Records();
                 }
                 // Made at the first successful reading and reused afterwards, so the note typed
                 // for one report is still there for the next.
                 if (!reportForm_) {
                   reportForm_ = std::make_unique<TReportForm>(
                       services_.dialogs, services_.state.DisplayLanguage, services_.window);
                 }
                 reportForm_->ShowReading(std::move(reading));
                 reportForm_->show();
                 reportForm_->raise();
               }));
  // Without a job, the flag and the window set up above are taken back here.
  if (!started) {
    reading_ = false;
    progress.hide();
  }
}

}  // namespace qalt
