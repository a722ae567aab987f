#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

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

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

}  // namespace qalt::fuzz
