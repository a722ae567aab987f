/*
 * Saves all drive parameters to a file and uploads a checked file to the drive. Each click handler
 * gives the session two functions: one exchanges data with the drive, the other gets its outcome,
 * hides the progress window and tells the user. What the first has to report besides an exception
 * travels in a shared_ptr that both capture. Save formats context_.Values once its job has ended;
 * Open fills it before its job starts.
 */
#include <QFileInfo>
#include <memory>
#include <stdexcept>

#include "gui/app/main_form.h"
#include "commands/atomic_file.h"
#include "commands/parameter_file.h"
#include "commands/parameter_file_reader.h"
#include "commands/parameter_transfer.h"
#include "gui/commands/progress_form.h"
#include "link/serial_backend.h"

namespace qalt {
namespace {

std::filesystem::path FileSystemPath(const QString& name) {
  return QFileInfo(name).filesystemFilePath();
}

}  // namespace

void TMainForm::Save2Click() {
  ParaTabControl->setVisible(false);
  context_.State.EnterParameterMode();  // a running monitor stops at its next tick
  ShowProgress(*SavePmForm);
  // Shared, so the text outlives this method's locals; empty means the port was not lost.
  auto portLost = std::make_shared<std::string>();
  session_->StartOnStore(
      "Saving",
      [portLost](SessionLink& drive, ValueStore& store) {
        drive.flags.EnterParameterMode();
        try {
          ReadAllParameters(drive.link, store, drive.progress);
        } catch (const SerialPortError& error) {
          // The port itself is gone (a USB adapter pulled out): what was read before can still
          // be kept in a file.
          *portLost = error.what();
        }
      },
      Reported([this, portLost](std::exception_ptr error) {
        HideProgress();
        try {
          // Rethrown to sort it by type: a cancel ends here with a message, any other exception
          // goes on to Reported.
          if (error) std::rethrow_exception(error);
        } catch (const ExchangeCancelled&) {
          dialogs_.ShowMessage(this, "Save was cancelled. No file was written.");
          return;
        }
        if (!portLost->empty()) {
          dialogs_.ShowMessage(this, QString::fromStdString(*portLost) +
                                         "\n\nThe file will hold the values read from the drive "
                                         "before.");
        }
        const QString chosen = dialogs_.ChooseFileToSave(this, SaveDialog1);
        if (chosen.isEmpty()) return;
        const QString name =
            QString::fromStdString(WithParameterFileExtension(chosen.toStdString()));
        WriteFileAtomically(FileSystemPath(name), FormatParameterFile(context_.Values));
      }));
}

void TMainForm::Open2Click() {
  ParaTabControl->setVisible(false);
  OpenPmForm->ProgressBar1->setValue(0);
  // A running monitor goes on polling while the user picks a file: Open has not begun yet.
  const QString chosen = dialogs_.ChooseFileToOpen(this, OpenDialog1);
  if (chosen.isEmpty()) return;
  // Read before the store or the mode is touched, so an exception here leaves both as they were.
  const std::vector<CheckedRecord> records = ReadParameterFile(FileSystemPath(chosen));
  // A monitor poll started while the dialog was up ends first.
  session_->WhenIdle("open", [this, records] {
    // The upload takes its values from the store, so the records must be in it before the job
    // starts.
    StoreCheckedRecords(records, context_.Values);
    context_.State.EnterParameterMode();
    ShowProgress(*OpenPmForm);
    auto result = std::make_shared<UploadResult>();
    session_->StartOnStore(
        "Uploading",
        [result](SessionLink& drive, ValueStore& store) {
          *result = UploadParameters(drive.link, store, drive.progress);
          // Only an upload that was neither refused nor cancelled waits here; skipped parameters
          // do not prevent it.
          if (!result->refused && !result->cancelled) drive.delay(5);
        },
        Reported([this, result](std::exception_ptr error) {
          HideProgress();
          // Comes before any look at the result, which holds only its defaults if the upload
          // threw.
          if (error) std::rethrow_exception(error);
          if (result->cancelled) {
            dialogs_.ShowMessage(this, QString::fromStdString(CancelledUploadMessage(*result)));
            return;
          }
          if (result->refused) throw std::runtime_error(RefusalMessage(*result));
          // Passed with its length, as the text's view need not end in a null character.
          QString message = QString::fromUtf8(kRestartDriveMessage.data(),
                                              qsizetype(kRestartDriveMessage.size()));
          // Skipped parameters are no failure: with 3 skipped, their message follows the restart
          // text; with 0, that text stands alone.
          if (result->skipped != 0) {
            message += "\n\n" + QString::fromStdString(SkippedMessage(*result));
          }
          dialogs_.ShowMessage(this, message);
        }));
  });
}

}  // namespace qalt
