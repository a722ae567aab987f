// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/file_identity.h"

#include <filesystem>

namespace qalt::cli {

std::string FileIdentity(const std::string& path) {
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(path, error);
  if (error) return path;
  const std::filesystem::path resolved = std::filesystem::weakly_canonical(absolute, error);
  // If resolving fails, the absolute path is still tidied of "." and ".." as text alone, without
  // following links; only the first failure returns the path untouched.
  return error ? absolute.lexically_normal().string() : resolved.string();
}

}  // namespace qalt::cli
