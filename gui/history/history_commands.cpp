// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/history/history_commands.h"

#include <memory>

#include "catalogue/catalogue.h"
#include "catalogue/sheet_fill.h"
#include "core/shared_state.h"
#include "gui/editing/find_commands.h"
#include "gui/editing/grid_editing.h"
#include "gui/history/write_history.h"
#include "gui/widgets/error_report.h"
#include "gui/widgets/status_message.h"
#include "gui/widgets/user_dialogs.h"
#include "journal/write_record.h"
#include "operations/conditional_write.h"
#include "values/parameter_number.h"

namespace qalt {
namespace {

// Undoes and redoes parameter edits on the drive, and lists the changes that wait for its restart.
// Undo and Redo copy the top change of their stack and hand it to Write, which runs a conditional
// write as a session job and reports the outcome. The stacks do not move here: WriteHistory moves
// them when it receives an accepted record that carries the cause set by Write. A failed or
// refused attempt therefore leaves the change where it was.
QString Name(std::uint16_t number) {
  return QString::fromStdString(ParameterName(number));
}

// A value text as the parameter's Value cell shows it.
QString Shown(std::uint16_t number, const std::string& valueText) {
  return QString::fromStdString(ShownValue(number, valueText));
}

}  // namespace

HistoryCommands::HistoryCommands(const Services& services, HistoryCommandsHost& form)
    : services_(services), form_(form) {}

void HistoryCommands::Undo() {
  const std::optional<WriteHistory::Change> change = form_.History().NextUndo();
  if (!change) {
    form_.SayInStatusBar(WindowText::Rendered([] { return tr("Nothing to undo."); }), 5000);
    return;
  }
  if (change->before.empty()) {
    services_.dialogs.ShowMessage(
        services_.window,
        tr("%1 cannot be undone: its earlier value is not known.").arg(Name(change->parameter)));
    return;
  }
  Write(change->parameter, change->after, change->before, change->connection, kCauseUndo,
        QT_TR_NOOP("%1 set back to %2."));
}

void HistoryCommands::Redo() {
  const std::optional<WriteHistory::Change> change = form_.History().NextRedo();
  if (!change) {
    form_.SayInStatusBar(WindowText::Rendered([] { return tr("Nothing to redo."); }), 5000);
    return;
  }
  Write(change->parameter, change->before, change->after, change->connection, kCauseRedo,
        QT_TR_NOOP("%1 set again to %2."));
}

void HistoryCommands::Write(std::uint16_t number, const std::string& expected,
                            const std::string& valueText, ConnectionEpoch madeIn, const char* cause,
                            const char* done) {
  auto result = std::make_shared<WriteResult>();
  form_.Editing()->StartJobThatRedraws(
      (cause == kCauseUndo ? tr("Undoing %1") : tr("Redoing %1")).arg(Name(number)),
      [number, expected, valueText, madeIn, cause, result](DriveAccess& drive, ValueStore& store) {
        drive.flags.EnterParameterMode();
        drive.history.SetCause(cause);
        // Decided on the change the history shows, so for the drive of the connection it was
        // made in, and only from the value the change left there.
        *result = WriteIfDriveHolds(drive.link, store,
                                    ConfirmedWrite::Replay(madeIn, number, valueText, expected));
        // A refused write stays an entry the drive has not accepted, marked as such; it keeps
        // the value read just now as the one seen, so it goes out again only while the drive
        // still holds that.
        if (result->outcome == WriteOutcome::Refused) store.StoreEnteredText(number, valueText);
      },
      Reported(services_.dialogs, services_.window,
               [this, number, expected, valueText, done, result](std::exception_ptr error) {
                 if (form_.ShownSheet() == number / 100) form_.ShowSheet(number / 100);
                 if (error) std::rethrow_exception(error);
                 switch (result->outcome) {
                   case WriteOutcome::Written:
                     form_.SetWriteStatus(QString());
                     form_.Finding()->SelectIfShown(number);
                     form_.SayInStatusBar(WindowText::Rendered([done, number, valueText] {
                                            return tr(done).arg(Name(number),
                                                                Shown(number, valueText));
                                          }),
                                          5000);
                     return;
                   case WriteOutcome::Refused:
                     form_.Finding()->SelectIfShown(number);
                     form_.SetWriteStatus(tr("%1 was not accepted by the drive").arg(Name(number)));
                     return;
                   case WriteOutcome::DriveHoldsOther:
                     services_.dialogs.ShowMessage(
                         services_.window,
                         tr("%1 was not written: the drive now holds %2, not %3 as after the "
                            "change.")
                             .arg(Name(number), Shown(number, result->driveText),
                                  Shown(number, expected)));
                     return;
                 }
               }));
}

void HistoryCommands::DriveRestarted() {
  form_.History().ForgetRestartMarks();
}

QString HistoryCommands::RestartCountText() const {
  const std::size_t count = form_.History().AwaitingRestart().size();
  if (count == 0) return {};
  return count == 1 ? tr("1 change takes effect after a restart")
                    : tr("%1 changes take effect after a restart").arg(count);
}

void HistoryCommands::ShowRestartList() {
  const WriteHistory& history = form_.History();
  if (history.AwaitingRestart().empty()) return;
  QString list = tr("These changes take effect after the drive restarts:") + "\n";
  for (const std::uint16_t number : history.AwaitingRestart()) {
    const CatalogueRow* row = FindRow(number);
    const std::int32_t language = services_.state.DisplayLanguage;
    const std::string_view name = !row            ? std::string_view()
                                  : language == 0 ? row->english
                                                  : row->chinese;
    list += "\n" + Name(number) + "  " + QString::fromUtf8(name.data(), qsizetype(name.size()));
  }
  list += "\n\n" + tr("Restart the drive, then choose Parameter > Drive restarted.");
  services_.dialogs.ShowMessage(services_.window, list);
}

}  // namespace qalt
