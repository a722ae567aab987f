// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/per_drive_file.h"

#include "cli/file_identity.h"

namespace qalt::cli {
namespace {

// Makes a file name for each drive out of a pattern and keeps two drives from taking the same
// file. FileNameFor cleans the port and the model before inserting them but leaves the pattern's
// own characters as they are, so a folder given in it survives.
bool KeptInFileName(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '_';
}

void ReplaceAll(std::string& text, std::string_view placeholder, const std::string& value) {
  // The search goes on behind the inserted value, so a value that itself held the placeholder
  // could not make this loop endlessly.
  for (std::size_t at = text.find(placeholder); at != std::string::npos;
       at = text.find(placeholder, at + value.size())) {
    text.replace(at, placeholder.size(), value);
  }
}

}  // namespace

std::string FileNameSafe(std::string_view text) {
  std::string safe(text);
  for (char& c : safe) {
    if (!KeptInFileName(c)) c = '_';
  }
  return safe;
}

std::string FileNameFor(std::string_view pattern, std::string_view port, std::string_view model) {
  std::string name(pattern);
  ReplaceAll(name, kPortPlaceholder, FileNameSafe(port));
  ReplaceAll(name, kModelPlaceholder, FileNameSafe(model));
  return name;
}

bool ClaimedFiles::Claim(const std::string& file) {
  const std::string identity = FileIdentity(file);
  // The identity is worked out before locking, so the drives' threads wait for each other only
  // during the insertion.
  const std::lock_guard<std::mutex> lock(mutex_);
  return files_.insert(identity).second;
}

}  // namespace qalt::cli
