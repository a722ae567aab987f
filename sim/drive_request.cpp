// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/drive_request.h"

namespace qalt {
namespace {

// Turns raw line bytes into requests in two steps: Feed gathers characters across calls and cuts
// out frames, and ParseDriveRequest then reads one such frame by fixed positions.
constexpr std::size_t kFrameLength = 9;  // without the '\r'

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

}  // namespace

std::optional<DriveRequest> ParseDriveRequest(std::string_view frame) {
  if (frame.size() != kFrameLength || frame[0] != ':') return std::nullopt;
  if (frame[1] != 'P' && frame[1] != 'U') return std::nullopt;
  DriveRequest request;
  request.letter = frame[1];
  request.numberField = std::string(frame.substr(2, 3));
  for (const char c : request.numberField) {
    if (!IsDigit(c)) return std::nullopt;
    // Three digits reach 999 at most, so 16 bits suffice: "904" builds up as 9, 90, 904.
    request.number = static_cast<std::uint16_t>(request.number * 10 + (c - '0'));
  }
  request.value = std::string(frame.substr(5, 4));
  return request;
}

std::vector<std::string> RequestFramer::Feed(std::string_view bytes) {
  std::vector<std::string> frames;
  for (const char c : bytes) {
    if (c == ':') {
      frame_.assign(1, ':');
      inFrame_ = true;
    } else if (!inFrame_) {
      continue;
    } else if (c == '\r') {
      frames.push_back(std::move(frame_));
      frame_.clear();
      inFrame_ = false;
    } else if (frame_.size() < kLongestKept) {
      frame_ += c;
    }
  }
  return frames;
}

}  // namespace qalt
