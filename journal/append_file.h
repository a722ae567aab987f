// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace qalt {

// Why an append did not happen, and at which step.
struct AppendFailure {
  enum class Step { Open, Write };
  Step step = Step::Open;
  std::string reason;  // the system's words
  // Part of the bytes is in the file (a disk that filled up half-way): the file now ends with
  // them.
  bool cutShort = false;
};

// Appends `bytes` to the file at `path`, creating it when missing, in one write to the file
// opened for appending: the system puts them at the end as one piece, so whoever else appends
// to the file at the same moment, from this process or another, never lands in the middle of
// them. A write that the system reports as short goes on with the rest.
std::optional<AppendFailure> AppendInOneWrite(const std::filesystem::path& path,
                                              std::string_view bytes);

}  // namespace qalt
