#pragma once

#include <stdexcept>
#include <string>
#include <vector>

namespace qalt::cli {

// A command line that qaltctl cannot take.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct CliOptions {
  bool help = false;
  std::string port;  // empty when not given
  std::string command;
  std::vector<std::string> arguments;
};

// Options come before the command: --port PORT (or --port=PORT) and --help.
CliOptions ParseCliOptions(const std::vector<std::string>& args);

// The text of qaltctl --help.
const char* UsageText();

}  // namespace qalt::cli
