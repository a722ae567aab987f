// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <functional>
#include <stdexcept>
#include <string>

#include "context/app_context.h"
#include "core/clock.h"
#include "operations/connection_opening.h"
#include "storage/journal_writer.h"

namespace qalt::cli {

// Ten probes went unanswered.
class ConnectionTimeOutError : public std::runtime_error {
 public:
  ConnectionTimeOutError() : std::runtime_error("Connection time out") {}
};

// The parts that talk to a drive, wired as the program wires them, without a window.
class DriveConnection {
 public:
  // PORT as qaltctl takes it: a COM number, a port name, a device path, a network port
  // (tcp://HOST:PORT, rfc2217://HOST:PORT) or "demo". Every write goes into `journal` when there
  // is one. The link waits `replyTimeout` for each reply.
  explicit DriveConnection(const std::string& port, JournalWriter* journal = nullptr,
                           std::chrono::milliseconds replyTimeout = kShortestReplyTimeout);

  // Opens the port, probes the drive and reads who it is, as the Connect dialog does; nothing
  // once connected. Throws ConnectionTimeOutError when ten probes go unanswered, and
  // DriveNotRespondingError when the probe is answered but the read of the identity is not.
  void Connect();
  // Closes the port and connects again through a new port object opened by the same name, so a
  // name that is a symbolic link reaches whatever the link points at now.
  void Reconnect();

  // The connection the command was given for: the first one Connect made. Its writes name it,
  // so none reaches a drive that answers after a reconnection, which may be another.
  ConnectionEpoch DecidedIn() const { return decidedIn_; }

  // Pn000 as the drive sent it when the connection in use began, with who it is: what a read of
  // Pn000 gives while nothing writes it. Throws DriveReplyError for a text that is not a value
  // text, as a read does.
  std::string Model() const;

  // The port as it was given.
  const std::string& PortName() const { return port_; }
  DriveLink& Link() { return context_.Link; }
  // What was read and written over this connection; a command that writes names its cause.
  DriveHistory& History() { return context_.History; }
  SharedState& State() { return context_.ExchangeFlags; }
  Clock& Time() { return clock_; }
  // The connection's parts as an operation takes them, with where its progress goes.
  DriveAccess Access(std::function<void(int position)> progress = nullptr);

 private:
  void Open(Opening opening);

  std::string port_;
  ConnectionEpoch decidedIn_ = kNoConnection;
  DriveIdentity identity_;
  SteadyClock clock_;
  AppContext context_;
};

}  // namespace qalt::cli
