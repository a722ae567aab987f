// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "protocol/serial_backend.h"

namespace qalt {

// A port as the user names it: a COM number, or a port name or device path.
struct PortAddress {
  std::int16_t comNumber = 0;  // 1 to 32767; 0 for a port known by name
  std::string name;            // the port's name or device path when comNumber is 0
};

// The serial-port control on the main window: the seven properties the program uses, over a
// byte stream that a factory opens by port name. CommPort n names the platform's COM n; a port
// can also be named directly (a USB adapter, a pseudo-terminal, the demo drive).
class TMSComm {
 public:
  using BackendFactory = std::function<SerialBackendPtr(const std::string& portName)>;

  explicit TMSComm(BackendFactory factory, LineSettings settings = {});
  ~TMSComm();
  TMSComm(const TMSComm&) = delete;
  TMSComm& operator=(const TMSComm&) = delete;

  const LineSettings& Settings() const { return settings_; }
  // How this control opens ports: a control made with it reaches the same ports.
  const BackendFactory& Factory() const { return factory_; }

  // Set while the port is closed; names the port "COMn" on Windows, "/dev/ttyS<n-1>" elsewhere.
  std::int16_t CommPort() const { return commPort_; }
  void SetCommPort(std::int16_t port);

  const std::string& PortName() const { return portName_; }
  void SetPortName(std::string name);

  // SetCommPort for a COM number, SetPortName for a port known by name.
  void SetPort(const PortAddress& port);

  bool PortOpen() const;
  // Opening a port that does not exist or is in use throws SerialPortError.
  void SetPortOpen(bool open);

  // While `*stop` is set, opening a port gives up on what it waits for (see SerialBackend); the
  // port this control takes over from another listens to it too. Null for none.
  void SetStopFlag(const std::atomic<bool>* stop);

  // Closes this control's port and takes over `other`'s, open or not, with its name: a port
  // probed on a control of its own replaces the working one only once the drive answered there.
  void AdoptPort(TMSComm& other);

  // Characters received and not yet read. Setting it to 0 discards them.
  std::int16_t InBufferCount();
  void SetInBufferCount(std::int16_t count);

  // Queues the whole text for sending and returns at once.
  void SetOutput(std::string_view text);
  // Everything received so far, as one text; empties the buffer.
  std::string Input();

  // Blocks on the port until more characters arrive or the timeout passes.
  bool WaitForInput(std::chrono::milliseconds timeout);

 private:
  SerialBackend& OpenBackend();

  BackendFactory factory_;
  LineSettings settings_;
  std::int16_t commPort_ = 1;
  std::string portName_;
  const std::atomic<bool>* stop_ = nullptr;
  SerialBackendPtr backend_;
};

// The platform's name of COM port n.
std::string PortNameForComNumber(int n);

// The COM number a text names: decimal digits only, 1 to 32767.
std::optional<std::int16_t> ParseComNumber(std::string_view text);

// The port a text names, as the Connect dialog's edit field and qaltctl's --port take it: the COM
// number when ParseComNumber reads one, otherwise the text as it is, as a port name or path.
PortAddress PortAddressOf(std::string_view text);

}  // namespace qalt
