// SPDX-License-Identifier: GPL-3.0-or-later
#include "parameter_files/atomic_file.h"

#include <cerrno>
#include <fstream>
#include <random>
#include <string>
#include <system_error>

#include "core/translatable.h"
#include "parameter_files/path_text.h"

namespace qalt {
namespace {

namespace fs = std::filesystem;

[[noreturn]] void Fail(const fs::path& target, const CoreMessage& reason) {
  throw FileWriteError(FormatMessage(QALT_TRANSLATABLE("CoreText", "Cannot write \"%1\": %2"),
                                     {PathText(target), reason}));
}

CoreMessage LastSystemError() {
  const int code = errno;
  if (code != 0) return std::generic_category().message(code);
  return FormatMessage(QALT_TRANSLATABLE("CoreText", "the file cannot be created"));
}

// Writing through a link replaces the file it points to, not the link.
fs::path ResolvedTarget(const fs::path& target) {
  std::error_code error;
  if (!fs::is_symlink(target, error)) return target;
  const fs::path resolved = fs::weakly_canonical(target, error);
  return error ? target : resolved;
}

// A name beside the target that no file has yet: "<name>.<random>.tmp".
fs::path FreeNameBeside(const fs::path& target) {
  std::random_device seed;
  std::mt19937 numbers(seed());
  for (;;) {
    fs::path candidate = target;
    candidate += "." + std::to_string(numbers() % 1000000) + ".tmp";
    std::error_code error;
    // When the folder cannot be looked into, the write itself reports why.
    if (!fs::exists(candidate, error)) return candidate;
  }
}

}  // namespace

void WriteFileAtomically(const fs::path& target, std::string_view content) {
  const fs::path destination = ResolvedTarget(target);
  const fs::path temporary = FreeNameBeside(destination);
  errno = 0;
  std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
  if (!out) Fail(target, LastSystemError());
  out.write(content.data(), static_cast<std::streamsize>(content.size()));
  out.close();  // a full disk may only show here
  if (!out) {
    const CoreMessage reason = LastSystemError();
    std::error_code ignored;
    fs::remove(temporary, ignored);
    Fail(target, reason);
  }
  std::error_code error;
  const fs::file_status existing = fs::status(destination, error);
  if (!error && fs::is_regular_file(existing)) {
    fs::permissions(temporary, existing.permissions(), error);
  }
  fs::rename(temporary, destination, error);
  if (error) {
    std::error_code ignored;
    fs::remove(temporary, ignored);
    Fail(target, error.message());
  }
}

}  // namespace qalt
