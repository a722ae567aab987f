// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace qalt::fuzz {

// Takes values from the fuzzer's bytes, front to back; zeros once they run out.
class FuzzInput {
 public:
  FuzzInput(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

  bool Empty() const { return at_ >= size_; }
  std::uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
  std::uint16_t Word() { return static_cast<std::uint16_t>(Byte() << 8 | Byte()); }
  std::string Text(std::size_t length) {
    std::string text;
    while (length-- > 0 && at_ < size_) text += static_cast<char>(data_[at_++]);
    return text;
  }
  std::string Rest() { return Text(size_ - at_); }
  // The text up to the next `separator` (which is passed over), or the rest.
  std::string Field(char separator) {
    std::string text;
    while (at_ < size_) {
      const char c = static_cast<char>(data_[at_++]);
      if (c == separator) break;
      text += c;
    }
    return text;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

// A folder of the target's own under the system's temporary folder, made on first use and
// removed when the process ends; each input rewrites the files in it.
class ScratchFolder {
 public:
  explicit ScratchFolder(std::string_view target) {
    std::random_device random;
    path_ = std::filesystem::temp_directory_path() /
            (std::string(target) + "-" + std::to_string(random()) + std::to_string(random()));
    std::filesystem::create_directories(path_);
  }
  ~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }

  // Writes `contents` as the file `name` in the folder, replacing what it held.
  std::filesystem::path Write(const std::string& name, std::string_view contents) const {
    const std::filesystem::path file = path_ / name;
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(contents.data(), static_cast<std::streamsize>(contents.size()));
    return file;
  }

 private:
  std::filesystem::path path_;
};

}  // namespace qalt::fuzz
