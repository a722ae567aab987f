// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qalt {

// One request frame as the drive understands it: ':', the letter, three digits of number field,
// four characters of value ("????" asks for the value), then '\r'.
struct DriveRequest {
  char letter = 'P';        // 'P' parameter, 'U' monitor item
  std::string numberField;  // the three digits as sent
  std::uint16_t number = 0;
  std::string value;  // "????" for a read

  bool IsRead() const { return value == "????"; }
};

// The request in a frame without its '\r' (":P904????"), or nothing when the frame is not one
// the drive understands: wrong length, unknown letter, a number field that is not three digits.
std::optional<DriveRequest> ParseDriveRequest(std::string_view frame);

// Cuts the incoming byte stream into frames that run from a ':' to the next '\r'. Bytes outside
// a frame are dropped, and a ':' inside a frame starts it afresh, so one bad frame costs no more
// than itself.
class RequestFramer {
 public:
  // The frames these bytes complete, each from its ':' up to, not including, its '\r'.
  std::vector<std::string> Feed(std::string_view bytes);

 private:
  // Longer frames are garbage anyway; the cap keeps a stream without '\r' from piling up.
  static constexpr std::size_t kLongestKept = 32;

  std::string frame_;
  bool inFrame_ = false;
};

}  // namespace qalt
