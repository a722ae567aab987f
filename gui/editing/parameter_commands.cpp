// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/editing/parameter_commands.h"

#include <cstdint>
#include <memory>

#include "catalogue/catalogue.h"
#include "catalogue/drive_model.h"
#include "core/shared_state.h"
#include "editing/sheet_refresh.h"
#include "gui/connection/connection_watch.h"
#include "gui/editing/grid_editing.h"
#include "gui/sheets/sheet_tab_bar.h"
#include "gui/widgets/error_report.h"
#include "serial/drive_session.h"
#include "values/value_store.h"

namespace qalt {

ParameterCommands::ParameterCommands(const Services& services, ParameterCommandsHost& form)
    : services_(services), form_(form) {}

void ParameterCommands::ReadParameterSettings() {
  services_.state.EnterParameterMode();
  form_.StopMonitor();
  for (const int sheet : ParameterSheets()) {
    services_.values.ClearPendingWrites(static_cast<std::uint16_t>(sheet));
  }
  struct Identified {
    bool known = false;
    std::uint16_t model = 0;
  };
  auto identified = std::make_shared<Identified>();
  form_.Editing()->StartJobThatRedraws(
      tr("Reading the drive's settings"),
      [identified](DriveAccess& drive, ValueStore& store) {
        drive.flags.EnterParameterMode();
        identified->model = IdentifyDriveModel(drive.link, store);
        identified->known = true;
        RefreshParameterSheet(drive.link, store, qalt::SheetOfTab(identified->model, 0));
      },
      Reported(services_.dialogs, services_.window, [this, identified](std::exception_ptr error) {
        // An unknown model keeps the code and tabs it had; a failed sheet read shows the tabs.
        if (identified->known) {
          services_.state.DriveModel = identified->model;
          form_.Tabs().ShowSheetsOfModel();
          form_.Tabs().SelectTab(0);
        }
        if (error) {
          form_.Tabs().SelectSheet(form_.ShownSheet());
          std::rethrow_exception(error);
        }
        form_.SetWriteStatus(QString());
        rereadFailed_ = false;
        form_.Tabs().SetShown(true);
        form_.ShowSheet(form_.Tabs().SheetOfTab());
      }));
}

void ParameterCommands::TabChosen() {
  if (!services_.connection.IsOpen() && services_.state.InParameterMode()) {
    // No drive to read the sheet from: the tabs stay on the sheet the grid shows.
    form_.Tabs().SelectSheet(form_.ShownSheet());
    form_.RefuseWhileDisconnected(WindowText::Rendered([] { return tr("Reading the sheet"); }));
    return;
  }
  form_.SetGridEditing(false);
  DriveSession& session = services_.session;
  if (!session.Busy()) {
    ReadSheetOfTab();
    return;
  }
  // After the running job, and only if the grid still shows another sheet than the tab's.
  session.WhenIdle("tab change", [this] {
    if (form_.Tabs().SheetOfTab() != form_.ShownSheet()) ReadSheetOfTab();
  });
}

void ParameterCommands::ReadSheetOfTab() {
  form_.SetGridEditing(false);
  if (!services_.state.InParameterMode()) return;
  const std::uint16_t sheet = form_.Tabs().SheetOfTab();
  form_.ShowReadingWindow(true);
  form_.Editing()->StartJobThatRedraws(
      tr("Reading %1").arg(form_.Tabs().SelectedCaption()),
      [sheet](DriveAccess& drive, ValueStore& store) {
        drive.flags.EnterParameterMode();
        drive.delay(5);
        RefreshParameterSheet(drive.link, store, sheet);
      },
      Reported(services_.dialogs, services_.window, [this, sheet](std::exception_ptr error) {
        form_.ShowReadingWindow(false);
        if (error) {
          // The grid still shows the sheet before: the tab bar says so again.
          form_.Tabs().SelectSheet(form_.ShownSheet());
          std::rethrow_exception(error);
        }
        rereadFailed_ = false;
        if (IsParameterSheet(sheet)) form_.ShowSheet(sheet);
      }));
}

void ParameterCommands::ReadSheetAgain() {
  if (!services_.state.InParameterMode() || !form_.Tabs().Shown()) return;
  ReadSheetOfTab();
}

void ParameterCommands::ReadShownSheetAgain() {
  const std::uint16_t sheet = form_.ShownSheet();
  if (rereadFailed_ || !IsParameterSheet(sheet) || !services_.state.InParameterMode()) return;
  form_.Editing()->StartJobThatRedraws(
      tr("Reading %1 again").arg(QString::fromStdString(SheetCaption(sheet))),
      [sheet](DriveAccess& drive, ValueStore& store) {
        drive.flags.EnterParameterMode();
        RefreshParameterSheet(drive.link, store, sheet);
      },
      Reported(services_.dialogs, services_.window, [this, sheet](std::exception_ptr error) {
        if (error) {
          rereadFailed_ = true;
          return;
        }
        if (form_.ShownSheet() == sheet) form_.ShowSheet(sheet);
      }));
}

}  // namespace qalt
