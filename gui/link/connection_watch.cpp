/*
 * Follows one drive connection through the states Closed, Open and Lost. While it is open a timer
 * checks the port every 500 ms; while it is lost another tries to reconnect every 1000 ms.
 * SetState switches both timers and announces the status text. Port work runs as session jobs, so
 * code that runs after one looks at the state again before acting.
 */
#include "gui/link/connection_watch.h"

#include <memory>

#include "serial/drive_session.h"

namespace qalt {

ConnectionWatch::ConnectionWatch(DriveSession& session, QObject* parent)
    : QObject(parent), session_(session) {
  retryTimer_.setInterval(kRetryIntervalMs);
  connect(&retryTimer_, &QTimer::timeout, this, [this] { RetryNow(); });
  checkTimer_.setInterval(kCheckIntervalMs);
  connect(&checkTimer_, &QTimer::timeout, this, [this] { CheckPortNow(); });
  connect(&session_, &DriveSession::LinkFailed, this, [this] { Lost(); });
}

QString ConnectionWatch::StatusText() const {
  switch (state_) {
    case Link::Open:
      return openText_;
    case Link::Lost:
      return openText_ + QStringLiteral(" — lost, reconnecting...");
    case Link::Closed:
      break;
  }
  return "Not connected";
}

void ConnectionWatch::SetState(Link state) {
  state_ = state;
  if (state_ == Link::Lost) {
    retryTimer_.start();
  } else {
    retryTimer_.stop();
  }
  if (state_ == Link::Open) {
    checkTimer_.start();
  } else {
    checkTimer_.stop();
  }
  emit StatusChanged(StatusText());
}

void ConnectionWatch::Connected(const PortChoice& port, const QString& openText) {
  // Both are stored before SetState, because the signal it emits carries openText_.
  port_ = port;
  openText_ = openText;
  SetState(Link::Open);
}

void ConnectionWatch::Lost() {
  // A failed job and a failed port check can report the same loss; the second report must not
  // restart the retry timer.
  if (state_ != Link::Open) return;
  SetState(Link::Lost);
}

void ConnectionWatch::Disconnect() {
  if (state_ == Link::Closed) return;
  SetState(Link::Closed);
  port_ = {};
  // After the job in flight, whatever it is: the port closes on the session's thread.
  session_.Cancel();
  session_.WhenIdle("disconnect", [this] {
    // The user may have connected again before the session fell idle; closing the port now would
    // cut that new connection.
    if (state_ != Link::Closed) return;
    session_.Start(
        "Disconnecting",
        [](SessionLink& drive) {
          if (drive.comm.PortOpen()) drive.comm.SetPortOpen(false);
          drive.flags.LinkState = 0;
        },
        nullptr);
  });
}

void ConnectionWatch::Forget() {
  // Goes round SetState, so no StatusChanged is sent, and no job is started to close the port.
  port_ = {};
  state_ = Link::Closed;
  retryTimer_.stop();
  checkTimer_.stop();
}

void ConnectionWatch::CheckPortNow() {
  if (state_ != Link::Open) return;
  session_.CheckPort([this](bool open) {
    if (!open) Lost();
  });
}

void ConnectionWatch::RetryNow() {
  if (state_ != Link::Lost || session_.Busy()) return;
  // A copy, so the job keeps its address even if Disconnect or Forget empties port_ while it runs.
  const PortAddress address{static_cast<std::int16_t>(port_.comNumber),
                            port_.portName.toStdString()};
  auto answered = std::make_shared<bool>(false);
  session_.Start(
      "Reconnecting to " + port_.statusName,
      [address, answered](SessionLink& drive) {
        // A port that vanished is reopened by its name: a link such as /dev/serial/by-id/...
        // leads to wherever the adapter is now.
        if (drive.comm.PortOpen()) drive.comm.SetPortOpen(false);
        drive.comm.SetPort(address);
        drive.connector.OpenPort();
        drive.flags.ProbeFailures = 0;
        *answered = drive.connector.ProbeUntilAnswered();
      },
      [this, answered](std::exception_ptr) {
        // A port that is still missing or a drive still silent: the next tick tries again.
        if (state_ != Link::Lost || !*answered) return;
        // The state changes first, so that whoever receives Reconnected finds IsOpen() true.
        SetState(Link::Open);
        emit Reconnected();
      });
}

}  // namespace qalt
