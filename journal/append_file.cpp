// SPDX-License-Identifier: GPL-3.0-or-later
// Platform-dependent: appending to a file in one system call and locking a file, the only calls
// of the journal that differ between Windows and POSIX.
#include "journal/append_file.h"

#include <algorithm>
#include <cstddef>
#include <system_error>
#include <thread>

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
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#endif

namespace qalt {
namespace {

std::string SystemMessage(int code) {
  return std::system_category().message(code);
}

enum class LockAttempt { kLocked, kBusy, kFailed };

// The systems offer no wait for a file lock with a time limit: a holder keeps the lock for a few
// system calls, so looking again after a short sleep, a little longer each time, costs nothing.
template <typename TryLock>
bool LockWithin(std::chrono::milliseconds patience, TryLock tryLock) {
  const auto deadline = std::chrono::steady_clock::now() + patience;
  auto pause = std::chrono::milliseconds(1);
  for (LockAttempt attempt = tryLock(); attempt != LockAttempt::kLocked; attempt = tryLock()) {
    const auto now = std::chrono::steady_clock::now();
    if (attempt == LockAttempt::kFailed || now >= deadline) return false;
    std::this_thread::sleep_for(
        std::min<std::chrono::steady_clock::duration>(pause, deadline - now));
    pause = std::min(pause * 2, std::chrono::milliseconds(20));
  }
  return true;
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

std::optional<FileLock> FileLock::Take(const std::filesystem::path& path,
                                       std::chrono::milliseconds patience) {
  const HANDLE file = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return std::nullopt;
  // A lock belongs to the handle: another handle of this process waits as another process does.
  const bool locked = LockWithin(patience, [file] {
    OVERLAPPED start{};
    if (LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &start)) {
      return LockAttempt::kLocked;
    }
    return GetLastError() == ERROR_LOCK_VIOLATION ? LockAttempt::kBusy : LockAttempt::kFailed;
  });
  if (!locked) {
    CloseHandle(file);
    return std::nullopt;
  }
  return FileLock(reinterpret_cast<std::intptr_t>(file));
}

FileLock::~FileLock() {
  if (handle_ == kNone) return;
  // Closing the handle releases its lock.
  CloseHandle(reinterpret_cast<HANDLE>(handle_));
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

std::optional<FileLock> FileLock::Take(const std::filesystem::path& path,
                                       std::chrono::milliseconds patience) {
  int descriptor;
  do {
    descriptor = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  } while (descriptor < 0 && errno == EINTR);
  if (descriptor < 0) return std::nullopt;
  // flock, not fcntl: its lock belongs to the open file, so two threads of one process that each
  // open the file exclude each other as two processes do.
  const bool locked = LockWithin(patience, [descriptor] {
    while (flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
      if (errno == EWOULDBLOCK) return LockAttempt::kBusy;
      if (errno != EINTR) return LockAttempt::kFailed;
    }
    return LockAttempt::kLocked;
  });
  if (!locked) {
    close(descriptor);
    return std::nullopt;
  }
  return FileLock(descriptor);
}

FileLock::~FileLock() {
  if (handle_ == kNone) return;
  // Closing the last descriptor of the open file releases its lock.
  close(static_cast<int>(handle_));
}

#endif

}  // namespace qalt
