// SPDX-License-Identifier: GPL-3.0-or-later
#include "protocol/tmscomm.h"

#include <algorithm>
#include <limits>

#include "core/translatable.h"

namespace qalt {

// Keeps one serial port behind a replaceable backend. A COM number or name is settled while the
// port is closed, the factory then makes a backend for that name, and counting, reading and
// writing go through OpenBackend, which throws when there is none. The text parsers turn what a
// user typed into the number or name SetPort takes.
std::string PortNameForComNumber(int n) {
#ifdef _WIN32
  return "COM" + std::to_string(n);
#else
  return "/dev/ttyS" + std::to_string(n - 1);
#endif
}

std::optional<std::int16_t> ParseComNumber(std::string_view text) {
  // Five digits give 99999 at most, which fits an int, so one range check after the loop is
  // enough. Leading zeros pass: "00012" gives 12.
  if (text.empty() || text.size() > 5) return std::nullopt;
  int number = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    number = number * 10 + (c - '0');
  }
  if (number < 1 || number > std::numeric_limits<std::int16_t>::max()) return std::nullopt;
  return static_cast<std::int16_t>(number);
}

PortAddress PortAddressOf(std::string_view text) {
  if (const auto number = ParseComNumber(text)) return {*number, {}};
  return {0, std::string(text)};
}

TMSComm::TMSComm(BackendFactory factory, LineSettings settings)
    : factory_(std::move(factory)), settings_(settings), portName_(PortNameForComNumber(1)) {}

TMSComm::~TMSComm() {
  if (backend_) backend_->Close();
}

void TMSComm::SetCommPort(std::int16_t port) {
  if (PortOpen()) throw SerialPortError("Port already open");
  if (port < 1) throw SerialPortError("Invalid port number");
  commPort_ = port;
  portName_ = PortNameForComNumber(port);
}

void TMSComm::SetPortName(std::string name) {
  if (PortOpen()) throw SerialPortError("Port already open");
  portName_ = std::move(name);
}

void TMSComm::SetPort(const PortAddress& port) {
  if (port.comNumber > 0) {
    SetCommPort(port.comNumber);
  } else {
    SetPortName(port.name);
  }
}

bool TMSComm::PortOpen() const {
  return backend_ && backend_->IsOpen();
}

void TMSComm::SetPortOpen(bool open) {
  if (!open) {
    if (backend_) backend_->Close();
    backend_.reset();
    return;
  }
  if (PortOpen()) return;
  backend_.reset();
  SerialBackendPtr backend = factory_(portName_);
  if (!backend)
    throw SerialPortError(
        FormatMessage(QALT_TRANSLATABLE("CoreText", "Cannot open port %1"), {portName_}));
  backend->SetStopFlag(stop_);
  backend->Open(settings_);
  backend_ = std::move(backend);
}

void TMSComm::SetStopFlag(const std::atomic<bool>* stop) {
  stop_ = stop;
  if (backend_) backend_->SetStopFlag(stop_);
}

void TMSComm::AdoptPort(TMSComm& other) {
  if (&other == this) return;
  SetPortOpen(false);
  backend_ = std::move(other.backend_);
  if (backend_) backend_->SetStopFlag(stop_);
  commPort_ = other.commPort_;
  portName_ = other.portName_;
}

SerialBackend& TMSComm::OpenBackend() {
  // A backend whose port went away stays in place: it reports that in its own words.
  if (!backend_)
    throw SerialPortError(
        FormatMessage(QALT_TRANSLATABLE("CoreText", "Port %1 is not open"), {portName_}));
  return *backend_;
}

std::int16_t TMSComm::InBufferCount() {
  const std::size_t count = OpenBackend().BytesAvailable();
  // Capped to the 16-bit result: 40000 waiting characters are reported as 32767, not as a negative
  // count.
  return static_cast<std::int16_t>(
      std::min<std::size_t>(count, std::numeric_limits<std::int16_t>::max()));
}

void TMSComm::SetInBufferCount(std::int16_t count) {
  // Any count but 0 is ignored, even with no port open.
  if (count == 0) OpenBackend().DiscardInput();
}

void TMSComm::SetOutput(std::string_view text) {
  OpenBackend().Write(text);
}

std::string TMSComm::Input() {
  return OpenBackend().ReadAll();
}

bool TMSComm::WaitForInput(std::chrono::milliseconds timeout) {
  return OpenBackend().WaitForReadyRead(timeout);
}

}  // namespace qalt
