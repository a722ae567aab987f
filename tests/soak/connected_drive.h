// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

#include "gui/app/main_form.h"
#include "gui/connection/connection_watch.h"
#include "soak/drive_rack.h"
#include "soak/soak_figures.h"
#include "soak/soak_narration.h"

namespace qalt::soak {

// Which of the drives the program is connected to, by the program's own view of its connection:
// that decides which drive an entry is meant for. A reconnection names the drive by the Pn901 the
// program read; one to a drive no simulator is, or to one that answers no read, is a violation.
class ConnectedDrive {
 public:
  ConnectedDrive(TMainForm& form, DriveRack& rack, Figures& figures, const Narration& narration);

  // Connects through the Connect dialog to the drive behind the link, `linked`.
  bool Connect(SoakDrive& linked);

  // Null while the program is connected to none.
  SoakDrive* Drive() const { return connectedTo_; }

 private:
  void WatchConnection();
  void OnReconnected(const DriveIdentity& identity);

  TMainForm& form_;
  DriveRack& rack_;
  Figures& figures_;
  const Narration& narration_;
  SoakDrive* connectedTo_ = nullptr;
  ConnectionWatch::Link lastState_ = ConnectionWatch::Link::Open;
  // The receiver of the window's signals, so that none reaches this after it is gone.
  QObject receiver_;
};

}  // namespace qalt::soak
