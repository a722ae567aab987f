#pragma once

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>

namespace qalt {
class DriveLink;
}

namespace qalt::cli {

// A reply the drive sent that cannot be used: a garbled value text, or a Pn000 naming no model.
class DriveReplyError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Runs `work`, which reads from the drive and makes sense of what it sent. A text there that
// cannot be read as a number, or a Pn000 naming no model, is then the drive's fault, not the
// user's: it leaves as DriveReplyError.
void InterpretDriveReplies(const std::function<void()>& work);

// The parameter's value text as the drive sent it: four hexadecimal digits, or "None" for a
// parameter the drive lacks. Anything else throws DriveReplyError.
std::string ReadValueText(DriveLink& link, std::uint16_t number);

}  // namespace qalt::cli
