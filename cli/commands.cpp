// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/commands.h"

#include "catalogue/catalogue.h"
#include "cli/cli_options.h"
#include "cli/failures.h"
#include "editing/edit_check.h"
#include "editing/parameter_rules.h"
#include "editing/sheet_refresh.h"
#include "journal/write_record.h"
#include "values/parameter_number.h"
#include "values/value_store.h"
#include "values/value_text.h"

namespace qalt::cli {
namespace {

// Prepares the commands that probe a drive, read parameters, write a value text, and set a value
// typed as in the grid. Each Prepare function checks its arguments at once and returns a lambda
// that connects before it touches the link. PrepareSet also fills a local ValueStore from the
// drive, so that CheckEdit judges the entry against the limits in force. The two writing commands
// set the history's cause before the write, and share Refused and NoteRestart for what follows it.
std::uint16_t ParameterArgument(const std::string& text) {
  const auto number = ParseParameterName(text);
  if (!number || !HasSlot(*number)) throw UsageError("not a parameter: " + text);
  return *number;
}

// The write the drive did not confirm, said on `err` and noted for a summary.
ExitCode Refused(CommandIo& io, const std::string& name, const std::string& valueText) {
  io.err << "qaltctl: the drive refused " << valueText << " for " << name << '\n';
  io.outcome = "refused at " + name;
  return kExitRefused;
}

// A value the drive took that acts only after it restarts: said on `err`, as the window marks it.
void NoteRestart(CommandIo& io, std::uint16_t number) {
  // A number without a catalogue row gives null here and gets no restart notice.
  const CatalogueRow* row = FindRow(number);
  if (row && TakesEffectAfterRestart(*row)) {
    io.err << "qaltctl: " << ParameterName(number) << " takes effect after the drive restarts\n";
  }
}

// The stored value and the run-time limits as the grid would hold them after a refresh.
void ReadForCheck(DriveLink& link, const ParameterRule& rule, ValueStore& store) {
  store.StoreDriveText(rule.number, ReadValueText(link, rule.number));
  // When both limits are fixed the stored value is enough, and the second read from the drive is
  // saved.
  if (!rule.min.runtime && !rule.max.runtime) return;
  store.StoreDriveText(kMaxSpeedParameter, ReadValueText(link, kMaxSpeedParameter));
  // Runs after the maximum speed is in the store, since the limits are worked out from there. The
  // integer division gives the hundreds group: 305 becomes 3.
  ApplyMaxSpeedLimits(store, static_cast<std::uint16_t>(rule.number / 100));
}

}  // namespace

DriveCommand PrepareProbe(const std::vector<std::string>& args) {
  if (!args.empty()) throw UsageError("probe takes no arguments");
  return [](DriveConnection& session, CommandIo& io) {
    session.Connect();
    io.out << "connected\n";
    return kExitSuccess;
  };
}

DriveCommand PrepareRead(const std::vector<std::string>& args) {
  if (args.empty()) throw UsageError("read needs at least one parameter, e.g. Pn904");
  std::vector<std::uint16_t> numbers;
  // All names are checked before the lambda exists, so one bad name stops the command before
  // anything is read. A name given twice is read and printed twice.
  for (const std::string& arg : args) numbers.push_back(ParameterArgument(arg));
  return [numbers](DriveConnection& session, CommandIo& io) {
    session.Connect();
    for (const std::uint16_t number : numbers) {
      // Pn000 came with the connection's identity, and a read writes nothing.
      const std::string text =
          number == kModelParameter ? session.Model() : ReadValueText(session.Link(), number);
      // Printed as each value arrives, so if a later read throws, the earlier lines are already
      // out.
      io.out << ParameterName(number) << ' ' << text << '\n';
    }
    return kExitSuccess;
  };
}

DriveCommand PrepareWrite(const std::vector<std::string>& args) {
  if (args.size() != 2)
    throw UsageError("write needs a parameter and a value text, e.g. Pn100 07D0");
  const std::uint16_t number = ParameterArgument(args[0]);
  if (!IsValueText(args[1])) {
    throw UsageError("not a value text: " + args[1] + " (four hexadecimal digits, e.g. 07D0)");
  }
  return [number, valueText = args[1]](DriveConnection& session, CommandIo& io) {
    session.Connect();
    session.History().SetCause(kCauseWrite);
    // DecidedIn() is asked for after Connect, because until a first connection is made it holds
    // kNoConnection.
    if (!session.Link()
             .WriteParameter(ConfirmedWrite::Entry(session.DecidedIn(), number, valueText))
             .Written()) {
      return Refused(io, ParameterName(number), valueText);
    }
    io.out << ParameterName(number) << ' ' << valueText << '\n';
    NoteRestart(io, number);
    return kExitSuccess;
  };
}

DriveCommand PrepareSet(const std::vector<std::string>& args) {
  if (args.size() != 2) throw UsageError("set needs a parameter and a value, e.g. Pn100 2000");
  const std::uint16_t number = ParameterArgument(args[0]);
  // The lambda keeps this pointer, so the rule must live until the command has run.
  const ParameterRule* rule = FindRule(number);
  if (!rule) throw UsageError(ParameterName(number) + " cannot be edited");
  return [rule, entry = args[1]](DriveConnection& session, CommandIo& io) {
    session.Connect();
    ValueStore store{CatalogueValueSets()};
    InterpretDriveReplies([&] { ReadForCheck(session.Link(), *rule, store); });
    const EditVerdict verdict = CheckEdit(*rule, entry, store);
    const std::string name = ParameterName(rule->number);
    switch (verdict.kind) {
      // Success without a write: the drive already holds the value, so no restart notice follows
      // either.
      case EditVerdict::Unchanged:
        io.out << name << ' ' << verdict.valueText << " (unchanged)\n";
        return kExitSuccess;
      case EditVerdict::Rejected:
        io.err << verdict.message << '\n';
        io.outcome = "out of range";
        return kExitRefused;
      // The only verdict that leaves the switch and goes on to the write.
      case EditVerdict::Accepted:
        break;
    }
    store.StoreEnteredText(rule->number, verdict.valueText);
    session.History().SetCause(kCauseSet);
    if (!session.Link()
             .WriteParameter(
                 ConfirmedWrite::Entry(session.DecidedIn(), rule->number, verdict.valueText))
             .Written()) {
      return Refused(io, name, verdict.valueText);
    }
    io.out << name << ' ' << verdict.valueText << '\n';
    NoteRestart(io, rule->number);
    return kExitSuccess;
  };
}

}  // namespace qalt::cli
