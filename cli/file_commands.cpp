#include "cli/file_commands.h"

#include <map>

#include "cli/failures.h"
#include "cli/named_diff.h"
#include "cli/terminal_progress.h"
#include "commands/atomic_file.h"
#include "commands/parameter_file.h"
#include "commands/parameter_file_reader.h"
#include "commands/parameter_transfer.h"
#include "commands/transfer_table.h"
#include "values/parameter_number.h"
#include "values/value_store.h"
#include "values/value_text.h"

namespace qalt::cli {
namespace {

std::string Count(std::size_t count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

std::string LoadSummary(const UploadResult& result, const std::string& file) {
  std::string summary =
      "Wrote " + Count(result.written, "parameter", "parameters") + " from " + file;
  if (result.notSent != 0) summary += "; " + std::to_string(result.notSent) + " \"None\" not sent";
  if (result.skipped != 0) {
    summary += "; " + std::to_string(result.skipped) + " without a value not written";
  }
  return summary + ". " + std::string(kRestartDriveMessage) + ".";
}

// The value each parameter that load writes gets from the file: the last record wins.
std::map<std::uint16_t, std::string> UploadedValues(const std::string& file) {
  std::map<std::uint16_t, std::string> values;
  for (CheckedRecord& record : ReadParameterFile(file)) {
    if (IsUploaded(record.number)) values[record.number] = std::move(record.valueText);
  }
  return values;
}

// Value texts name the same word whatever the case of their digits.
bool SameValue(const std::string& a, const std::string& b) {
  if (IsValueText(a) && IsValueText(b)) return ValueTextToUnsigned(a) == ValueTextToUnsigned(b);
  return a == b;
}

ExitCode Report(const std::vector<std::string>& differences, std::size_t compared,
                std::ostream& out) {
  for (const std::string& line : differences) out << line << '\n';
  const std::string parameters = Count(compared, "parameter", "parameters");
  if (differences.empty()) {
    out << "No differences in " << parameters << '\n';
    return kExitSuccess;
  }
  out << std::to_string(differences.size()) << " of " << parameters << " differ\n";
  return kExitRefused;
}

ExitCode DiffFiles(const std::string& firstFile, const std::string& secondFile, std::ostream& out) {
  const std::map<std::uint16_t, std::string> first = UploadedValues(firstFile);
  const std::map<std::uint16_t, std::string> second = UploadedValues(secondFile);
  const auto valueIn = [](const std::map<std::uint16_t, std::string>& values, std::uint16_t n) {
    const auto found = values.find(n);
    return found == values.end() ? std::string("-") : found->second;
  };
  std::vector<std::string> differences;
  std::size_t compared = 0;
  for (const std::uint16_t number : UploadNumbers()) {
    if (first.count(number) == 0 && second.count(number) == 0) continue;
    ++compared;
    const std::string a = valueIn(first, number);
    const std::string b = valueIn(second, number);
    if (!SameValue(a, b)) {
      differences.push_back(ParameterName(number) + " file1=" + a + " file2=" + b);
    }
  }
  return Report(differences, compared, out);
}

// Only what load would send is compared: a "None" record is not sent, so the drive keeps its own.
ExitCode DiffDrive(const CliOptions& options, std::ostream& out, std::ostream& err) {
  const std::map<std::uint16_t, std::string> file = UploadedValues(options.arguments[0]);
  DriveConnection session(options.port);
  session.Connect();
  std::vector<std::string> differences;
  std::size_t compared = 0;
  {
    TerminalProgress progress(err, "Reading Parameters...");
    for (const TransferRow& row : TransferTable) {
      for (const std::uint16_t number : NumbersOf(row.upload)) {
        const auto record = file.find(number);
        if (record == file.end() || record->second == kMissingValue) continue;
        ++compared;
        const std::string onDrive = ReadValueText(session.Link(), number);
        if (!SameValue(record->second, onDrive)) {
          differences.push_back(ParameterName(number) + " file=" + record->second +
                                " drive=" + onDrive);
        }
      }
      if (row.progress) progress.Show(*row.progress);
    }
  }
  return Report(differences, compared, out);
}

}  // namespace

ExitCode RunSave(DriveConnection& session, const std::vector<std::string>& args, std::ostream& out,
                 std::ostream& err) {
  if (args.size() != 1) throw UsageError("save needs a file name, e.g. save drive.qalt");
  const std::string target = WithParameterFileExtension(args[0]);
  session.Connect();
  ValueStore store;
  {
    TerminalProgress progress(err, "Downloading Parameters...");
    ReadAllParameters(session.Link(), store, progress.Step());
  }
  std::string content;
  try {
    content = FormatParameterFile(store);
  } catch (const std::runtime_error& error) {
    // Every text in the store came from the drive: one a file cannot hold is a garbled reply.
    throw DriveReplyError(error.what());
  }
  WriteFileAtomically(target, content);
  out << "Saved " << kTransferCount << " parameters to " << target << '\n';
  return kExitSuccess;
}

ExitCode RunLoad(DriveConnection& session, const std::vector<std::string>& args, std::ostream& out,
                 std::ostream& err) {
  if (args.size() != 1) throw UsageError("load needs a parameter file, e.g. load drive.qalt");
  const std::vector<CheckedRecord> records = ReadParameterFile(args[0]);
  session.Connect();
  ValueStore store;
  StoreCheckedRecords(records, store);
  UploadResult result;
  {
    TerminalProgress progress(err, "Uploading Parameters...");
    result = UploadParameters(session.Link(), store, progress.Step());
  }
  if (result.refused) {
    err << "qaltctl: " << RefusalMessage(result) << '\n';
    return kExitRefused;
  }
  out << LoadSummary(result, args[0]) << '\n';
  return kExitSuccess;
}

ExitCode RunDiff(const CliOptions& options, std::ostream& out, std::ostream& err) {
  const std::vector<std::string>& args = options.arguments;
  if (WantsNamedDiff(args)) return RunNamedDiff(options, out, err);
  if (args.size() == 2) return DiffFiles(args[0], args[1], out);
  if (args.size() != 1) {
    throw UsageError("diff needs a parameter file and --port PORT, or two parameter files");
  }
  if (options.port.empty()) {
    throw UsageError("diff FILE needs --port PORT; diff FILE1 FILE2 compares two files");
  }
  return DiffDrive(options, out, err);
}

}  // namespace qalt::cli
