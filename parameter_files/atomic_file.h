// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <string_view>

#include "core/core_message.h"

namespace qalt {

// A file that could not be written; the message names it and says why.
class FileWriteError : public CoreError {
 public:
  using CoreError::CoreError;
};

// Writes `content` to a new file beside `target` and then renames it over `target`, so that a
// failure part-way never leaves a truncated file and never destroys the one already there. An
// existing file is replaced without asking and keeps its permissions; a symbolic link is followed.
// Throws FileWriteError; the temporary file is removed first.
void WriteFileAtomically(const std::filesystem::path& target, std::string_view content);

}  // namespace qalt
