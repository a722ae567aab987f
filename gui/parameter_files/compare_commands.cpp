// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/parameter_files/compare_commands.h"

#include <QFileInfo>
#include <memory>
#include <stdexcept>

#include "core/shared_state.h"
#include "gui/editing/grid_editing.h"
#include "gui/parameter_files/compare_form.h"
#include "gui/parameter_files/progress_form.h"
#include "gui/sheets/sheet_tab_bar.h"
#include "gui/widgets/core_text.h"
#include "gui/widgets/error_report.h"
#include "gui/widgets/user_dialogs.h"
#include "gui/widgets/whole_file.h"
#include "journal/write_record.h"
#include "operations/selected_writes.h"
#include "parameter_files/parameter_file_reader.h"
#include "parameter_files/parameter_transfer.h"
#include "serial/drive_session.h"
#include "values/parameter_number.h"

namespace qalt {
namespace {

// Joins the parameter names in the order given; an empty list gives an empty string, so passing
// the result to SetNote then clears the note instead of showing a sentence without names.
QString WrittenNote(const std::vector<std::uint16_t>& written) {
  QStringList names;
  for (const std::uint16_t number : written) names << QString::fromStdString(ParameterName(number));
  return names.isEmpty() ? QString()
                         : CompareCommands::tr("Written to the drive: %1.").arg(names.join(", "));
}

}  // namespace

CompareCommands::CompareCommands(const Services& services, CompareCommandsHost& form)
    : services_(services), form_(form), window_(std::make_unique<TCompareForm>(services.window)) {
  window_->OnWriteSelected = Guarded(services_.dialogs, window_.get(),
                                     [this](const ChosenWrites& chosen) { WriteSelected(chosen); });
  // The window is the context object, so this connection ends with the window or the session, not
  // with this object, which the lambda still uses.
  QObject::connect(&services_.session, &DriveSession::Progress, services_.window,
                   [this](int position) {
                     // Progress comes from the session whichever job is running; progress_ is set
                     // only while a compare reads the drive, so the steps of other jobs are
                     // ignored here.
                     if (progress_) progress_->SetPosition(position);
                   });
}

// Defined here because the header only forward-declares TCompareForm, and the unique_ptr needs the
// complete type to delete it.
CompareCommands::~CompareCommands() = default;

void CompareCommands::Compare() {
  const QString chosen = services_.dialogs.ChooseFileToOpen(services_.window, form_.OpenDialog1());
  if (chosen.isEmpty()) return;
  CompareFile(chosen);
}

void CompareCommands::CompareFile(const QString& chosen) {
  // Checked whole before anything is read, as Open checks it.
  std::vector<CheckedRecord> file = ReadParameterFile(FileSystemPath(chosen));
  // A monitor poll started while the file chooser was up ends first.
  services_.session.WhenIdle("compare", [this, name = QFileInfo(chosen).fileName(), file] {
    // This can run after CompareFile has returned, beyond the reach of its caller's error
    // handling, so it reports its own errors and holds its own copies of the name and records.
    RunReportingErrors(services_.dialogs, services_.window, [&] { ReadAndCompare(name, file); });
  });
}

void CompareCommands::CompareFiles() {
  UserDialogs& dialogs = services_.dialogs;
  const QString first = dialogs.ChooseFileToOpen(services_.window, form_.OpenDialog1());
  if (first.isEmpty()) return;
  const QString second = dialogs.ChooseFileToOpen(services_.window, form_.OpenDialog1());
  if (second.isEmpty()) return;
  // Each checked whole by the reader of Open; compared as an upload of either would write them.
  const ParameterComparison comparison =
      CompareValueTexts(UploadedValueTexts(ReadParameterFile(FileSystemPath(first)), true),
                        UploadedValueTexts(ReadParameterFile(FileSystemPath(second)), true));
  const QString firstName = QFileInfo(first).fileName();
  const QString secondName = QFileInfo(second).fileName();
  // Files that agree leave the window and comparison_ untouched, so a drive comparison already on
  // show stays current and a write queued from it can still run.
  if (comparison.differences.empty()) {
    dialogs.ShowMessage(services_.window,
                        TCompareForm::SameFilesText(firstName, secondName, comparison.compared));
    return;
  }
  // A write chosen from the comparison shown before, still queued, is for that one only.
  ++comparison_;
  window_->ShowFileComparison(comparison, firstName, secondName, services_.state.DisplayLanguage);
  window_->show();
  window_->raise();
  window_->activateWindow();
}

void CompareCommands::ReadAndCompare(const QString& fileName, std::vector<CheckedRecord> file) {
  // The reads are parameter reads: a running monitor stops at its next tick, and its page, no
  // longer polled, is hidden as Save hides it.
  services_.state.EnterParameterMode();
  if (form_.ShownSheet() == kNoSheet) form_.Tabs().SetShown(false);
  progress_ = form_.SavePmForm();
  progress_->ShowOver(*services_.window);
  // What the drive sent, apart from entries typed meanwhile that the live store keeps.
  auto read = std::make_shared<ValueStore>(CatalogueValueSets());
  // Taken before the job starts: if the connection changes during the read, Stale() is true once
  // the comparison is shown, and the values are not credited to the new connection.
  const ConnectionEpoch connection = services_.session.Connection();
  form_.Editing()->StartJobThatRedraws(
      tr("Comparing"),
      [read](DriveAccess& drive, ValueStore& store) {
        drive.flags.EnterParameterMode();
        // If this throws, the copy below is not made; the completion handler gets the error and
        // leaves before it uses the values.
        ReadAllParameters(drive.link, store, drive.progress);
        *read = store;
      },
      Reported(
          services_.dialogs, services_.window,
          [this, read, connection, fileName, file = std::move(file)](std::exception_ptr error) {
            // Done first on every outcome, so the progress window is gone before a message or an
            // error appears.
            HideProgress();
            try {
              if (error) std::rethrow_exception(error);
            } catch (const ExchangeCancelled&) {
              // Cancelling leaves the members below as they were, so a comparison already on show
              // still matches its file, values and connection. Any other error passes on to
              // Reported.
              services_.dialogs.ShowMessage(services_.window, tr("Compare was cancelled."));
              return;
            }
            // Replaced together, and only after a complete read, because ShowDifferences, Stale
            // and StartWrites rely on these members describing one and the same comparison.
            fileName_ = fileName;
            file_ = file;
            driveValues_ = *read;
            comparedIn_ = connection;
            ++comparison_;
            ShowDifferences();
            ShowSheetAgain();
          }));
}

// Compares from scratch at each call, after a read and again after writes: a written parameter now
// holds the file's text in driveValues_, so its row drops out.
void CompareCommands::ShowDifferences() {
  const ParameterComparison comparison = CompareDriveWithFile(driveValues_, file_);
  // Without differences a hidden window stays hidden and a message is enough; a visible one is
  // refilled below, or it would go on listing rows that no longer differ.
  if (comparison.differences.empty() && !window_->isVisible()) {
    services_.dialogs.ShowMessage(services_.window,
                                  TCompareForm::SameValuesText(fileName_, comparison.compared));
    return;
  }
  window_->ShowComparison(comparison, fileName_, services_.state.DisplayLanguage);
  // Must follow ShowComparison, which clears the stale mark.
  window_->SetStale(Stale());
  window_->show();
  window_->raise();
  window_->activateWindow();
}

void CompareCommands::WriteSelected(const ChosenWrites& chosen) {
  // Two files shown: there is no drive's value to write over.
  if (chosen.empty() || window_->ComparesFiles()) return;
  // The count is copied at the click, since the command may run later. If it was 3 and another
  // comparison makes it 4 meanwhile, StartWrites sees 3 against 4 and refuses.
  form_.RunDriveCommand(
      "write selected", WindowText::Rendered([] { return tr("Write selected to drive"); }),
      [this, chosen, comparison = comparison_] { StartWrites(chosen, comparison); });
}

void CompareCommands::ConnectionChanged() {
  window_->SetStale(Stale());
}

bool CompareCommands::Stale() const {
  return comparedIn_ != services_.session.Connection();
}

void CompareCommands::StartWrites(const ChosenWrites& chosen, std::uint64_t comparison) {
  // The click may have waited for a monitor poll, and a connection made behind it.
  if (Stale() || comparison != comparison_) {
    // When both reasons apply, the new connection is the one named; it is captured by value, so
    // the text keeps the reason found at the refusal.
    form_.SayInStatusBar(
        WindowText::Rendered([stale = Stale()] {
          return stale ? tr("Write selected to drive was not started: the drive was connected "
                            "again; compare again before writing.")
                       : tr("Write selected to drive was not started: the comparison was made "
                            "again; check the rows again.");
        }),
        5000);
    return;
  }
  // Disabled before the job starts, so a second press cannot send the same rows again while it
  // runs.
  window_->btnWriteSelected->setEnabled(false);
  // Shared by the job and its completion handler: the job fills it as it goes, so writes made
  // before an exception are still known afterwards.
  auto result = std::make_shared<SelectedWritesResult>();
  form_.Editing()->StartJobThatRedraws(
      tr("Writing the selected parameters"),
      [chosen, result, comparedIn = comparedIn_](DriveAccess& drive, ValueStore& store) {
        // Each write reads its parameter first.
        drive.flags.EnterParameterMode();
        drive.history.SetCause(kCauseCompare);
        WriteSelectedValues(drive.link, store, chosen, comparedIn, *result);
      },
      Reported(services_.dialogs, services_.window,
               [this, chosen, result, comparison](std::exception_ptr error) {
                 // What was written, and a value the drive changed meanwhile, show whatever stopped
                 // the writes; in the window unless it shows another comparison by now.
                 for (const std::uint16_t number : result->written) {
                   // The text written is the one chosen from the file. at() throws for an unknown
                   // number, so whatever is listed as written must come from chosen.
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
                 // Rethrown only after the window and the sheet show what was written, so an error
                 // does not hide a partial result.
                 if (error) std::rethrow_exception(error);
                 // The writes can also stop without an exception; a message that is not empty then
                 // replaces the note and is thrown, to be reported like other errors.
                 const CoreMessage stop = SelectedStopMessage(*result);
                 if (!stop.empty()) {
                   window_->SetNote(CoreText(stop));
                   throw CoreError(stop);
                 }
               }));
}

void CompareCommands::LanguageChanged() {
  window_->SetLanguage(services_.state.DisplayLanguage);
}

void CompareCommands::ShowSheetAgain() {
  if (form_.ShownSheet() != kNoSheet) form_.ShowSheet(form_.ShownSheet());
}

// The form belongs to the host, so it is only hidden. Clearing the pointer makes later Progress
// signals do nothing here and a second call harmless.
void CompareCommands::HideProgress() {
  if (progress_) progress_->hide();
  progress_ = nullptr;
}

}  // namespace qalt
