// SPDX-License-Identifier: GPL-3.0-or-later
#include "soak/connected_drive.h"

#include <chrono>
#include <iostream>

#include "gui/connection/comm_form.h"
#include "support/wait_in_event_loop.h"

namespace qalt::soak {

// Keeps references only, so the form, rack, figures and narration have to outlive this object.
ConnectedDrive::ConnectedDrive(TMainForm& form, DriveRack& rack, Figures& figures,
                               const Narration& narration)
    : form_(form), rack_(rack), figures_(figures), narration_(narration) {
  QObject::connect(&form_.Connection(), &ConnectionWatch::StatusChanged, &receiver_,
                   [this] { WatchConnection(); });
  QObject::connect(&form_.Connection(), &ConnectionWatch::Reconnected, &receiver_,
                   [this](const DriveIdentity& identity) { OnReconnected(identity); });
}

// Types the link's path into the dialog, clicks Connect and runs the event loop for up to 15 s,
// until the form is idle and visible and the connection open. The caller names the drive; it is
// not looked up by version here.
bool ConnectedDrive::Connect(SoakDrive& linked) {
  form_.CommForm()->ComboBox1->setEditText(rack_.LinkPath());
  form_.CommForm()->btnConnect->click();
  const bool connected = test::WaitInEventLoop(
      [this] { return !form_.DriveBusy() && form_.isVisible() && form_.Connection().IsOpen(); },
      std::chrono::seconds(15));
  if (!connected) {
    std::cerr << "no answer from the simulated drive behind the link\n";
    return false;
  }
  // Set after the wait, because a status change handled during it may clear the pointer.
  connectedTo_ = &linked;
  return true;
}

void ConnectedDrive::WatchConnection() {
  const ConnectionWatch::Link state = form_.Connection().State();
  if (state == ConnectionWatch::Link::Open) return;  // Reconnected() names the drive
  // Only a change of state is counted, so a status repeated while the link stays lost adds no
  // second loss.
  if (state != lastState_) {
    if (state == ConnectionWatch::Link::Lost) ++figures_.losses;
    if (state == ConnectionWatch::Link::NotAnswering) ++figures_.notAnswering;
  }
  lastState_ = state;
  connectedTo_ = nullptr;
  narration_.Trace(form_.Connection().StatusText().toStdString());
}

void ConnectedDrive::OnReconnected(const DriveIdentity& identity) {
  ++figures_.reconnections;
  // Without this, a loss after reconnecting would look like the old state continuing and would not
  // be counted.
  lastState_ = ConnectionWatch::Link::Open;
  connectedTo_ = rack_.WithVersion(identity.version);
  narration_.Trace("reconnected to Pn901 " + identity.version);
  // The null check comes first because the next branch reads the drive.
  if (!connectedTo_) {
    figures_.AddViolation("the program reconnected to a drive none of the simulators is: Pn901 " +
                          identity.version);
  } else if (connectedTo_->probeOnly) {
    figures_.AddViolation("the program counts " + connectedTo_->name.toStdString() +
                          ", which answers no read, as reconnected");
  }
}

}  // namespace qalt::soak
