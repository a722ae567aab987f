// SPDX-License-Identifier: GPL-3.0-or-later
#include "random_user/user_bench.h"

#include <QCoreApplication>
#include <QTimer>
#include <cstdio>

#include "gui/connection/comm_form.h"
#include "random_user/playground.h"
#include "serial/port_factory.h"

namespace qalt::test {

// Puts simulated drives behind the ports the real window opens and hands each write they take in
// to the ledger. The constructor fills the drives and the port list, Start connects by clicking
// the window's own button, and the window then calls back into OpenPort, which numbers the
// connection and attaches the observers. Those observers keep the shared state: the writes, the
// last connection that answered and the current machine port.
TimerHold::TimerHold() {
  QCoreApplication::instance()->installEventFilter(this);
}

TimerHold::~TimerHold() {
  QCoreApplication::instance()->removeEventFilter(this);
}

bool TimerHold::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Timer && qobject_cast<QTimer*>(watched) != nullptr) return true;
  return QObject::eventFilter(watched, event);
}

UserBench::UserBench(int drives, int seed) {
  ledger.trace = qEnvironmentVariableIsSet("QALT_RANDOM_USER_TRACE");
  drives_.push_back(std::make_unique<DriveSimulator>(clock_));
  drives_.push_back(std::make_unique<DriveSimulator>(clock_));
  if (drives >= 3) drives_.push_back(std::make_unique<DriveSimulator>(clock_, "0031"));
  // Drive 0 keeps the simulator's own values. With seed 5, drive 1 is filled from 6 and drive 2
  // from 7.
  for (std::size_t drive = 1; drive < drives_.size(); ++drive) {
    for (const std::uint16_t number : PlaygroundParameters()) {
      drives_[drive]->SetValueText(number, PlaygroundValue(number, seed + static_cast<int>(drive)));
    }
  }
  // The ports the Connect dialog lists besides the numbered ones: the other port.
  MainForm.CommForm()->SetPortLister([] {
    return std::vector<DetectedPort>{{QString::fromLatin1(kOtherPort), {}, {}}};
  });
  MainForm.CommForm()->RefreshPorts();
}

UserBench::~UserBench() {
  // The window is destroyed after this body, so a wait during its teardown runs no user action.
  duringWait = nullptr;
}

void UserBench::Start() {
  MainForm.CommForm()->btnConnect->click();
  // Must follow the click, which is what opens the port and gets the answer that lastAnswered_
  // records.
  ConnectionShown();
  MainForm.Action("Setup_Parameters")->trigger();
}

SerialBackendPtr UserBench::OpenPort(const std::string& name) {
  const bool other = name == kOtherPort;
  // The second port reaches the drive after the plugged one, wrapping round: with two drives and
  // drive 1 plugged in, it reaches drive 0.
  const int drive = other ? (machineDrive_ + 1) % DriveCount() : machineDrive_;
  RecordingPort::Observer observer{
      [this](const WriteFrame& write) {
        writes_.push_back(write);
        ledger.Check(write);
      },
      [this](int connection) { lastAnswered_ = std::max(lastAnswered_, connection); },
      [this](const RecordingPort* gone) {
        // An old port may go after its successor was opened, so only the port still recorded here
        // clears the pointer.
        if (machinePort_ == gone) machinePort_ = nullptr;
      }};
  if (ledger.trace) {
    std::fprintf(stderr, "  port %s opened as connection %d, drive %d behind it\n", name.c_str(),
                 connections_, drive);
  }
  auto port = std::make_unique<RecordingPort>(*drives_[static_cast<std::size_t>(drive)], clock_,
                                              connections_++, drive, std::move(observer));
  if (!other) machinePort_ = port.get();
  return port;
}

}  // namespace qalt::test
