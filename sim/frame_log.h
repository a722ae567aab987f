// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace qalt {

// A frame the simulated drive took in, as a test or the --log file sees it.
struct ReceivedFrame {
  // When the frame's '\r' was taken in, counted from the drive's start on its clock.
  std::chrono::microseconds sinceStart{0};
  // From its ':' to its '\r', both included; the drive may not have understood it, and keeps only
  // the start of an overlong one.
  std::string frame;
  // What went back on the line after faults, possibly cut short; nothing when the drive stayed
  // silent or did not understand the frame.
  std::optional<std::string> reply;
  // Its first character came before the previous reply had left the line.
  bool overlapsReply = false;
};

// The bytes as one line of plain text, written the way a C string literal would write them: a
// carriage return as \r, a line feed as \n, a backslash as \\, any other control or non-ASCII
// byte as \xNN.
std::string VisibleFrame(std::string_view bytes);

// One line of the --log file, without its line end:
//   12.345 :P904????\r -> :P9040BB8\r
// milliseconds since the drive started, the frame, and the reply or "no reply"; " OVERLAP" at
// the end marks a request that came before the previous reply had left the line.
std::string FrameLogLine(const ReceivedFrame& received);

}  // namespace qalt
