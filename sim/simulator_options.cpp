// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/simulator_options.h"

#include <charconv>
#include <string_view>

#include "core/option_reader.h"
#include "values/parameter_number.h"
#include "values/value_text.h"

namespace qalt {
namespace {

// Turns the simulator's command line into a SimulatorOptions, and builds the help text from the
// same table of options. SimulatorOptionReader ties each option to a lambda that writes one field
// through a reference, so the options object has to outlive the reader. ParseSimulatorOptions runs
// that table over the arguments and then checks the rule that spans two options. Count and
// ParameterList turn option values into numbers and sets, and throw a UsageError naming the option
// when the text does not fit.
int Count(const std::string& option, std::string_view text) {
  int value = -1;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops at the first character it cannot use, so the end check is what refuses "5x".
  // An empty text or a number too large for int comes back as an error, and "-3" parses but falls
  // to the sign check.
  if (error != std::errc() || end != text.data() + text.size() || value < 0) {
    throw UsageError(option + " takes a whole number of 0 or more, not '" + std::string(text) +
                     "'");
  }
  return value;
}

// Takes one name per turn and cuts it off together with its comma. A name given twice counts once,
// and a trailing comma leaves an empty last name that goes through ParseParameterName like the
// others.
std::set<std::uint16_t> ParameterList(const std::string& option, std::string_view text) {
  std::set<std::uint16_t> numbers;
  while (true) {
    const std::size_t comma = text.find(',');
    // With no comma left, find gives npos and substr(0, npos) is the whole rest, so the last name
    // needs no case of its own.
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

// The options, each filling its part of `into`.
OptionReader SimulatorOptionReader(SimulatorOptions& into) {
  FaultPlan& faults = into.faults;
  // The returned lambda refers to the field itself, not to the parameter of this outer lambda, so
  // it still works after `count` has returned. The option name is kept as a bare pointer, which
  // suits the string literals passed below.
  const auto count = [](const char* option, int& field) {
    return [option, &field](const std::string& text) { field = Count(option, text); };
  };
  const auto parameters = [](const char* option, std::set<std::uint16_t>& field) {
    return [option, &field](const std::string& text) { field = ParameterList(option, text); };
  };
  OptionReader reader;
  reader
      .Value(
          "--model", "XXXX", "value text of Pn000 (default 0071)",
          [&into](const std::string& model) {
            if (!IsValueText(model)) {
              throw UsageError("--model takes four hex digits such as 0071, not '" + model + "'");
            }
            into.modelText = model;
          })
      .Flag("--no-pace", "reply at once instead of at 9600 baud",
            [&into] { into.paceAtWireRate = false; })
      .Value("--values", "FILE", "load parameter values from a .qalt file",
             [&into](const std::string& file) { into.valuesFile = file; })
      .Value("--log", "FILE",
             "log each received frame to FILE as it comes, e.g.\n"
             "\"12.345 :P904????\\r -> :P9040BB8\\r\": ms since start, frame, reply or \"no "
             "reply\"; OVERLAP marks a request sent before the previous reply had left the line",
             [&into](const std::string& file) { into.logFile = file; })
      .Flag("--silent", "never reply", [&faults] { faults.silent = true; })
      .Value("--silent-for", "N", "leave the first N requests unanswered",
             count("--silent-for", faults.silentForFirst))
      .Value("--silent-after", "N", "fall silent after N replies",
             count("--silent-after", faults.silentAfter))
      .Value("--drop-every", "N", "lose every Nth reply",
             count("--drop-every", faults.dropEveryNth))
      .Value("--truncate-every", "N", "cut every Nth reply to 5 characters",
             count("--truncate-every", faults.truncateEveryNth))
      .Value("--garbage-every", "N", "put a non-hex value into every Nth read reply",
             count("--garbage-every", faults.garbageEveryNth))
      .Value("--refuse", "PnNNN[,...]", "refuse writes to these parameters",
             parameters("--refuse", faults.refuseWrites))
      .Value("--missing", "PnNNN[,...]", "answer None for these parameters",
             parameters("--missing", faults.missing))
      .Value("--latency", "MS", "wait MS milliseconds before every reply",
             [&faults](const std::string& text) {
               faults.extraLatency = std::chrono::milliseconds(Count("--latency", text));
             })
      .Value("--latency-for", "N", "with --latency, wait before the first N replies only",
             count("--latency-for", faults.latencyForFirst))
      .Flag("--help", "show this text", [&into] { into.showHelp = true; })
      .Flag("--version", "print the version", [&into] { into.showVersion = true; });
  return reader;
}

}  // namespace

SimulatorOptions ParseSimulatorOptions(const std::vector<std::string>& arguments) {
  SimulatorOptions options;
  SimulatorOptionReader(options).Read(arguments, Positionals::kRejected);
  // Alone it would delay nothing, which its user cannot have meant.
  if (options.faults.latencyForFirst > 0 && options.faults.extraLatency.count() == 0) {
    // "--latency 0 --latency-for 3" ends here too: a latency of 0 ms looks the same as one never
    // given.
    throw UsageError("--latency-for needs --latency MS");
  }
  return options;
}

std::string SimulatorUsage() {
  // The table needs fields to bind to even when just its help is wanted; no argument is read into
  // them.
  SimulatorOptions unused;
  return "Usage: qalt-drive-sim [options]\n"
         "Serves a simulated QALT/B drive on a pseudo-terminal and prints its device path.\n"
         "\n"
         "Options:\n" +
         SimulatorOptionReader(unused).Help();
}

}  // namespace qalt
