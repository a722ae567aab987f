#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

#include "gui/link/port_choice.h"

namespace qalt {

class DriveSession;

// The connection to the drive after the Connect dialog reached it. When the port goes away or
// the drive stops answering, it says so in the status text and, once a second, reopens the same
// port (by the same name or link, so a USB adapter that comes back is found) and probes the
// drive as Connect does, until it answers. Reconnecting writes nothing to the drive.
class ConnectionWatch final : public QObject {
  Q_OBJECT

 public:
  enum class Link { Closed, Open, Lost };
  static constexpr int kRetryIntervalMs = 1000;
  static constexpr int kCheckIntervalMs = 500;

  explicit ConnectionWatch(DriveSession& session, QObject* parent = nullptr);

  Link State() const { return state_; }
  bool IsOpen() const { return state_ == Link::Open; }
  // The port of the connection, also while it is lost; empty while closed.
  const PortChoice& Port() const { return port_; }
  // "PortOpen=/dev/ttyUSB0", "PortOpen=/dev/ttyUSB0 — lost, reconnecting...", "Not connected".
  QString StatusText() const;

  // The drive behind `port` answered; `openText` is the status text that says so.
  void Connected(const PortChoice& port, const QString& openText);
  // The port went away or the drive stopped answering. Only an open connection can be lost.
  void Lost();
  // Closes the port for good, until the user connects again.
  void Disconnect();
  // The Connect dialog is about to open another port: no retries from now on.
  void Forget();
  // One reconnection attempt, when the connection is lost and no other job runs.
  void RetryNow();
  // Whether the port is still there, asked between jobs: a pulled adapter shows at once.
  void CheckPortNow();
  bool Retrying() const { return retryTimer_.isActive(); }

 signals:
  void StatusChanged(const QString& text);
  // The lost connection is back: the drive answered the probe.
  void Reconnected();

 private:
  void SetState(Link state);

  DriveSession& session_;
  QTimer retryTimer_;
  QTimer checkTimer_;
  Link state_ = Link::Closed;
  PortChoice port_;
  QString openText_;
};

}  // namespace qalt
