// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/file_commands.h"

#include <map>
#include <memory>

#include "catalogue/catalogue.h"
#include "cli/cli_options.h"
#include "cli/failures.h"
#include "cli/per_drive_file.h"
#include "cli/terminal_progress.h"
#include "core/option_reader.h"
#include "editing/speed_limit_check.h"
#include "journal/write_record.h"
#include "operations/upload_with_backup.h"
#include "parameter_files/atomic_file.h"
#include "parameter_files/parameter_file.h"
#include "parameter_files/parameter_file_reader.h"
#include "parameter_files/parameter_transfer.h"
#include "parameter_files/transfer_table.h"
#include "values/parameter_number.h"
#include "values/value_store.h"
#include "values/value_text.h"

namespace qalt::cli {
namespace {

// Carries out save, load and both forms of diff. The Prepare functions check the arguments, and
// for load and diff read the file, before they return a command that owns copies of what it needs;
// a bad file therefore fails before that command touches a drive. The returned command connects
// first, then transfers or compares, and reports through its CommandIo. Both diffs take the file's
// values from UploadedValues, compare them with SameValue and end in Report, so they agree on what
// counts as a difference.
std::string Count(std::size_t count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

std::string LoadSummary(const UploadResult& result, const std::string& file) {
  // The two counts after the first appear only when they are not zero: 3 written, 1 not sent and 0
  // skipped gives "Wrote 3 parameters from FILE; 1 "None" not sent." and then the restart message.
  std::string summary =
      "Wrote " + Count(result.written, "parameter", "parameters") + " from " + file;
  if (result.notSent != 0) summary += "; " + std::to_string(result.notSent) + " \"None\" not sent";
  if (result.skipped != 0) {
    summary += "; " + std::to_string(result.skipped) + " without a value not written";
  }
  return summary + ". " + std::string(kRestartDriveMessage) + ".";
}

// The value each parameter that load writes gets from the file.
std::map<std::uint16_t, std::string> UploadedValues(const std::string& file) {
  std::map<std::uint16_t, std::string> values;
  for (CheckedRecord& record : ReadParameterFile(file)) {
    // "None" records are kept here, and each caller decides what they mean. Should a number occur
    // twice, the later record replaces the earlier.
    if (IsUploaded(record.number)) values[record.number] = std::move(record.valueText);
  }
  return values;
}

// Value texts name the same word whatever the case of their digits.
bool SameValue(const std::string& a, const std::string& b) {
  // "00ab" and "00AB" are equal as numbers. "None" and the "-" of a missing record are not
  // numbers, so they fall through to the plain comparison and equal only themselves.
  if (IsValueText(a) && IsValueText(b)) return ValueTextToUnsigned(a) == ValueTextToUnsigned(b);
  return a == b;
}

ExitCode Report(const std::vector<std::string>& differences, std::size_t compared,
                std::ostream& out) {
  for (const std::string& line : differences) out << line << '\n';
  const std::string parameters = Count(compared, "parameter", "parameters");
  // Nothing compared also counts as no difference: the line then reads "No differences in 0
  // parameters" and the exit code is 0.
  if (differences.empty()) {
    out << "No differences in " << parameters << '\n';
    return kExitSuccess;
  }
  out << std::to_string(differences.size()) << " of " << parameters << " differ\n";
  return kExitRefused;
}

// What an upload stopped by the user had done, on `err` and for a summary.
ExitCode Stopped(const UploadResult& result, CommandIo& io) {
  io.err << "qaltctl: " << CancelledUploadMessage(result).English() << '\n';
  io.outcome = "stopped: " + std::to_string(result.written) + " written";
  if (result.lastWritten) io.outcome += ", the last " + ParameterName(*result.lastWritten);
  return kExitStopped;
}

// The drive as the upload would leave it: the file's values over those the drive holds, for
// Pn904 and the values whose limits follow it. A "None" record is not sent: the drive's stays.
ValueStore AfterUpload(DriveLink& link, const std::vector<CheckedRecord>& records) {
  // The file's texts go in first, and the drive is asked only for the numbers still empty, so the
  // file's value wins wherever it has one. A "None" record leaves its place empty and is therefore
  // filled from the drive.
  ValueStore after{CatalogueValueSets()};
  for (const CheckedRecord& record : records) {
    if (IsValueText(record.valueText)) after.StoreFileText(record.number, record.valueText);
  }
  // Pn904 is needed as well as the parameters that follow it, since their limits are worked out
  // from it. Other parameters missing from the file are not read, which spares the drive a full
  // download.
  std::vector<std::uint16_t> numbers{kMaxSpeedParameter};
  const std::span<const std::uint16_t> following = ParametersFollowingMaxSpeed();
  numbers.insert(numbers.end(), following.begin(), following.end());
  for (const std::uint16_t number : numbers) {
    if (after.Text(number).empty()) after.StoreDriveText(number, ReadValueText(link, number));
  }
  return after;
}

}  // namespace

ExitCode RunDiffFiles(const std::string& firstFile, const std::string& secondFile,
                      std::ostream& out) {
  const std::map<std::uint16_t, std::string> first = UploadedValues(firstFile);
  const std::map<std::uint16_t, std::string> second = UploadedValues(secondFile);
  // The "-" for a missing record equals neither a value text nor "None", so a parameter that only
  // one file holds is listed, e.g. "file1=0010 file2=-".
  const auto valueIn = [](const std::map<std::uint16_t, std::string>& values, std::uint16_t n) {
    const auto found = values.find(n);
    return found == values.end() ? std::string("-") : found->second;
  };
  std::vector<std::string> differences;
  std::size_t compared = 0;
  for (const std::uint16_t number : UploadNumbers()) {
    // A parameter in neither file is not counted. One that is "None" in either file is, unlike in
    // the diff against a drive.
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

DriveCommand PrepareSave(const std::vector<std::string>& args, std::size_t portCount) {
  if (args.size() != 1) throw UsageError("save needs a file name, e.g. save drive.qalt");
  if (portCount > 1 && args[0].find(kPortPlaceholder) == std::string::npos) {
    throw UsageError(
        "save on several ports needs {port} in the file name, so that each drive "
        "gets a file of its own, e.g. save 'drive-{port}.qalt'");
  }
  // Held by a shared pointer so that copies of the command, and its runs on several ports, all see
  // the same set of names already taken.
  auto claimed = std::make_shared<ClaimedFiles>();
  return [pattern = args[0], claimed](DriveConnection& session, CommandIo& io) {
    session.Connect();
    ValueStore store{CatalogueValueSets()};
    {
      ProgressScope progress(io.progress, "Downloading Parameters...");
      ReadAllParameters(session.Link(), store, progress.Step());
    }
    std::string content;
    try {
      content = FormatParameterFile(store);
    } catch (const std::runtime_error& error) {
      // Every text in the store came from the drive: one a file cannot hold is a garbled reply.
      throw DriveReplyError(error.what());
    }
    // The name can be made only after the download, because {model} is filled from the Pn000 just
    // read. The extension is added before the claim, so that the claim is made on the name really
    // written.
    const std::string target = WithParameterFileExtension(
        FileNameFor(pattern, session.PortName(), store.Text(kModelParameter)));
    // Claimed before writing: the second drive to arrive at a name fails here, and the first
    // drive's file is left as it is.
    if (!claimed->Claim(target)) {
      throw FileWriteError("Not written: another drive of this run has written \"" + target + "\"");
    }
    WriteFileAtomically(target, content);
    io.out << "Saved " << kTransferCount << " parameters to " << target << '\n';
    return kExitSuccess;
  };
}

DriveCommand PrepareLoad(const std::vector<std::string>& args) {
  bool acceptOutside = false;
  OptionReader reader("load");
  reader.Flag(std::string(kAcceptOutsideLimitsOption),
              "upload values outside the limits that follow Pn904", [&] { acceptOutside = true; });
  const std::vector<std::string> files = reader.Read(args, Positionals::kCollected);
  if (files.size() != 1) throw UsageError("load needs a parameter file, e.g. load drive.qalt");
  // Read once, while the command is prepared: a faulty file throws before the command connects,
  // and every drive gets the same records even if the file changes during the run.
  const std::vector<CheckedRecord> records = ReadParameterFile(files[0]);
  return [records, file = files[0], acceptOutside](DriveConnection& session, CommandIo& io) {
    session.Connect();
    // A lower Pn904 changes no other value: the drive would run with speeds past its maximum.
    const ValueStore after = AfterUpload(session.Link(), records);
    const std::vector<OutsideSpeedLimit> outside = ValuesOutsideSpeedLimits(after);
    if (!outside.empty()) {
      // The listing is printed whether or not the option was given; the refusal or the acceptance
      // below continues the same line and ends it.
      io.err << "qaltctl: " << OutsideSpeedLimitsMessage(after, outside).English();
      if (!acceptOutside) {
        io.err << " Nothing was written: a new Pn904 changes no other value, so the drive would "
                  "hold them as they are. Enter them again within the limits, or give "
               << kAcceptOutsideLimitsOption << " to load the file as it is.\n";
        io.outcome = "refused: outside the limits of Pn904";
        return kExitRefused;
      }
      io.err << " Uploading them as they are (" << kAcceptOutsideLimitsOption << ").\n";
    }
    // A fresh store with the file's records alone. `after` will not do for the upload, as it also
    // holds values read from the drive.
    ValueStore store{CatalogueValueSets()};
    StoreCheckedRecords(records, store);
    UploadResult result;
    {
      ProgressScope progress(io.progress, "Uploading Parameters...");
      DriveAccess drive = session.Access(progress.Step());
      result = UploadWithBackup(drive, store, NumbersIn(records), session.DecidedIn(), kCauseLoad);
    }
    // A stop by the user is looked at before a refusal and exits 130, not 1. The summary below is
    // reached only when neither happened.
    if (result.cancelled) return Stopped(result, io);
    if (result.refused) {
      io.err << "qaltctl: " << RefusalMessage(result).English() << '\n';
      io.outcome = "refused at " + ParameterName(*result.refused);
      return kExitRefused;
    }
    io.out << LoadSummary(result, file) << '\n';
    return kExitSuccess;
  };
}

// Only what load would send is compared: a "None" record is not sent, so the drive keeps its own.
DriveCommand PrepareDiff(const std::vector<std::string>& args) {
  if (args.size() != 1) {
    throw UsageError("diff needs a parameter file and --port PORT, or two parameter files");
  }
  const std::map<std::uint16_t, std::string> file = UploadedValues(args[0]);
  return [file](DriveConnection& session, CommandIo& io) {
    session.Connect();
    std::vector<std::string> differences;
    std::size_t compared = 0;
    {
      ProgressScope progress(io.progress, "Reading Parameters...");
      // Goes through the table in its own order, which is also the order of the lines reported.
      for (const TransferRow& row : TransferTable) {
        for (const std::uint16_t number : NumbersOf(row.upload)) {
          const auto record = file.find(number);
          // Skipped before the count, so the total covers only what is read from the drive: five
          // uploadable records with one "None" among them make "4 parameters".
          if (record == file.end() || record->second == kMissingValue) continue;
          ++compared;
          // A drive that lacks the parameter answers "None", which differs from the file's digits
          // and is listed as a difference.
          const std::string onDrive = ReadValueText(session.Link(), number);
          if (!SameValue(record->second, onDrive)) {
            differences.push_back(ParameterName(number) + " file=" + record->second +
                                  " drive=" + onDrive);
          }
        }
        if (row.progress) progress.Show(*row.progress);
      }
    }
    if (!differences.empty()) io.outcome = std::to_string(differences.size()) + " differ";
    return Report(differences, compared, io.out);
  };
}

}  // namespace qalt::cli
