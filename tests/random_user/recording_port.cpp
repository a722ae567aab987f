// SPDX-License-Identifier: GPL-3.0-or-later
#include "random_user/recording_port.h"

#include <cctype>

namespace qalt::test {

// Recognises write requests and reports them as they pass to the simulated drive, along with the
// first sign of a reply. Outgoing bytes are cut at each '\r', joined to any unfinished start,
// examined, forwarded and only then reported. Both ways of noticing input lead to one check, which
// reports once per connection.
bool IsWriteRequest(std::string_view frame) {
  if (frame.size() != 10 || frame.substr(0, 2) != ":P" || frame.back() != '\r') return false;
  for (std::size_t i = 2; i < 5; ++i) {
    if (std::isdigit(static_cast<unsigned char>(frame[i])) == 0) return false;
  }
  return frame.substr(5, 4) != "????";
}

void RecordingPort::Write(std::string_view bytes) {
  // Request by request, so that the drive's value before each write is the one it held then.
  while (!bytes.empty()) {
    const std::size_t end = bytes.find('\r');
    const std::size_t taken = end == std::string_view::npos ? bytes.size() : end + 1;
    const std::string_view piece = bytes.substr(0, taken);
    bytes.remove_prefix(taken);
    // A request may arrive in parts: ":P104" and then "0032\r" are recognised together as one
    // write, though each part is forwarded at once.
    const std::string frame = pending_ + std::string(piece);
    WriteFrame write;
    const bool complete = end != std::string_view::npos;
    if (complete && IsWriteRequest(frame)) {
      write.connection = connection_;
      write.drive = drive_;
      write.frame = frame;
      write.parameter = static_cast<std::uint16_t>(std::stoi(frame.substr(2, 3)));
      write.value = frame.substr(5, 4);
      for (char& c : write.value)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      // Must be read before the port gets the bytes, or it could already show the new value.
      write.driveHeld = simulator_.ValueText(write.parameter);
    }
    port_.Write(piece);  // throws, taking nothing in, once the cable is pulled
    // Reached only if the port did not throw, so a failed write is neither remembered nor
    // reported.
    pending_ = complete ? std::string() : frame;
    if (!write.frame.empty() && observer_.wrote) observer_.wrote(write);
  }
}

std::string RecordingPort::ReadAll() {
  std::string bytes = port_.ReadAll();
  Answered(bytes.size());
  return bytes;
}

std::size_t RecordingPort::Answered(std::size_t available) {
  if (available > 0 && !answered_) {
    answered_ = true;
    if (observer_.answered) observer_.answered(connection_);
  }
  return available;
}

}  // namespace qalt::test
