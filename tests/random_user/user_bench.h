// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLocale>
#include <QObject>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "context/app_context.h"
#include "gui/app/main_form.h"
#include "random_user/recording_port.h"
#include "random_user/write_ledger.h"
#include "sim/drive_simulator.h"
#include "support/event_pumping_clock.h"
#include "support/preferences_folder.h"
#include "support/scripted_dialogs.h"

namespace qalt::test {

// Keeps every QTimer of the program from firing on the wall clock (the connection's checks and
// retries, the monitor's ticks, the notes that clear themselves): the player runs them itself, so
// that a seed gives the same run whatever the machine's speed.
class TimerHold final : public QObject {
 public:
  TimerHold();
  ~TimerHold() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

// The real main window, headless, on a manual clock, its jobs run in the calling thread, against
// several simulated drives: one behind the machine's port, whichever of them is plugged in there
// now, and one behind a second port that Find drive and Connect can reach. Every port the program
// opens is a connection of its own, numbered from 0, and every write request a drive takes in is
// put to the ledger the moment it arrives.
class UserBench {
 public:
  // The second port's name: the one that Find drive probes in the program itself (the demo
  // drive answers the probe there) and that the bench then answers with a drive of its own.
  static constexpr const char* kOtherPort = "demo";

  // `drives` from 2 to 3: the first drive, one of the same model with other values, and one of
  // another model. `seed` makes the other values.
  UserBench(int drives, int seed);
  ~UserBench();

  // Connects on the machine's port and shows the parameter sheets.
  void Start();

  // The connection the user sees: the one the window last said it is connected over, -1 before
  // the first. A port opened for an attempt that failed (a Connect that timed out, a probe of a
  // drive that stopped answering) is not it: the window goes on with the connection it had.
  int CurrentConnection() const { return current_; }
  // The window says a connection was made: the last port opened whose drive answered is it.
  void ConnectionShown() { current_ = lastAnswered_; }
  // The drive behind the machine's port from the next opening on.
  DriveSimulator& MachineDrive() { return *drives_[static_cast<std::size_t>(machineDrive_)]; }
  void PlugIn(int drive) { machineDrive_ = drive % DriveCount(); }
  int DriveCount() const { return static_cast<int>(drives_.size()); }
  // The port last opened on the machine's port name, if any.
  RecordingPort* MachinePort() { return machinePort_; }
  // A file in the bench's folder.
  QString FilePath(const QString& name) const { return folder_.filePath(name); }

  const std::vector<WriteFrame>& Writes() const { return writes_; }
  int Connections() const { return connections_; }

  // Runs inside every wait of the program, as a user's click during a job would.
  std::function<void()> duringWait;

 private:
  SerialBackendPtr OpenPort(const std::string& name);

  struct SystemLocale {
    explicit SystemLocale(const QLocale& locale) { QLocale::setDefault(locale); }
  } systemLocale_{QLocale(QLocale::English, QLocale::UnitedStates)};
  PreferencesFolder preferences_;
  QTemporaryDir folder_;
  TimerHold timerHold_;
  ManualClock clock_;
  std::vector<std::unique_ptr<DriveSimulator>> drives_;
  int machineDrive_ = 0;
  RecordingPort* machinePort_ = nullptr;
  int connections_ = 0;
  int current_ = -1;
  int lastAnswered_ = -1;
  std::vector<WriteFrame> writes_;

 public:
  WriteLedger ledger;
  ScriptedDialogs dialogs;

 private:
  EventPumpingClock programClock_{clock_, [this] {
                                    QCoreApplication::processEvents();
                                    if (duringWait) duringWait();
                                  }};

 public:
  AppContext context{programClock_, [this](const std::string& name) { return OpenPort(name); }};
  TMainForm MainForm{context, dialogs, DriveSession::Execution::CallerThread};
};

}  // namespace qalt::test
