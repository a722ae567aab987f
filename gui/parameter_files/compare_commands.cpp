// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/parameter_files/compare_commands.h"

#include <QFileInfo>
#include <QStatusBar>
#include <memory>
#include <stdexcept>

#include "app/app_context.h"
#include "gui/app/core_text.h"
#include "gui/app/error_report.h"
#include "gui/app/tab_control.h"
#include "gui/app/user_dialogs.h"
#include "gui/app/whole_file.h"
#include "gui/editing/grid_editing.h"
#include "gui/parameter_files/compare_form.h"
#include "gui/parameter_files/progress_form.h"
#include "journal/write_record.h"
#include "operations/selected_writes.h"
#include "parameter_files/parameter_file_reader.h"
#include "parameter_files/parameter_transfer.h"
#include "serial/drive_session.h"
#include "values/parameter_number.h"

namespace qalt {
namespace {

QString WrittenNote(const std::vector<std::uint16_t>& written) {
  QStringList names;
  for (const std::uint16_t number : written) names << QString::fromStdString(ParameterName(number));
  return names.isEmpty() ? QString()
                         : CompareCommands::tr("Written to the drive: %1.").arg(names.join(", "));
}

}  // namespace

CompareCommands::CompareCommands(CompareCommandsHost& form)
    : form_(form), window_(std::make_unique<TCompareForm>(form.DialogParent())) {
  window_->OnWriteSelected = Guarded(form_.Dialogs(), window_.get(),
                                     [this](const ChosenWrites& chosen) { WriteSelected(chosen); });
  QObject::connect(&form_.Session(), &DriveSession::Progress, form_.DialogParent(),
                   [this](int position) {
                     if (progress_) progress_->ProgressBar1->setValue(position);
                   });
}

CompareCommands::~CompareCommands() = default;

void CompareCommands::Compare() {
  const QString chosen =
      form_.Dialogs().ChooseFileToOpen(form_.DialogParent(), form_.OpenDialog1());
  if (chosen.isEmpty()) return;
  CompareFile(chosen);
}

void CompareCommands::CompareFile(const QString& chosen) {
  // Checked whole before anything is read, as Open checks it.
  std::vector<CheckedRecord> file = ReadParameterFile(FileSystemPath(chosen));
  // A monitor poll started while the file chooser was up ends first.
  form_.Session().WhenIdle("compare", [this, name = QFileInfo(chosen).fileName(), file] {
    RunReportingErrors(form_.Dialogs(), form_.DialogParent(), [&] { ReadAndCompare(name, file); });
  });
}

void CompareCommands::CompareFiles() {
  UserDialogs& dialogs = form_.Dialogs();
  const QString first = dialogs.ChooseFileToOpen(form_.DialogParent(), form_.OpenDialog1());
  if (first.isEmpty()) return;
  const QString second = dialogs.ChooseFileToOpen(form_.DialogParent(), form_.OpenDialog1());
  if (second.isEmpty()) return;
  // Each checked whole by the reader of Open; compared as an upload of either would write them.
  const ParameterComparison comparison =
      CompareValueTexts(UploadedValueTexts(ReadParameterFile(FileSystemPath(first)), true),
                        UploadedValueTexts(ReadParameterFile(FileSystemPath(second)), true));
  const QString firstName = QFileInfo(first).fileName();
  const QString secondName = QFileInfo(second).fileName();
  if (comparison.differences.empty()) {
    dialogs.ShowMessage(form_.DialogParent(),
                        TCompareForm::SameFilesText(firstName, secondName, comparison.compared));
    return;
  }
  // A write chosen from the comparison shown before, still queued, is for that one only.
  ++comparison_;
  window_->ShowFileComparison(comparison, firstName, secondName,
                              form_.Context().State.DisplayLanguage);
  window_->show();
  window_->raise();
  window_->activateWindow();
}

void CompareCommands::ReadAndCompare(const QString& fileName, std::vector<CheckedRecord> file) {
  // The reads are parameter reads: a running monitor stops at its next tick, and its page, no
  // longer polled, is hidden as Save hides it.
  form_.Context().State.EnterParameterMode();
  if (form_.ShownSheet() == kNoSheet) form_.ParaTabControl()->setVisible(false);
  progress_ = form_.SavePmForm();
  progress_->ShowOver(*form_.DialogParent());
  // What the drive sent, apart from entries typed meanwhile that the live store keeps.
  auto read = std::make_shared<ValueStore>(CatalogueValueSets());
  const ConnectionEpoch connection = form_.Session().Connection();
  form_.Editing()->StartJobThatRedraws(
      tr("Comparing"),
      [read](DriveAccess& drive, ValueStore& store) {
        drive.flags.EnterParameterMode();
        ReadAllParameters(drive.link, store, drive.progress);
        *read = store;
      },
      Reported(
          form_.Dialogs(), form_.DialogParent(),
          [this, read, connection, fileName, file = std::move(file)](std::exception_ptr error) {
            HideProgress();
            try {
              if (error) std::rethrow_exception(error);
            } catch (const ExchangeCancelled&) {
              form_.Dialogs().ShowMessage(form_.DialogParent(), tr("Compare was cancelled."));
              return;
            }
            fileName_ = fileName;
            file_ = file;
            driveValues_ = *read;
            comparedIn_ = connection;
            ++comparison_;
            ShowDifferences();
            ShowSheetAgain();
          }));
}

void CompareCommands::ShowDifferences() {
  const ParameterComparison comparison = CompareDriveWithFile(driveValues_, file_);
  if (comparison.differences.empty() && !window_->isVisible()) {
    form_.Dialogs().ShowMessage(form_.DialogParent(),
                                TCompareForm::SameValuesText(fileName_, comparison.compared));
    return;
  }
  window_->ShowComparison(comparison, fileName_, form_.Context().State.DisplayLanguage);
  window_->SetStale(Stale());
  window_->show();
  window_->raise();
  window_->activateWindow();
}

void CompareCommands::WriteSelected(const ChosenWrites& chosen) {
  // Two files shown: there is no drive's value to write over.
  if (chosen.empty() || window_->ComparesFiles()) return;
  form_.RunDriveCommand(
      "write selected", WindowText::Rendered([] { return tr("Write selected to drive"); }),
      [this, chosen, comparison = comparison_] { StartWrites(chosen, comparison); });
}

void CompareCommands::ConnectionChanged() {
  window_->SetStale(Stale());
}

bool CompareCommands::Stale() const {
  return comparedIn_ != form_.Session().Connection();
}

void CompareCommands::StartWrites(const ChosenWrites& chosen, std::uint64_t comparison) {
  // The click may have waited for a monitor poll, and a connection made behind it.
  if (Stale() || comparison != comparison_) {
    ShowStatusMessage(*form_.StatusBar1(), WindowText::Rendered([stale = Stale()] {
      return stale ? tr("Write selected to drive was not started: the drive was connected "
                        "again; compare again before writing.")
                   : tr("Write selected to drive was not started: the comparison was made "
                        "again; check the rows again.");
    }),
                      5000);
    return;
  }
  window_->btnWriteSelected->setEnabled(false);
  auto result = std::make_shared<SelectedWritesResult>();
  form_.Editing()->StartJobThatRedraws(
      tr("Writing the selected parameters"),
      [chosen, result, comparedIn = comparedIn_](DriveAccess& drive, ValueStore& store) {
        // Each write reads its parameter first.
        drive.flags.EnterParameterMode();
        drive.history.SetCause(kCauseCompare);
        WriteSelectedValues(drive.link, store, chosen, comparedIn, *result);
      },
      Reported(form_.Dialogs(), form_.DialogParent(),
               [this, chosen, result, comparison](std::exception_ptr error) {
                 // What was written, and a value the drive changed meanwhile, show whatever stopped
                 // the writes; in the window unless it shows another comparison by now.
                 for (const std::uint16_t number : result->written) {
                   driveValues_.StoreDriveText(number, chosen.at(number).text, SignedReading::Keep);
                 }
                 if (result->changed) {
                   driveValues_.StoreDriveText(*result->changed, result->changedText,
                                               SignedReading::Keep);
                 }
                 if (comparison == comparison_) {
                   ShowDifferences();
                   window_->SetNote(WrittenNote(result->written));
                 }
                 ShowSheetAgain();
                 if (error) std::rethrow_exception(error);
                 const CoreMessage stop = SelectedStopMessage(*result);
                 if (!stop.empty()) {
                   window_->SetNote(CoreText(stop));
                   throw CoreError(stop);
                 }
               }));
}

void CompareCommands::LanguageChanged() {
  window_->SetLanguage(form_.Context().State.DisplayLanguage);
}

void CompareCommands::ShowSheetAgain() {
  if (form_.ShownSheet() != kNoSheet) form_.ShowSheet(form_.ShownSheet());
}

void CompareCommands::HideProgress() {
  if (progress_) progress_->hide();
  progress_ = nullptr;
}

}  // namespace qalt
