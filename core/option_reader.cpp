// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/option_reader.h"

#include <algorithm>
#include <sstream>
#include <utility>

#include "core/usage_error.h"

namespace qalt {
namespace {

// "-" alone is an argument (standard input, by custom), not an option.
bool LooksLikeOption(const std::string& argument) {
  return argument.size() > 1 && argument[0] == '-';
}

// Appends `text` wrapped to `width`, continuation lines starting at `column`; the caller has
// already written up to `column` on the first line. A "\n" in the text starts a new line.
void AppendWrapped(std::string& out, const std::string& text, std::size_t column,
                   std::size_t width) {
  const std::string indent(column, ' ');
  std::istringstream paragraphs(text);
  std::string paragraph;
  bool firstLine = true;
  while (std::getline(paragraphs, paragraph)) {
    // The caller has already filled the first line up to the column, so only later lines get the
    // indent.
    if (!firstLine) out += indent;
    firstLine = false;
    std::istringstream words(paragraph);
    std::string word;
    std::size_t used = column;
    bool lineEmpty = true;
    while (words >> word) {
      // The 1 is the blank before the word. With width 80 and 76 columns used, a three-letter word
      // still fits at exactly 80 and a four-letter one wraps. A word too long for any line is not
      // split but stands on a line of its own.
      if (!lineEmpty && used + 1 + word.size() > width) {
        out += '\n' + indent;
        used = column;
        lineEmpty = true;
      }
      if (!lineEmpty) {
        out += ' ';
        ++used;
      }
      out += word;
      used += word.size();
      lineEmpty = false;
    }
    out += '\n';
  }
}

}  // namespace

OptionReader::OptionReader(std::string context) : context_(std::move(context)) {}

OptionReader& OptionReader::Flag(std::string name, std::string help, std::function<void()> seen) {
  // The empty value name is what marks a flag for Read, Help and Synopsis. The wrapper drops the
  // string so that flags and valued options share one callback type.
  options_.push_back(
      Option{{std::move(name)}, {}, std::move(help), [seen = std::move(seen)](const std::string&) {
               seen();
             }});
  return *this;
}

OptionReader& OptionReader::Value(std::string name, std::string valueName, std::string help,
                                  std::function<void(const std::string&)> take) {
  options_.push_back(
      Option{{std::move(name)}, std::move(valueName), std::move(help), std::move(take)});
  return *this;
}

OptionReader& OptionReader::AlsoSpelled(std::string spelling) {
  // Needs an option added before it, since back() on an empty table is undefined.
  options_.back().spellings.push_back(std::move(spelling));
  return *this;
}

// The first option with the spelling wins. The pointer goes into options_, so adding an option may
// invalidate it.
const OptionReader::Option* OptionReader::Find(const std::string& spelling) const {
  for (const Option& option : options_) {
    const auto& spellings = option.spellings;
    if (std::find(spellings.begin(), spellings.end(), spelling) != spellings.end()) return &option;
  }
  return nullptr;
}

void OptionReader::Fail(const std::string& message) const {
  throw UsageError(context_.empty() ? message : context_ + ": " + message);
}

// Each option's callback runs as soon as the option is read, so those before a faulty argument
// have already acted when UsageError is thrown.
std::vector<std::string> OptionReader::Read(const std::vector<std::string>& arguments,
                                            Positionals rule) const {
  std::vector<std::string> positionals;
  const auto keepFrom = [&](std::size_t first) {
    // A closing "--" with nothing after it passes even where positionals are rejected.
    if (rule == Positionals::kRejected && first < arguments.size()) {
      Fail("unexpected argument " + arguments[first]);
    }
    // Appends rather than replaces, so with kCollected the arguments gathered before "--" stay in
    // front.
    positionals.insert(positionals.end(), arguments.begin() + static_cast<std::ptrdiff_t>(first),
                       arguments.end());
    return positionals;
  };
  for (std::size_t at = 0; at < arguments.size(); ++at) {
    const std::string& argument = arguments[at];
    if (argument == "--") return keepFrom(at + 1);
    if (!LooksLikeOption(argument)) {
      if (rule != Positionals::kCollected) return keepFrom(at);
      positionals.push_back(argument);
      continue;
    }

    // --name=value gives the value in the same argument.
    const std::size_t equals =
        argument.rfind("--", 0) == 0 ? argument.find('=') : std::string::npos;
    // "--count=5" splits into the spelling "--count" and the value "5". Without an equals sign
    // npos keeps the whole argument, and so does a single-dash argument, whose "=" is never looked
    // for.
    const std::string spelling = argument.substr(0, equals);
    const Option* option = Find(spelling);
    // Fail does not return, so the option is not null below.
    if (option == nullptr) Fail("unknown option " + spelling);
    if (option->valueName.empty()) {
      if (equals != std::string::npos) Fail(spelling + " takes no value");
      option->take({});
    } else if (equals != std::string::npos) {
      // "--count=" hands over an empty string, which the callback must judge.
      option->take(argument.substr(equals + 1));
    } else if (at + 1 < arguments.size()) {
      // The next argument is taken whatever it looks like, even "--" or one that starts with a
      // dash; the increment keeps the loop from reading it again.
      option->take(arguments[++at]);
    } else {
      Fail(spelling + " needs a value: " + spelling + " " + option->valueName);
    }
  }
  return positionals;
}

std::string OptionReader::Help(HelpLayout layout) const {
  std::string out;
  for (const Option& option : options_) {
    std::string label = "  " + option.spellings.front();
    if (!option.valueName.empty()) label += " " + option.valueName;
    for (std::size_t i = 1; i < option.spellings.size(); ++i) label += ", " + option.spellings[i];
    out += label;
    // AppendWrapped writes no newline for an empty text, so the line is ended here.
    if (option.help.empty()) {
      out += '\n';
      continue;
    }
    // At least two spaces between the name and its explanation.
    if (label.size() + 2 > layout.textColumn)
      out += "\n" + std::string(layout.textColumn, ' ');
    else
      out += std::string(layout.textColumn - label.size(), ' ');
    // Both branches above leave the output at textColumn, as AppendWrapped requires.
    AppendWrapped(out, option.help, layout.textColumn, layout.width);
  }
  return out;
}

std::string OptionReader::Synopsis() const {
  std::string synopsis;
  for (const Option& option : options_) {
    if (!synopsis.empty()) synopsis += ' ';
    // Only the first spelling is shown; the others appear in Help.
    synopsis += "[" + option.spellings.front();
    if (!option.valueName.empty()) synopsis += " " + option.valueName;
    synopsis += "]";
  }
  return synopsis;
}

}  // namespace qalt
