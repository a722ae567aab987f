#include "gui/history/history_commands.h"

#include <memory>

#include "catalogue/catalogue.h"
#include "catalogue/sheet_fill.h"
#include "gui/app/main_form.h"
#include "gui/history/write_history.h"
#include "journal/write_record.h"
#include "values/parameter_number.h"

namespace qalt {
namespace {

QString Name(std::uint16_t number) {
  return QString::fromStdString(ParameterName(number));
}

}  // namespace

HistoryCommands::HistoryCommands(TMainForm& form) : form_(form) {}

void HistoryCommands::Undo() {
  const std::optional<WriteHistory::Change> change = form_.History().NextUndo();
  if (!change) {
    form_.StatusBar1()->showMessage("Nothing to undo.", 5000);
    return;
  }
  if (change->before.empty()) {
    form_.Dialogs().ShowMessage(
        &form_, Name(change->parameter) + " cannot be undone: its earlier value is not known.");
    return;
  }
  Write(change->parameter, change->before, kCauseUndo, "Undoing");
}

void HistoryCommands::Redo() {
  const std::optional<WriteHistory::Change> change = form_.History().NextRedo();
  if (!change) {
    form_.StatusBar1()->showMessage("Nothing to redo.", 5000);
    return;
  }
  Write(change->parameter, change->after, kCauseRedo, "Redoing");
}

void HistoryCommands::Write(std::uint16_t number, const std::string& valueText, const char* cause,
                            const QString& what) {
  auto accepted = std::make_shared<bool>(false);
  form_.Editing()->StartJobThatRedraws(
      what + " " + Name(number),
      [number, valueText, cause, accepted](SessionLink& drive, ValueStore& store) {
        drive.flags.EnterParameterMode();
        drive.history.SetCause(cause);
        store.StoreEnteredText(number, valueText);
        if (drive.link.WriteParameter(number, valueText) != 0) return;
        store.MarkWrittenToDrive(number);
        *accepted = true;
      },
      form_.Reported([this, number, accepted](std::exception_ptr error) {
        if (form_.ShownSheet() == number / 100) form_.ShowSheet(number / 100);
        if (error) std::rethrow_exception(error);
        form_.SetWriteStatus(*accepted ? QString()
                                       : Name(number) + " was not accepted by the drive");
      }));
}

void HistoryCommands::DriveRestarted() {
  form_.History().ForgetRestartMarks();
}

QString HistoryCommands::RestartCountText() const {
  const std::size_t count = form_.History().AwaitingRestart().size();
  if (count == 0) return {};
  return count == 1 ? "1 change takes effect after a restart"
                    : QString::number(count) + " changes take effect after a restart";
}

void HistoryCommands::ShowRestartList() {
  const WriteHistory& history = form_.History();
  if (history.AwaitingRestart().empty()) return;
  QString list = "These changes take effect after the drive restarts:\n";
  for (const std::uint16_t number : history.AwaitingRestart()) {
    const CatalogueRow* row = FindRow(number);
    const std::int32_t language = form_.Context().State.DisplayLanguage;
    const std::string_view name = !row            ? std::string_view()
                                  : language == 0 ? row->english
                                                  : row->chinese;
    list += "\n" + Name(number) + "  " + QString::fromUtf8(name.data(), qsizetype(name.size()));
  }
  list += "\n\nRestart the drive, then choose Parameter > Drive restarted.";
  form_.Dialogs().ShowMessage(&form_, list);
}

}  // namespace qalt
