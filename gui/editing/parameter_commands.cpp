// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/editing/parameter_commands.h"

#include <cstdint>
#include <memory>

#include "app/app_context.h"
#include "catalogue/catalogue.h"
#include "catalogue/drive_model.h"
#include "editing/sheet_refresh.h"
#include "gui/connection/connection_watch.h"
#include "gui/editing/grid_editing.h"
#include "gui/editing/read_pm_form.h"
#include "gui/widgets/error_report.h"
#include "gui/widgets/string_grid.h"
#include "gui/widgets/tab_control.h"
#include "serial/drive_session.h"
#include "values/value_store.h"

namespace qalt {

ParameterCommands::ParameterCommands(ParameterCommandsHost& form) : form_(form) {}

void ParameterCommands::ReadSettings() {
  AppContext& context = form_.Context();
  context.State.EnterParameterMode();
  form_.StopMonitor();
  for (const int sheet : ParameterSheets()) {
    context.Values.ClearPendingWrites(static_cast<std::uint16_t>(sheet));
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
      Reported(form_.Dialogs(), form_.DialogParent(), [this, identified](std::exception_ptr error) {
        // An unknown model keeps the code and tabs it had; a failed sheet read shows the tabs.
        if (identified->known) {
          form_.Context().State.DriveModel = identified->model;
          form_.ApplyTabLayout();
          form_.ParaTabControl()->SetTabIndex(0);
        }
        if (error) {
          form_.SelectTabOfShownSheet();
          std::rethrow_exception(error);
        }
        form_.SetWriteStatus(QString());
        rereadFailed_ = false;
        form_.ParaTabControl()->setVisible(true);
        form_.ShowSheet(form_.SheetOfTab());
      }));
}

void ParameterCommands::TabChosen() {
  if (!form_.Connection().IsOpen() && form_.Context().State.InParameterMode()) {
    // No drive to read the sheet from: the tabs stay on the sheet the grid shows.
    form_.SelectTabOfShownSheet();
    form_.RefuseWhileDisconnected(WindowText::Rendered([] { return tr("Reading the sheet"); }));
    return;
  }
  form_.grdPnxxxSheet()->SetEditing(false);
  DriveSession& session = form_.Session();
  if (!session.Busy()) {
    ReadSheetOfTab();
    return;
  }
  // After the running job, and only if the grid still shows another sheet than the tab's.
  session.WhenIdle("tab change", [this] {
    if (form_.SheetOfTab() != form_.ShownSheet()) ReadSheetOfTab();
  });
}

void ParameterCommands::ReadSheetOfTab() {
  form_.grdPnxxxSheet()->SetEditing(false);
  if (!form_.Context().State.InParameterMode()) return;
  const std::uint16_t sheet = form_.SheetOfTab();
  TReadpmForm& reading = *form_.ReadpmForm();
  reading.show();
  reading.raise();
  TabControl& tabs = *form_.ParaTabControl();
  form_.Editing()->StartJobThatRedraws(
      tr("Reading %1").arg(tabs.Tabs()->tabText(tabs.TabIndex())),
      [sheet](DriveAccess& drive, ValueStore& store) {
        drive.flags.EnterParameterMode();
        drive.delay(5);
        RefreshParameterSheet(drive.link, store, sheet);
      },
      Reported(form_.Dialogs(), form_.DialogParent(), [this, sheet](std::exception_ptr error) {
        form_.ReadpmForm()->hide();
        if (error) {
          // The grid still shows the sheet before: the tab bar says so again.
          form_.SelectTabOfShownSheet();
          std::rethrow_exception(error);
        }
        rereadFailed_ = false;
        if (IsParameterSheet(sheet)) form_.ShowSheet(sheet);
      }));
}

void ParameterCommands::ReadSheetAgain() {
  if (!form_.Context().State.InParameterMode() || !form_.ParaTabControl()->isVisible()) return;
  ReadSheetOfTab();
}

void ParameterCommands::ReadShownSheetAgain() {
  const std::uint16_t sheet = form_.ShownSheet();
  if (rereadFailed_ || !IsParameterSheet(sheet) || !form_.Context().State.InParameterMode()) return;
  form_.Editing()->StartJobThatRedraws(
      tr("Reading %1 again").arg(QString::fromStdString(SheetCaption(sheet))),
      [sheet](DriveAccess& drive, ValueStore& store) {
        drive.flags.EnterParameterMode();
        RefreshParameterSheet(drive.link, store, sheet);
      },
      Reported(form_.Dialogs(), form_.DialogParent(), [this, sheet](std::exception_ptr error) {
        if (error) {
          rereadFailed_ = true;
          return;
        }
        if (form_.ShownSheet() == sheet) form_.ShowSheet(sheet);
      }));
}

}  // namespace qalt
