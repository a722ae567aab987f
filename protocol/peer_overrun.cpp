// SPDX-License-Identifier: GPL-3.0-or-later
#include "protocol/peer_overrun.h"

namespace qalt {
namespace {

constexpr std::size_t kShownBytes = 32;

}  // namespace

std::string ShownBytes(std::string_view bytes) {
  constexpr std::string_view kHex = "0123456789ABCDEF";
  std::string shown = "\"";
  for (const char c : bytes.substr(0, kShownBytes)) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7F && c != '"' && c != '\\') {
      shown.push_back(c);
    } else {
      shown += "\\x";
      shown.push_back(kHex[byte >> 4]);
      shown.push_back(kHex[byte & 0x0F]);
    }
  }
  shown.push_back('"');
  if (bytes.size() > kShownBytes) shown += "...";
  return shown;
}

}  // namespace qalt
