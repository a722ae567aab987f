// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>

#include "gui/connection/connection_watch.h"
#include "gui/connection/port_choice.h"
#include "protocol/drive_identity.h"

namespace qalt {

class DriveSession;
struct SharedState;

// The connection's course as the main window follows it: made in the Connect dialog, lost and
// back, perhaps with another drive, and closed with File > Disconnect. It owns the watch that
// notices a lost port, keeps who the drive of the connection said it is, and tells the window
// when it must start over or read again.
class ConnectionLifecycle final : public QObject {
  Q_OBJECT

 public:
  // `windowState` tells the watch whether the monitor runs; the drive model is taken from it.
  ConnectionLifecycle(DriveSession& session, SharedState& windowState, QObject* parent = nullptr);

  ConnectionWatch& Watch() { return watch_; }
  const ConnectionWatch& Watch() const { return watch_; }
  // The port of the connection there is, kept open or being opened again; empty for none.
  PortChoice ConnectedPort() const { return watch_.Port(); }
  // Who the drive of that connection said it is (Pn000, Pn901); empty texts for none.
  DriveIdentity ConnectedIdentity() const;

  // The drive behind `port` answered in the Connect dialog and said who it is; the connection
  // before, if any, is closed. `windowInUse`: the main window shows the drive before, and
  // starts over (StartingOver) before the status says `openText`.
  void Made(const PortChoice& port, const QString& openText, const DriveIdentity& identity,
            bool windowInUse);
  // Closes the port for good, until the user connects again.
  void Disconnect() { watch_.Disconnect(); }
  // After a reconnection with `identity`: whether its model is a known one other than the one
  // the sheet tabs show (`tabsShown`); the window's drive model is then set to it.
  bool TakeModelOf(const DriveIdentity& identity, bool tabsShown);

 signals:
  // Another drive may answer on another port: the window starts over as after the first
  // Connect, and Parameter > Settings reads the drive that answered.
  void StartingOver();
  // The lost connection is back; `otherDrive` when the drive says it is not the one before.
  void Back(const DriveIdentity& identity, bool otherDrive);

 private:
  SharedState& windowState_;
  ConnectionWatch watch_;
  // What the drive of this connection said of itself.
  DriveIdentity identity_;
};

}  // namespace qalt
