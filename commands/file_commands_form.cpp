#include <QFileInfo>
#include <stdexcept>

#include "app/main_form.h"
#include "commands/atomic_file.h"
#include "commands/parameter_file.h"
#include "commands/parameter_file_reader.h"
#include "commands/parameter_transfer.h"
#include "commands/progress_form.h"
#include "link/serial_backend.h"

namespace qalt {
namespace {

// A progress window on screen for as long as its command step runs, however the step ends. The
// reads and writes let no window message through, so every move of the bar is painted at once.
class ShownProgress {
 public:
  explicit ShownProgress(ProgressForm& form) : form_(form) {
    form_.show();
    form_.raise();
    form_.repaint();
  }
  ~ShownProgress() { form_.hide(); }
  ShownProgress(const ShownProgress&) = delete;
  ShownProgress& operator=(const ShownProgress&) = delete;

  ProgressStep Step() {
    return [this](int position) {
      form_.ProgressBar1->setValue(position);
      form_.repaint();
    };
  }

 private:
  ProgressForm& form_;
};

std::filesystem::path FileSystemPath(const QString& name) {
  return QFileInfo(name).filesystemFilePath();
}

}  // namespace

void TMainForm::Save2Click() {
  DriveBusyScope busy(*this);
  ParaTabControl->setVisible(false);
  SavePmForm->ProgressBar1->setValue(0);
  try {
    ShownProgress progress(*SavePmForm);
    context_.State.EnterParameterMode();
    ReadAllParameters(context_.Link, context_.Values, progress.Step());
  } catch (const SerialPortError& error) {
    // The port itself is gone (a USB adapter pulled out): what was read before can still be
    // kept in a file.
    dialogs_.ShowMessage(this, QString::fromStdString(error.what()) +
                                   "\n\nThe file will hold the values read from the drive "
                                   "before.");
  }
  const QString chosen = dialogs_.ChooseFileToSave(this, SaveDialog1);
  if (chosen.isEmpty()) return;
  const QString name = QString::fromStdString(WithParameterFileExtension(chosen.toStdString()));
  WriteFileAtomically(FileSystemPath(name), FormatParameterFile(context_.Values));
}

void TMainForm::Open2Click() {
  ParaTabControl->setVisible(false);
  OpenPmForm->ProgressBar1->setValue(0);
  // A running monitor goes on polling while the user picks a file: Open has not begun yet.
  const QString chosen = dialogs_.ChooseFileToOpen(this, OpenDialog1);
  if (chosen.isEmpty()) return;
  DriveBusyScope busy(*this);
  StoreCheckedRecords(ReadParameterFile(FileSystemPath(chosen)), context_.Values);
  context_.State.EnterParameterMode();
  UploadResult result;
  {
    ShownProgress progress(*OpenPmForm);
    result = UploadParameters(context_.Link, context_.Values, progress.Step());
  }
  if (result.refused) throw std::runtime_error(RefusalMessage(result));
  Delay(5);
  QString message = "Please restart the driver";
  if (result.skipped != 0) message += "\n\n" + QString::fromStdString(SkippedMessage(result));
  dialogs_.ShowMessage(this, message);
}

}  // namespace qalt
