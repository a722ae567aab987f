// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/parameter_files/file_commands.h"

#include <QDateTime>
#include <QDir>
#include <algorithm>
#include <exception>
#include <iterator>
#include <memory>

#include "core/shared_state.h"
#include "editing/speed_limit_check.h"
#include "gui/connection/connection_watch.h"
#include "gui/parameter_files/progress_form.h"
#include "gui/sheets/sheet_tab_bar.h"
#include "gui/widgets/core_text.h"
#include "gui/widgets/error_report.h"
#include "gui/widgets/user_dialogs.h"
#include "gui/widgets/whole_file.h"
#include "journal/write_record.h"
#include "operations/upload_with_backup.h"
#include "parameter_files/atomic_file.h"
#include "parameter_files/parameter_file.h"
#include "parameter_files/parameter_file_reader.h"
#include "parameter_files/parameter_transfer.h"
#include "protocol/serial_backend.h"
#include "serial/drive_session.h"
#include "storage/app_data.h"
#include "values/value_text.h"

namespace qalt {
namespace {

// A new file in the data folder for the drive's values before an upload: its time and port in
// the name, with nothing in the port's name that could lead out of the folder.
QString NewBackupPath(const QString& port) {
  QString safePort = port;
  for (QChar& c : safePort) {
    if (!c.isLetterOrNumber() && c != '-' && c != '.') c = '_';
  }
  const QString stamp = QDateTime::currentDateTime().toString("yyyyMMdd-HHmmss-zzz");
  return QDir(DataFolder()).filePath("backups/" + stamp + "_" + safePort + ".qalt");
}

}  // namespace

FileCommands::FileCommands(const Services& services, FileCommandsHost& form)
    : services_(services), form_(form) {
  DriveSession& session = services_.session;
  QObject::connect(&session, &DriveSession::Progress, services_.window, [this](int position) {
    if (progress_) progress_->SetPosition(position);
  });
  for (ProgressForm* window : {static_cast<ProgressForm*>(form_.SavePmForm()),
                               static_cast<ProgressForm*>(form_.OpenPmForm())}) {
    QObject::connect(window, &ProgressForm::CancelRequested, services_.window,
                     [&session] { session.Cancel(); });
  }
}

void FileCommands::Save() {
  form_.Tabs().SetShown(false);
  services_.state.EnterParameterMode();  // a running monitor stops at its next tick
  ShowProgress(*form_.SavePmForm());
  auto portLost = std::make_shared<CoreMessage>();
  services_.session.StartOnStore(
      tr("Saving"),
      [portLost](DriveAccess& drive, ValueStore& store) {
        drive.flags.EnterParameterMode();
        try {
          ReadAllParameters(drive.link, store, drive.progress);
        } catch (const SerialPortError& error) {
          // The port itself is gone (a USB adapter pulled out): what was read before can still
          // be kept in a file.
          *portLost = error.Message();
        }
      },
      Reported(services_.dialogs, services_.window, [this, portLost](std::exception_ptr error) {
        HideProgress();
        try {
          if (error) std::rethrow_exception(error);
        } catch (const ExchangeCancelled&) {
          services_.dialogs.ShowMessage(services_.window,
                                        tr("Save was cancelled. No file was written."));
          return;
        }
        // The file's text is taken now, before any dialog: while one is open the drive may
        // come back, and may be another drive whose connection makes these values unconfirmed.
        // A value the drive never confirmed makes no file, before the user is asked for a name.
        std::string content;
        try {
          content = FormatParameterFile(services_.values);
        } catch (const std::exception& refusal) {
          if (portLost->empty()) throw;
          services_.dialogs.ShowError(services_.window,
                                      CoreText(*portLost) + "\n\n" + CoreText(refusal));
          return;
        }
        if (!portLost->empty()) {
          services_.dialogs.ShowMessage(services_.window,
                                        CoreText(*portLost) + "\n\n" +
                                            tr("The file will hold the values read from the drive "
                                               "before."));
        }
        const QString chosen =
            services_.dialogs.ChooseFileToSave(services_.window, form_.SaveDialog1());
        if (chosen.isEmpty()) return;
        const QString name =
            QString::fromStdString(WithParameterFileExtension(chosen.toStdString()));
        WriteWholeFile(name, content);
      }));
}

void FileCommands::Open() {
  form_.Tabs().SetShown(false);
  form_.OpenPmForm()->SetPosition(0);
  // The file is chosen for the drive connected now; it goes to that drive or to none.
  const ConnectionEpoch chosenIn = services_.session.Connection();
  // A running monitor goes on polling while the user picks a file: Open has not begun yet.
  const QString chosen = services_.dialogs.ChooseFileToOpen(services_.window, form_.OpenDialog1());
  if (chosen.isEmpty()) return;
  const std::vector<CheckedRecord> records = ReadParameterFile(FileSystemPath(chosen));
  if (RefusedUpload(chosenIn) || !AcceptedOutsideSpeedLimits(records)) return;
  // A monitor poll started while the dialog was up ends first.
  services_.session.WhenIdle("open", [this, records, chosenIn] {
    if (RefusedUpload(chosenIn)) return;
    StoreCheckedRecords(records, services_.values);
    services_.state.EnterParameterMode();
    ShowProgress(*form_.OpenPmForm());
    auto result = std::make_shared<UploadResult>();
    const QString backup = form_.BackupBeforeOpen()
                               ? NewBackupPath(services_.connection.Port().statusName)
                               : QString();
    services_.session.StartOnStore(
        tr("Uploading"),
        [result, chosenIn,
         backup = backup.isEmpty() ? UploadBackup{}
                                   : UploadBackup{FileSystemPath(backup), backup.toStdString()},
         fileNumbers = NumbersIn(records)](DriveAccess& drive, ValueStore& store) {
          *result = UploadWithBackup(drive, store, fileNumbers, chosenIn, kCauseUpload, backup);
          if (!result->refused && !result->cancelled) drive.delay(5);
        },
        Reported(services_.dialogs, services_.window, [this, result](std::exception_ptr error) {
          HideProgress();
          if (error) std::rethrow_exception(error);
          if (result->cancelled) {
            services_.dialogs.ShowMessage(services_.window,
                                          CoreText(CancelledUploadMessage(*result)));
            return;
          }
          if (result->refused) throw CoreError(RefusalMessage(*result));
          QString message = CoreText(std::string(kRestartDriveMessage));
          if (result->skipped != 0) {
            message += "\n\n" + CoreText(SkippedMessage(*result));
          }
          services_.dialogs.ShowMessage(services_.window, message);
        }));
  });
}

bool FileCommands::AcceptedOutsideSpeedLimits(const std::vector<CheckedRecord>& records) {
  // The drive as the upload leaves it: the file's values over those read from it. A "None"
  // record is not sent, so the drive keeps its own value there.
  std::vector<CheckedRecord> sent;
  std::copy_if(records.begin(), records.end(), std::back_inserter(sent),
               [](const CheckedRecord& record) { return record.valueText != kMissingValue; });
  ValueStore after = services_.values;
  StoreCheckedRecords(sent, after);
  const std::vector<OutsideSpeedLimit> outside = ValuesOutsideSpeedLimits(after);
  if (outside.empty()) return true;
  return services_.dialogs.AskToGoOn(services_.window,
                                     CoreText(OutsideSpeedLimitsMessage(after, outside)) + "\n\n" +
                                         tr("Upload the file anyway? Cancel writes nothing."));
}

bool FileCommands::RefusedUpload(ConnectionEpoch chosenIn) {
  QString why;
  if (!services_.connection.IsOpen()) {
    why =
        tr("The file was not uploaded: the drive is not connected now. Nothing was written; "
           "open the file again once the drive is back.");
  } else if (services_.session.Connection() != chosenIn) {
    why =
        tr("The file was not uploaded: the drive was connected again while the file was "
           "chosen, and the drive answering now may be another one. Nothing was written; open "
           "the file again for this drive.");
  } else {
    return false;
  }
  services_.dialogs.ShowMessage(services_.window, why);
  return true;
}

void FileCommands::ShowProgress(ProgressForm& window) {
  progress_ = &window;
  window.ShowOver(*services_.window);
}

void FileCommands::HideProgress() {
  if (progress_) progress_->hide();
  progress_ = nullptr;
}

}  // namespace qalt
