// SPDX-License-Identifier: GPL-3.0-or-later
#include "random_user/write_ledger.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace qalt::test {

// Files each confirmation under its connection, parameter and upper-case value, and looks every
// write up under the same key. A confirmation must be entered before its write reaches Check: a
// write without one becomes a violation at once, and a later confirmation does not remove it.
std::string NormalValue(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

void WriteLedger::Confirm(int connection, std::uint16_t parameter, const std::string& value) {
  if (trace)
    std::fprintf(stderr, "  confirmed on %d: Pn%03u = %s\n", connection, parameter, value.c_str());
  // Outranks any values seen under the same key, and nothing sets it back.
  allowed_[{connection, parameter, NormalValue(value)}].anyValue = true;
}

void WriteLedger::ConfirmOver(int connection, std::uint16_t parameter, const std::string& value,
                              const std::string& seen) {
  if (trace) {
    std::fprintf(stderr, "  confirmed on %d: Pn%03u = %s over %s\n", connection, parameter,
                 value.c_str(), seen.c_str());
  }
  // Values add up: 0040 confirmed over 0010 and later over 0011 may be written over either.
  allowed_[{connection, parameter, NormalValue(value)}].seen.push_back(NormalValue(seen));
}

bool WriteLedger::Check(const WriteFrame& write) {
  ++checked_;
  if (trace) {
    std::fprintf(stderr, "  written on %d: %s over %s\n", write.connection,
                 write.frame.substr(0, 9).c_str(), write.driveHeld.c_str());
  }
  const auto found = allowed_.find({write.connection, write.parameter, NormalValue(write.value)});
  if (found != allowed_.end()) {
    const Allowed& allowed = found->second;
    if (allowed.anyValue) return true;
    const std::string held = NormalValue(write.driveHeld);
    if (std::find(allowed.seen.begin(), allowed.seen.end(), held) != allowed.seen.end()) {
      return true;
    }
    violations_.push_back({write, "replayed over " + held + ", the user saw another value"});
    return false;
  }
  // Decides only the reason given, not the verdict. If 0032 for Pn104 was confirmed on connection
  // 1 and is written on 2, the reason names the other connection.
  bool elsewhere = false;
  for (const auto& [key, allowed] : allowed_) {
    if (std::get<1>(key) == write.parameter && std::get<2>(key) == NormalValue(write.value)) {
      elsewhere = true;
    }
  }
  violations_.push_back(
      {write, elsewhere ? "confirmed on another connection only" : "never confirmed by the user"});
  return false;
}

}  // namespace qalt::test
