// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/report/report_commands.h"

#include <QDateTime>
#include <exception>

#include "app/app_context.h"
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

ReportCommands::ReportCommands(ReportCommandsHost& form) : form_(form) {
  QObject::connect(&form_.Session(), &DriveSession::Progress, form_.DialogParent(),
                   [this](int position) {
                     if (reading_) form_.SavePmForm()->ProgressBar1->setValue(position);
                   });
}

ReportCommands::~ReportCommands() = default;

void ReportCommands::Report() {
  ProgressForm& progress = *form_.SavePmForm();
  progress.ProgressBar1->setValue(0);
  progress.ShowOver(*form_.DialogParent());
  auto model = std::make_shared<std::uint16_t>(0);
  const ConnectionEpoch readOver = form_.Session().Connection();
  reading_ = true;
  const bool started = form_.Session().StartOnStore(
      tr("Reading the report"),
      [model](DriveAccess& drive, ValueStore& store) {
        drive.flags.EnterParameterMode();
        *model = ReadReportValues(drive.link, store, drive.progress);
      },
      Reported(
          form_.Dialogs(), form_.DialogParent(),
          [this, model, readOver, &progress](std::exception_ptr error) {
            progress.hide();
            reading_ = false;
            try {
              if (error) std::rethrow_exception(error);
            } catch (const ExchangeCancelled&) {
              return;  // the user's Cancel: nothing to say
            }
            ReportReading reading;
            reading.identity.port = form_.Connection().Port().JournalName().toStdString();
            reading.identity.date = IsoTimeWithOffset(QDateTime::currentDateTime()).toStdString();
            reading.identity.model = *model;
            reading.values = form_.Context().Values;
            // The list of writes starts afresh with every connection: one begun during the
            // read is another drive's, whose values the store no longer counts as read.
            if (form_.Session().Connection() == readOver) {
              reading.writes = form_.History().Records();
            }
            if (!reportForm_) {
              reportForm_ = std::make_unique<TReportForm>(
                  form_.Dialogs(), form_.Context().State.DisplayLanguage, form_.DialogParent());
            }
            reportForm_->ShowReading(std::move(reading));
            reportForm_->show();
            reportForm_->raise();
          }));
  if (!started) {
    reading_ = false;
    progress.hide();
  }
}

}  // namespace qalt
