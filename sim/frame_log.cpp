// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/frame_log.h"

#include <cstdio>

namespace qalt {

// Renders frames as single log lines: FrameLogLine adds the time and passes frame and reply
// through VisibleFrame, so control bytes cannot break the line.
std::string VisibleFrame(std::string_view bytes) {
  std::string visible;
  for (const char c : bytes) {
    // Where char is signed, a byte such as 0xE9 would be negative and print as FFFFFFE9 instead of
    // E9.
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\r') {
      visible += "\\r";
    } else if (c == '\n') {
      visible += "\\n";
    } else if (c == '\\') {
      visible += "\\\\";
    } else if (byte < 0x20 || byte >= 0x7F) {
      char spelled[8];
      std::snprintf(spelled, sizeof spelled, "\\x%02X", byte);
      visible += spelled;
    } else {
      visible += c;
    }
  }
  return visible;
}

std::string FrameLogLine(const ReceivedFrame& received) {
  const auto micros = received.sinceStart.count();
  char stamp[32];
  // Splits whole microseconds without rounding; the zero padding turns 12005 into "12.005", not
  // "12.5".
  std::snprintf(stamp, sizeof stamp, "%lld.%03lld", static_cast<long long>(micros / 1000),
                static_cast<long long>(micros % 1000));
  std::string line = std::string(stamp) + " " + VisibleFrame(received.frame) + " -> " +
                     (received.reply ? VisibleFrame(*received.reply) : "no reply");
  if (received.overlapsReply) line += " OVERLAP";
  return line;
}

}  // namespace qalt
