// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCoreApplication>
#include <QLocale>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "context/app_context.h"
#include "gui/app/main_form.h"
#include "gui/connection/comm_form.h"
#include "sim/drive_simulator.h"
#include "sim/simulated_serial_backend.h"
#include "support/event_pumping_clock.h"
#include "support/preferences_folder.h"
#include "support/scripted_dialogs.h"

namespace qalt::test {

// A fresh main window against a fresh simulated drive, on a manual clock: every wait of the
// program runs the pending events and then jumps the clock, so waits cost no real time. The drive
// session runs each job inside the call that starts it; `duringWait` is how something happens while
// it runs.
struct GuiRig {
  GuiRig() = default;
  // A rig whose program finds the preferences an earlier rig's left in `preferencesPath`.
  explicit GuiRig(const QString& preferencesPath) : preferences(preferencesPath) {}
  // A rig on a system whose locale is `locale`.
  explicit GuiRig(const QLocale& locale) : systemLocale(locale) {}

  // The system's locale the program sees: English unless a test says otherwise, whatever the
  // locale the tests run in.
  struct SystemLocale {
    explicit SystemLocale(const QLocale& locale) { QLocale::setDefault(locale); }
  } systemLocale{QLocale(QLocale::English, QLocale::UnitedStates)};
  PreferencesFolder preferences;
  ManualClock clock;
  DriveSimulator drive{clock};
  ScriptedDialogs dialogs;
  std::vector<std::string> openedPorts;    // every name the program opened
  std::set<std::string> absentPorts;       // names that cannot be opened
  std::function<void()> duringWait;        // runs inside every wait, as a user's click would
  SimulatedSerialBackend* port = nullptr;  // the port last opened
  // The drive behind every port opened from now on; `drive` when null. Pointing it at another
  // simulator is swapping the drive behind the same port name.
  DriveSimulator* answering = nullptr;

  // The program's time: the manual clock, whose waits let events and `duringWait` run.
  EventPumpingClock programClock{clock, [this] {
                                   QCoreApplication::processEvents();
                                   if (duringWait) duringWait();
                                 }};

  AppContext context{programClock, [this](const std::string& name) -> SerialBackendPtr {
                       if (absentPorts.count(name) != 0) return nullptr;
                       openedPorts.push_back(name);
                       auto opened = std::make_unique<SimulatedSerialBackend>(
                           answering ? *answering : drive, clock);
                       port = opened.get();
                       return opened;
                     }};
  TMainForm MainForm{context, dialogs, DriveSession::Execution::CallerThread};

  // Presses OK in the Connect dialog on its first port; the simulated drive answers.
  void Connect() { MainForm.CommForm()->btnConnect->click(); }

  // Connects and chooses Parameter > Settings.
  void ConnectAndShowParameterSettings() {
    Connect();
    MainForm.Action("Setup_Parameters")->trigger();
  }

  // Reads the grid the way a user sees it.
  QString Cell(int col, int row) const { return MainForm.grdPnxxxSheet()->Cell(col, row); }
};

}  // namespace qalt::test
