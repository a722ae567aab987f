// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <mutex>
#include <set>
#include <string>
#include <string_view>

namespace qalt::cli {

// The placeholders a file name given to save may hold.
inline constexpr std::string_view kPortPlaceholder = "{port}";
inline constexpr std::string_view kModelPlaceholder = "{model}";

// A text made safe as part of a file name: every character other than an ASCII letter, a digit,
// '-' and '_' becomes '_', so that no port name can lead into another folder
// (/dev/ttyUSB0 gives _dev_ttyUSB0).
std::string FileNameSafe(std::string_view text);

// `pattern` with every {port} and {model} replaced by the port and the model made safe.
std::string FileNameFor(std::string_view pattern, std::string_view port, std::string_view model);

// The files the drives of one run have taken, so that no file is written by two of them.
class ClaimedFiles {
 public:
  // False when another drive took the same file (by its path with symbolic links followed).
  bool Claim(const std::string& file);

 private:
  std::mutex mutex_;
  std::set<std::string> files_;
};

}  // namespace qalt::cli
