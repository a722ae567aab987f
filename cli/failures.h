// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>

#include "cli/exit_codes.h"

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
// `text`, which the drive sent for the parameter, checked as ReadValueText checks it.
std::string CheckedValueText(std::uint16_t number, std::string text);

// What ended a command, by kind.
enum class FailureKind {
  kUsage,          // the command line
  kNoAnswer,       // ten probes unanswered
  kNotResponding,  // a read unanswered
  kPortError,      // the port cannot be opened, or went away
  kGarbledReply,
  kFile,     // a file that cannot be read or written, or is not a parameter file
  kStopped,  // Ctrl+C
  kOther,    // a text the user gave, typed or in a file, that is not a number
};

struct Failure {
  FailureKind kind;
  ExitCode code;
  std::string message;  // the exception's own words
};

// The kind, exit code and message of what a command threw.
Failure FailureOf(const std::exception_ptr& thrown);

// What a run on one port says when it fails: a usage error points to the help, and the probes'
// time-out is told in the Connect dialog's own words.
void Complain(const Failure& failure, std::ostream& err);

// A few words for a summary: "not responding", "port error", ...
std::string FailureSummary(FailureKind kind);

}  // namespace qalt::cli
