// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace qalt {

// What a command line may hold besides options.
enum class Positionals {
  kRejected,   // nothing: any other argument is a usage error
  kCollected,  // any number, anywhere among the options
  kEndOptions  // the first one ends the options: it and everything after it are returned as given
};

// Where the generated help puts its two columns.
struct HelpLayout {
  std::size_t textColumn =
      26;                  // where each explanation starts; a longer name gets a line of its own
  std::size_t width = 80;  // explanations wrap at word breaks before this column
};

// One table of command-line options for a program: it reads the arguments and writes the help, so
// the help lists exactly what is read. Options are spelled --name; one that takes a value takes it
// as --name VALUE or --name=VALUE. A lone "--" ends the options. Every mistake throws UsageError.
class OptionReader {
 public:
  // `context` starts every message, e.g. "monitor" for the options of one command; may be empty.
  explicit OptionReader(std::string context = {});

  // An option without a value; `seen` runs each time it is given.
  OptionReader& Flag(std::string name, std::string help, std::function<void()> seen);
  // An option with a value named `valueName` in the help; `take` runs with each value given and may
  // throw UsageError for one it cannot use.
  OptionReader& Value(std::string name, std::string valueName, std::string help,
                      std::function<void(const std::string&)> take);
  // Another spelling of the option added last, such as -h for --help.
  OptionReader& AlsoSpelled(std::string spelling);

  // Acts on each option in the order given and returns the other arguments as `rule` allows.
  std::vector<std::string> Read(const std::vector<std::string>& arguments, Positionals rule) const;

  // One entry per option: "  --name VALUE  explanation", explanations wrapped as `layout` says.
  std::string Help(HelpLayout layout = {}) const;
  // Every option as a usage line shows it: "[--count N] [--csv]".
  std::string Synopsis() const;

 private:
  struct Option {
    std::vector<std::string> spellings;  // the name first
    std::string valueName;               // empty for a flag
    std::string help;
    std::function<void(const std::string&)> take;
  };

  const Option* Find(const std::string& spelling) const;
  [[noreturn]] void Fail(const std::string& message) const;

  std::string context_;
  std::vector<Option> options_;
};

}  // namespace qalt
