// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QTcpSocket>
#include <chrono>
#include <optional>
#include <string>

#include "protocol/network_port.h"
#include "protocol/serial_backend.h"
#include "protocol/telnet_com_port.h"

namespace qalt {

// A drive behind a serial device server or ser2net, over TCP: the line's bytes as they are
// (tcp://) or inside Telnet with the COM port option (rfc2217://), which also sets the line to
// the link's settings. Like the serial port it needs no running event loop, in the thread that
// made it (the connection runs one of its own while it waits), and every wait is bounded and
// gives up when the stop flag is set. A connection the server refuses, drops or resets is a lost
// port.
class NetworkBackend final : public SerialBackend {
 public:
  // How long the connection, and the server's answer to the line settings, may take.
  static constexpr std::chrono::milliseconds kOpenTimeout{3000};

  // `portName` as the user gave it, for messages; `address` as parsed from it.
  NetworkBackend(std::string portName, NetworkPortAddress address);
  ~NetworkBackend() override;

  void Open(const LineSettings& settings) override;
  void Close() override;
  bool IsOpen() const override;
  void Write(std::string_view bytes) override;
  std::size_t BytesAvailable() override;
  std::string ReadAll() override;
  void DiscardInput() override;
  bool WaitForReadyRead(std::chrono::milliseconds timeout) override;

 private:
  bool UsesTelnet() const { return address_.scheme == NetworkScheme::Rfc2217; }
  void Connect();
  // Waits until the connection is made or has failed, the open time-out passed, or the stop flag
  // is set (then throws ExchangeCancelled).
  void AwaitConnection();
  void ThrowIfStopped();
  void SetUpRemoteLine(const LineSettings& settings);
  [[noreturn]] void FailOpen(const CoreMessage& reason);
  void ThrowIfUnusable() const;
  // Takes what the socket holds into `received_`, after the Telnet commands were taken out and
  // answered. Waits up to `timeout` for the socket when it holds nothing. Returns whether line
  // data came in. Ends the connection when the server overran the Telnet protocol's bounds.
  bool Pull(std::chrono::milliseconds timeout);
  [[noreturn]] void Drop(const CoreMessage& reason);
  void Send(const std::string& bytes);

  std::string name_;
  NetworkPortAddress address_;
  QTcpSocket socket_;
  std::optional<TelnetComPortClient> telnet_;
  std::string received_;
  // As much as the serial port's receive buffer holds: the most `received_` and the socket's
  // own buffer take in.
  std::size_t receiveLimit_ = LineSettings{}.receiveBufferSize;
  bool open_ = false;
};

}  // namespace qalt
