// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/connection/connection_watch.h"

#include <memory>

#include "core/shared_state.h"
#include "operations/connection_opening.h"
#include "serial/drive_session.h"

namespace qalt {

ConnectionWatch::ConnectionWatch(DriveSession& session, const SharedState& windowState,
                                 QObject* parent)
    : QObject(parent), session_(session), windowState_(windowState) {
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
      return openText_ + tr(" — lost, reconnecting...");
    case Link::NotAnswering:
      return openText_ + tr(" — not answering");
    case Link::Closed:
      break;
  }
  return tr("Not connected");
}

QString ConnectionWatch::StatusSaidAgain() {
  if (!shownStatus_.isEmpty()) shownStatus_ = StatusText();
  return shownStatus_;
}

void ConnectionWatch::SetState(Link state) {
  const bool changed = state_ != state;
  state_ = state;
  if (Away()) {
    const int interval = state_ == Link::Lost ? kRetryIntervalMs : kNotAnsweringRetryIntervalMs;
    if (changed || !retryTimer_.isActive() || retryTimer_.interval() != interval) {
      retryTimer_.start(interval);
    }
  } else {
    retryTimer_.stop();
  }
  if (state_ == Link::Open) {
    checkTimer_.start();
  } else {
    checkTimer_.stop();
  }
  // The same state again says nothing new: the status does not flicker at every retry.
  if (StatusText() == shownStatus_) return;
  shownStatus_ = StatusText();
  emit StatusChanged(shownStatus_);
}

void ConnectionWatch::Connected(const PortChoice& port, const QString& openText) {
  port_ = port;
  openText_ = openText;
  SetState(Link::Open);
}

void ConnectionWatch::Lost() {
  if (state_ != Link::Open) return;
  SetState(Link::Lost);
}

void ConnectionWatch::Disconnect() {
  if (state_ == Link::Closed) return;
  SetState(Link::Closed);
  port_ = {};
  // After the job in flight, whatever it is: the port closes on the session's thread, and
  // nothing queued for this connection goes out at the next.
  session_.DropQueued();
  session_.Cancel();
  session_.WhenIdle("disconnect", [this] {
    if (state_ != Link::Closed) return;
    session_.Start(
        tr("Disconnecting"),
        [](DriveAccess& drive) {
          if (drive.comm.PortOpen()) drive.comm.SetPortOpen(false);
          drive.flags.LinkState = 0;
        },
        nullptr);
  });
}

void ConnectionWatch::CheckPortNow() {
  if (state_ != Link::Open) return;
  session_.CheckPort([this](bool open) {
    if (!open) Lost();
  });
}

void ConnectionWatch::RetryNow() {
  if (!Away() || session_.Busy()) return;
  const PortAddress address{static_cast<std::int16_t>(port_.comNumber),
                            port_.portName.toStdString()};
  const std::string journalPort = port_.JournalName().toStdString();
  const bool monitorReads = windowState_.MonitorMode == 1;
  auto opened = std::make_shared<OpenedConnection>();
  session_.Start(
      tr("Reconnecting to %1").arg(port_.statusName),
      [address, journalPort, monitorReads, opened](DriveAccess& drive) {
        // A port that vanished is reopened by its name: a link such as /dev/serial/by-id/...
        // leads to wherever the adapter is now.
        *opened = OpenConnection(drive, address, journalPort, Opening::Again, monitorReads);
      },
      [this, opened](std::exception_ptr) {
        if (!Away()) return;
        if (opened->answeredProbeOnly) {
          SetState(Link::NotAnswering);
          return;
        }
        // A port that is still missing or a drive still silent: the next tick tries again.
        if (!opened->answered) return;
        SetState(Link::Open);
        emit Reconnected(opened->identity);
      });
}

}  // namespace qalt
