// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <cstdint>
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

// An exclusive lock on the file at `path` (created when missing), held until the object goes:
// another holder of a lock on the same file, in another process or on another thread of this
// one, waits until it is released. The file's contents are never touched.
class FileLock {
 public:
  // Waits for the lock at most `patience`, looking again at short intervals; nothing when the
  // lock is not free by then or the file cannot be opened.
  static std::optional<FileLock> Take(const std::filesystem::path& path,
                                      std::chrono::milliseconds patience);

  FileLock(FileLock&& other) noexcept : handle_(other.handle_) { other.handle_ = kNone; }
  FileLock& operator=(FileLock&&) = delete;
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;
  ~FileLock();

 private:
  static constexpr std::intptr_t kNone = -1;
  explicit FileLock(std::intptr_t handle) : handle_(handle) {}

  // The open file's descriptor, or its HANDLE on Windows.
  std::intptr_t handle_ = kNone;
};

}  // namespace qalt
