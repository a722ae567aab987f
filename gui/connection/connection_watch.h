// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

#include "gui/connection/port_choice.h"
#include "protocol/drive_identity.h"

namespace qalt {

class DriveSession;
struct SharedState;

// The connection to the drive after the Connect dialog reached it. When the port goes away or
// the drive stops answering, it says so in the status text and, once a second, reopens the same
// port (by the same name or link, so a USB adapter that comes back is found) and probes the
// drive as Connect does, until it answers and says who it is; that begins a new connection.
// A drive that answers the probe but not the reads is "not answering": tried again at a slower
// pace, one steady state rather than a flicker between lost and back. Reconnecting writes
// nothing to the drive.
class ConnectionWatch final : public QObject {
  Q_OBJECT

 public:
  enum class Link { Closed, Open, Lost, NotAnswering };
  static constexpr int kRetryIntervalMs = 1000;
  static constexpr int kNotAnsweringRetryIntervalMs = 5000;
  static constexpr int kCheckIntervalMs = 500;

  // `windowState` tells whether the monitor runs: then the drive must answer its reads too.
  ConnectionWatch(DriveSession& session, const SharedState& windowState, QObject* parent = nullptr);

  Link State() const { return state_; }
  bool IsOpen() const { return state_ == Link::Open; }
  // The connection is there but its drive is not: lost, or not answering the reads.
  bool Away() const { return state_ == Link::Lost || state_ == Link::NotAnswering; }
  // The port of the connection, also while it is lost; empty while closed.
  const PortChoice& Port() const { return port_; }
  // "PortOpen=/dev/ttyUSB0", "PortOpen=/dev/ttyUSB0 — lost, reconnecting...",
  // "PortOpen=/dev/ttyUSB0 — not answering", "Not connected".
  QString StatusText() const;
  // The status said last, written again in the window's language; empty before the first, while
  // the panel shows what the Connect dialog put there.
  QString StatusSaidAgain();

  // The drive behind `port` answered; `openText` is the status text that says so.
  void Connected(const PortChoice& port, const QString& openText);
  // The port went away or the drive stopped answering. Only an open connection can be lost.
  void Lost();
  // Closes the port for good, until the user connects again.
  void Disconnect();
  // One reconnection attempt, when the connection is lost and no other job runs.
  void RetryNow();
  // Whether the port is still there, asked between jobs: a pulled adapter shows at once.
  void CheckPortNow();
  bool Retrying() const { return retryTimer_.isActive(); }

 signals:
  void StatusChanged(const QString& text);
  // The lost connection is back: the drive answered the probe and said who it is. A new
  // connection has begun; the drive may be another one.
  void Reconnected(const DriveIdentity& identity);

 private:
  void SetState(Link state);

  DriveSession& session_;
  const SharedState& windowState_;
  QTimer retryTimer_;
  QTimer checkTimer_;
  Link state_ = Link::Closed;
  PortChoice port_;
  QString openText_;
  QString shownStatus_;
};

}  // namespace qalt
