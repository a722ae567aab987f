#include "sim/simulator_options.h"

#include <charconv>
#include <cstddef>
#include <string_view>

#include "values/parameter_number.h"
#include "values/value_text.h"

namespace qalt {
namespace {

// Hands out the arguments one by one, and the value that follows an option.
class ArgumentCursor {
 public:
  explicit ArgumentCursor(const std::vector<std::string>& arguments) : arguments_(arguments) {}

  bool AtEnd() const { return next_ == arguments_.size(); }
  const std::string& Next() { return arguments_[next_++]; }
  const std::string& ValueOf(const std::string& option) {
    if (AtEnd()) throw UsageError(option + " needs a value");
    return Next();
  }

 private:
  const std::vector<std::string>& arguments_;
  std::size_t next_ = 0;
};

int Count(const std::string& option, std::string_view text) {
  int value = -1;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < 0) {
    throw UsageError(option + " takes a whole number of 0 or more, not '" + std::string(text) +
                     "'");
  }
  return value;
}

std::set<std::uint16_t> ParameterList(const std::string& option, std::string_view text) {
  std::set<std::uint16_t> numbers;
  while (true) {
    const std::size_t comma = text.find(',');
    const std::string_view name = text.substr(0, comma);
    const std::optional<std::uint16_t> number = ParseParameterName(name);
    if (!number) {
      throw UsageError(option + " takes parameters such as Pn904,Pn100, not '" + std::string(name) +
                       "'");
    }
    numbers.insert(*number);
    if (comma == std::string_view::npos) return numbers;
    text.remove_prefix(comma + 1);
  }
}

}  // namespace

SimulatorOptions ParseSimulatorOptions(const std::vector<std::string>& arguments) {
  SimulatorOptions options;
  ArgumentCursor cursor(arguments);
  while (!cursor.AtEnd()) {
    const std::string& option = cursor.Next();
    if (option == "--help") {
      options.showHelp = true;
    } else if (option == "--model") {
      options.modelText = cursor.ValueOf(option);
      if (!IsValueText(options.modelText)) {
        throw UsageError("--model takes four hex digits such as 0071, not '" + options.modelText +
                         "'");
      }
    } else if (option == "--no-pace") {
      options.paceAtWireRate = false;
    } else if (option == "--values") {
      options.valuesFile = cursor.ValueOf(option);
    } else if (option == "--log") {
      options.logFile = cursor.ValueOf(option);
    } else if (option == "--silent") {
      options.faults.silent = true;
    } else if (option == "--silent-for") {
      options.faults.silentForFirst = Count(option, cursor.ValueOf(option));
    } else if (option == "--silent-after") {
      options.faults.silentAfter = Count(option, cursor.ValueOf(option));
    } else if (option == "--drop-every") {
      options.faults.dropEveryNth = Count(option, cursor.ValueOf(option));
    } else if (option == "--truncate-every") {
      options.faults.truncateEveryNth = Count(option, cursor.ValueOf(option));
    } else if (option == "--garbage-every") {
      options.faults.garbageEveryNth = Count(option, cursor.ValueOf(option));
    } else if (option == "--refuse") {
      options.faults.refuseWrites = ParameterList(option, cursor.ValueOf(option));
    } else if (option == "--missing") {
      options.faults.missing = ParameterList(option, cursor.ValueOf(option));
    } else if (option == "--latency") {
      options.faults.extraLatency =
          std::chrono::milliseconds(Count(option, cursor.ValueOf(option)));
    } else {
      throw UsageError("Unknown option '" + option + "'; try --help");
    }
  }
  return options;
}

std::string SimulatorUsage() {
  return "Usage: qalt-drive-sim [options]\n"
         "Serves a simulated QALT/B drive on a pseudo-terminal and prints its device path.\n"
         "  --model XXXX            value text of Pn000 (default 0071)\n"
         "  --no-pace               reply at once instead of at 9600 baud\n"
         "  --values FILE           load parameter values from a .qalt file\n"
         "  --log FILE              log each received frame to FILE as it comes, e.g.\n"
         "                          \"12.345 :P904????\\r -> :P9040BB8\\r\": ms since start,\n"
         "                          frame, reply or \"no reply\"; OVERLAP marks a request\n"
         "                          sent before the previous reply had left the line\n"
         "  --silent                never reply\n"
         "  --silent-for N          leave the first N requests unanswered\n"
         "  --silent-after N        fall silent after N replies\n"
         "  --drop-every N          lose every Nth reply\n"
         "  --truncate-every N      cut every Nth reply to 5 characters\n"
         "  --garbage-every N       put a non-hex value into every Nth read reply\n"
         "  --refuse PnNNN[,...]    refuse writes to these parameters\n"
         "  --missing PnNNN[,...]   answer None for these parameters\n"
         "  --latency MS            wait MS milliseconds before every reply\n"
         "  --help                  show this text\n";
}

}  // namespace qalt
