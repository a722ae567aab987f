// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>
#include <string>
#include <vector>

#include "context/app_context.h"
#include "gui/app/main_form.h"
#include "soak/connected_drive.h"
#include "soak/soak_drive.h"
#include "soak/soak_figures.h"
#include "soak/soak_narration.h"
#include "soak/soak_random.h"
#include "soak/typable_parameters.h"
#include "support/scripted_dialogs.h"

namespace qalt::soak {

// A user's steps in the window on random timers, every 0.4 to 2.5 seconds: entries typed and
// confirmed with Enter (noted with the drive the program is connected to), Undo, Redo, Save and
// tab changes, with the monitor on for a while, then Parameter > Settings for a while. What the
// program's boxes said is counted, and a file Save wrote is checked to be whole.
class UserSteps {
 public:
  UserSteps(TMainForm& form, AppContext& context, test::ScriptedDialogs& dialogs,
            const ConnectedDrive& connection, FreshValues& values, SoakRandom& random,
            Figures& figures, const Narration& narration, const QString& savePath);

  // Parameter > Settings and Monitor > Online Monitor, as the run's first steps.
  void RunParameterSettings();
  void StartMonitor();

  // Schedules the first step and the first change of mode; each brings on the next.
  void Begin();
  // No step from now on.
  void End() { ending_ = true; }

  // Counts what the program's boxes said since the last time, and checks a file saved since.
  void CollectErrors();

  const std::vector<ConfirmedEntry>& Confirmed() const { return confirmed_; }

 private:
  bool Idle() const { return !form_.DriveBusy(); }
  void ScheduleStep();
  void Step();
  bool RestoreMode();
  bool ParameterSheetShown() const;
  void Edit();
  void Undo();
  void Redo();
  void Save();
  void ChangeTab();
  void ScheduleModeChange();
  void CheckSavedFile();

  TMainForm& form_;
  AppContext& context_;
  test::ScriptedDialogs& dialogs_;
  const ConnectedDrive& connection_;
  FreshValues& values_;
  SoakRandom& random_;
  Figures& figures_;
  const Narration& narration_;
  QString savePath_;
  std::vector<ConfirmedEntry> confirmed_;
  bool monitoring_ = false;
  bool ending_ = false;
  bool pendingSaveCheck_ = false;
  std::string lastStep_;
  // Owns the timers, so that none outlives the steps.
  QObject timers_;
};

}  // namespace qalt::soak
