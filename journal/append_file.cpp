// SPDX-License-Identifier: GPL-3.0-or-later
// Platform-dependent: appending to a file in one system call, the only calls of the journal
// that differ between Windows and POSIX.
#include "journal/append_file.h"

#include <algorithm>
#include <cstddef>
#include <system_error>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#else
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#endif

namespace qalt {
namespace {

std::string SystemMessage(int code) {
  return std::system_category().message(code);
}

}  // namespace

#ifdef _WIN32

std::optional<AppendFailure> AppendInOneWrite(const std::filesystem::path& path,
                                              std::string_view bytes) {
  // Append access alone (no FILE_WRITE_DATA): every write goes to the end of the file as one.
  const HANDLE file = CreateFileW(path.c_str(), FILE_APPEND_DATA,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    return AppendFailure{AppendFailure::Step::Open,
                         SystemMessage(static_cast<int>(GetLastError()))};
  }
  std::optional<AppendFailure> failure;
  bool anyWritten = false;
  while (!bytes.empty()) {
    const auto length = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), MAXDWORD));
    DWORD written = 0;
    if (!WriteFile(file, bytes.data(), length, &written, nullptr)) {
      failure = AppendFailure{AppendFailure::Step::Write,
                              SystemMessage(static_cast<int>(GetLastError())), anyWritten};
      break;
    }
    if (written == 0) {
      failure = AppendFailure{AppendFailure::Step::Write, "nothing was written", anyWritten};
      break;
    }
    bytes.remove_prefix(written);
    anyWritten = true;
  }
  if (!CloseHandle(file) && !failure) {
    failure = AppendFailure{AppendFailure::Step::Write,
                            SystemMessage(static_cast<int>(GetLastError())), anyWritten};
  }
  return failure;
}

#else

std::optional<AppendFailure> AppendInOneWrite(const std::filesystem::path& path,
                                              std::string_view bytes) {
  int descriptor;
  do {
    descriptor = open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
  } while (descriptor < 0 && errno == EINTR);
  if (descriptor < 0) return AppendFailure{AppendFailure::Step::Open, SystemMessage(errno)};
  std::optional<AppendFailure> failure;
  bool anyWritten = false;
  while (!bytes.empty()) {
    const ssize_t written = write(descriptor, bytes.data(), bytes.size());
    if (written < 0) {
      // Interrupted before anything was written: nothing of the record is in the file yet.
      if (errno == EINTR) continue;
      failure = AppendFailure{AppendFailure::Step::Write, SystemMessage(errno), anyWritten};
      break;
    }
    if (written == 0) {
      failure = AppendFailure{AppendFailure::Step::Write, "nothing was written", anyWritten};
      break;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
    anyWritten = true;
  }
  // Some file systems report a failed write only when the file is closed. Interrupted, the
  // descriptor is closed all the same.
  if (close(descriptor) != 0 && errno != EINTR && !failure) {
    failure = AppendFailure{AppendFailure::Step::Write, SystemMessage(errno), anyWritten};
  }
  return failure;
}

#endif

}  // namespace qalt
