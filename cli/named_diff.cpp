// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/named_diff.h"

#include <algorithm>
#include <optional>

#include "catalogue/catalogue.h"
#include "cli/drive_connection.h"
#include "cli/terminal_progress.h"
#include "core/option_reader.h"
#include "core/usage_error.h"
#include "parameter_files/parameter_comparison.h"
#include "parameter_files/parameter_file_reader.h"
#include "parameter_files/parameter_transfer.h"
#include "storage/window_language.h"
#include "values/parameter_number.h"
#include "values/value_store.h"

namespace qalt::cli {
namespace {

// Compares a parameter file with a drive or with a second file and prints every differing
// parameter with its description and both values. Both ways produce a ParameterComparison and hand
// it to Report, which prints it and picks the exit code. The first file is the incoming side
// throughout, and the drive or second file the current one. A caller is expected to choose the way
// by NamedDiffFileCount: PrepareNamedDiff refuses anything but one file, while RunNamedDiffFiles
// relies on there being two.
struct NamedDiffOptions {
  std::vector<std::string> files;
  // Without --lang, the window's language.
  std::optional<std::int32_t> language;
};

NamedDiffOptions ParseNamedDiffOptions(const std::vector<std::string>& args) {
  NamedDiffOptions options;
  OptionReader reader("diff");
  // The handler has nothing to store, since WantsNamedDiff looks for --names itself; the flag is
  // declared so that the reader accepts it.
  reader.Flag("--names", "print descriptions and shown values", [] {})
      .Value("--lang", "LANG", "en or zh", [&](const std::string& language) {
        if (language != "en" && language != "zh") throw UsageError("--lang takes en or zh");
        options.language = language == "en" ? kEnglish : kTraditionalChinese;
      });
  options.files = reader.Read(args, Positionals::kCollected);
  return options;
}

std::int32_t LanguageOf(const NamedDiffOptions& options) {
  // The window's language is looked up only when --lang was not given.
  return options.language ? *options.language : WindowLanguage();
}

std::string TextOrAbsent(const std::string& text) {
  // A side without a text shows as "drive=-", which keeps the column from looking cut off.
  return text.empty() ? "-" : text;
}

// "Pn304 file=F448 drive=0BB8  Internal speed 1: file -3000, drive 3000 RPM"
std::string NamedLine(const ParameterDifference& difference, const std::string& incomingLabel,
                      const std::string& currentLabel, std::int32_t language) {
  const std::string unit = ParameterUnit(difference.number);
  // "---" stands for no unit here, just as an empty text does. With the unit RPM a value reads
  // "3000 RPM", without one just "3000"; the space belongs to the unit so that none is left
  // trailing.
  const std::string inUnit = unit.empty() || unit == "---" ? "" : " " + unit;
  std::string description = ParameterDescription(difference.number, language);
  if (description.empty()) description = "(on no sheet)";
  return ParameterName(difference.number) + " " + incomingLabel + "=" +
         TextOrAbsent(difference.incomingText) + " " + currentLabel + "=" +
         TextOrAbsent(difference.currentText) + "  " + description + ": " + incomingLabel + " " +
         difference.incomingShown + inUnit + ", " + currentLabel + " " + difference.currentShown +
         inUnit;
}

// Differences end in kExitRefused although the comparison itself succeeded, so a script can tell
// equal from different by the exit code alone. The count printed is of the parameters compared, as
// in "2 of 300 parameters differ".
ExitCode Report(const ParameterComparison& comparison, const std::string& incomingLabel,
                const std::string& currentLabel, std::int32_t language, std::ostream& out) {
  for (const ParameterDifference& difference : comparison.differences) {
    out << NamedLine(difference, incomingLabel, currentLabel, language) << '\n';
  }
  const std::string parameters = std::to_string(comparison.compared) +
                                 (comparison.compared == 1 ? " parameter" : " parameters");
  if (comparison.differences.empty()) {
    out << "No differences in " << parameters << '\n';
    return kExitSuccess;
  }
  out << comparison.differences.size() << " of " << parameters << " differ\n";
  return kExitRefused;
}

}  // namespace

bool WantsNamedDiff(const std::vector<std::string>& args) {
  return std::find(args.begin(), args.end(), "--names") != args.end();
}

bool ChoosesLanguage(const std::vector<std::string>& args) {
  // Options end at "--": after it, "--lang" would be a file's name.
  const auto end = std::find(args.begin(), args.end(), "--");
  return std::any_of(args.begin(), end, [](const std::string& arg) {
    // Matches both "--lang en" and "--lang=en"; the equals sign in the prefix keeps a longer
    // option such as "--language" from matching.
    return arg == "--lang" || arg.starts_with("--lang=");
  });
}

std::size_t NamedDiffFileCount(const std::vector<std::string>& args) {
  // Runs the full parse, so bad options throw a usage error here already.
  return ParseNamedDiffOptions(args).files.size();
}

ExitCode RunNamedDiffFiles(const std::vector<std::string>& args, std::ostream& out) {
  const NamedDiffOptions named = ParseNamedDiffOptions(args);
  // The second file in the place of the drive, as the plain two-file diff has it.
  const ParameterComparison comparison =
      CompareValueTexts(UploadedValueTexts(ReadParameterFile(named.files[1]), true),
                        UploadedValueTexts(ReadParameterFile(named.files[0]), true));
  return Report(comparison, "file1", "file2", LanguageOf(named), out);
}

DriveCommand PrepareNamedDiff(const std::vector<std::string>& args) {
  const NamedDiffOptions named = ParseNamedDiffOptions(args);
  if (named.files.size() != 1) {
    throw UsageError("diff needs a parameter file and --port PORT, or two parameter files");
  }
  // The file is read and the language settled while preparing, before any connection. Every drive
  // the command then runs on is compared with the same records.
  const std::vector<CheckedRecord> file = ReadParameterFile(named.files[0]);
  return [file, language = LanguageOf(named)](DriveConnection& session, CommandIo& io) {
    session.Connect();
    // Local to each run: the same command may run on several ports' threads at once, and each
    // needs a store of its own.
    ValueStore drive{CatalogueValueSets()};
    {
      // The block closes the progress display before the report is printed.
      ProgressScope progress(io.progress, "Reading Parameters...");
      ReadAllParameters(session.Link(), drive, progress.Step());
    }
    const ParameterComparison comparison = CompareDriveWithFile(drive, file);
    if (!comparison.differences.empty()) {
      // RunOnePort shows this text as the port's result in place of "exit code N". Without
      // differences it stays empty and the port ends as "ok".
      io.outcome = std::to_string(comparison.differences.size()) + " differ";
    }
    return Report(comparison, "file", "drive", language, io.out);
  };
}

}  // namespace qalt::cli
