// SPDX-License-Identifier: GPL-3.0-or-later
#include "protocol/frame.h"

namespace qalt {

// Builds request frames and judges replies by fixed character positions. The link sends what is
// built here and hands back what it received. The number field depends on the letter only from 10
// up: 7 gives "007" for both, while 12 gives "012" for a monitor item.
std::string NumberField(char letter, std::uint16_t number) {
  const std::string digits = std::to_string(number);
  if (number <= 9) return "00" + digits;
  if (letter == kMonitorLetter) return "0" + digits;
  return digits;
}

std::string ReadFrame(char letter, std::uint16_t number) {
  return std::string(":") + letter + NumberField(letter, number) + "????\r";
}

std::string WriteFrame(std::uint16_t number, std::string_view valueText) {
  return ":P" + NumberField(kParameterLetter, number) + std::string(valueText) + "\r";
}

std::string ReplyValueText(std::string_view reply) {
  // Without a character past the header there is no value; a reply of seven characters yields the
  // two it has.
  if (reply.size() <= 5) return {};
  return std::string(reply.substr(5, 4));
}

bool WriteConfirmed(std::string_view request, std::string_view reply) {
  if (reply.size() < kReplyLength) return false;
  // The comparison leaves out the colon at index 0 and the carriage return at index 9.
  return reply.substr(1, 8) == request.substr(1, 8) || reply.substr(5, 4) == kMissingValue;
}

}  // namespace qalt
