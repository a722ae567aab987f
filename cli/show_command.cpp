// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/show_command.h"

#include <functional>
#include <optional>
#include <vector>

#include "catalogue/catalogue.h"
#include "catalogue/drive_model.h"
#include "catalogue/sheet_fill.h"
#include "catalogue/text_grid.h"
#include "cli/cli_options.h"
#include "cli/failures.h"
#include "cli/file_model.h"
#include "cli/text_table.h"
#include "core/option_reader.h"
#include "core/shared_state.h"
#include "editing/sheet_refresh.h"
#include "parameter_files/edited_parameter_file.h"
#include "parameter_files/parameter_file_reader.h"
#include "values/conversion_error.h"
#include "values/parameter_number.h"
#include "values/value_store.h"
#include "values/value_text.h"

namespace qalt::cli {
namespace {

// Prints parameter sheets as text, from a file or from a drive. Both routes parse the same
// ShowOptions, fill a fresh ValueStore and end in PrintSheets, which calls a SheetSource before
// each sheet. For a file the store is filled beforehand and the source does nothing; for a drive
// the source refreshes the sheet about to be printed. Which sheets appear follows from --sheet or
// else from the model.
struct ShowOptions {
  std::string file;
  std::optional<int> sheet;
  std::int32_t language = SharedState{}.DisplayLanguage;  // the sheet language built in
  bool tabSeparated = false;
};

ShowOptions ParseShowOptions(const std::vector<std::string>& args) {
  ShowOptions options;
  OptionReader reader("show");
  reader
      .Value("--sheet", "N", "the sheet to show, 0 to 9",
             [&](const std::string& sheet) {
               // The length is tested first, so an empty text never reaches sheet[0], and "10" or
               // "-1" is refused. A text of "7" passes and gives '7' - '0' = 7.
               if (sheet.size() != 1 || sheet[0] < '0' || sheet[0] > '9') {
                 throw UsageError("--sheet takes 0 to 9, not " + sheet);
               }
               options.sheet = sheet[0] - '0';
             })
      .Value("--lang", "LANG", "en or zh",
             [&](const std::string& language) {
               if (language != "en" && language != "zh") throw UsageError("--lang takes en or zh");
               options.language = language == "en" ? 0 : 1;
             })
      .Value("--format", "FORMAT", "text or tsv", [&](const std::string& format) {
        if (format != "text" && format != "tsv") throw UsageError("--format takes text or tsv");
        options.tabSeparated = format == "tsv";
      });
  const std::vector<std::string> files = reader.Read(args, Positionals::kCollected);
  if (files.size() > 1) throw UsageError("show does not take " + files[1]);
  if (!files.empty()) options.file = files.front();
  return options;
}

std::vector<int> SheetsOfFile(const ShowOptions& options, const ValueStore& store) {
  // A sheet picked by the user is returned before ModelOfFile is called, so the file's model plays
  // no part then.
  if (options.sheet) return {*options.sheet};
  return SheetsOfModel(ModelOfFile(store, "; pick a sheet with --sheet"));
}

// Each sheet is read from the drive just before it is printed, as a tab change would read it.
using SheetSource = std::function<void(int sheet)>;

// Each pass reads, fills, checks and only then prints, so a failure on the third sheet leaves the
// first two already in `out`.
void PrintSheets(const ShowOptions& options, const std::vector<int>& sheets,
                 const SheetSource& read, const ValueStore& store, std::ostream& out) {
  bool first = true;
  for (const int sheet : sheets) {
    read(sheet);
    TextGrid grid;
    const std::vector<UnreadableValue> unreadable =
        FillSheet(static_cast<std::uint16_t>(sheet), store, options.language, grid);
    // A table with a value that is no number is not printed: the failure names it.
    if (!unreadable.empty()) throw ConversionError(unreadable.front().text);
    std::vector<std::vector<std::string>> rows;
    for (int row = 0; row < grid.RowCount(); ++row) rows.push_back(grid.Row(row));
    if (!first) out << '\n';
    first = false;
    if (options.tabSeparated) {
      PrintTabSeparated(rows, out);
    } else {
      out << SheetCaption(sheet) << '\n';
      PrintAligned(rows, out);
    }
  }
}

}  // namespace

// Parses all the arguments, so a bad option throws here already, before a route is chosen.
bool ShowNeedsDrive(const std::vector<std::string>& args) {
  return ParseShowOptions(args).file.empty();
}

ExitCode RunShowFile(const std::vector<std::string>& args, std::ostream& out) {
  const ShowOptions options = ParseShowOptions(args);
  ValueStore store{CatalogueValueSets()};
  // The file goes through the reader of File > Open and `load`: what they refuse, show refuses.
  StoreCheckedRecords(ReadParameterFile(options.file), store);
  // Works on the store alone, so it has to come after the file's records are in it.
  ApplyFileSpeedLimits(store);
  PrintSheets(
      options, SheetsOfFile(options, store), [](int) {}, store, out);
  return kExitSuccess;
}

DriveCommand PrepareShow(const std::vector<std::string>& args) {
  const ShowOptions options = ParseShowOptions(args);
  // The arguments were parsed above, so a usage error surfaces before any connection. The command
  // runs after PrepareShow has returned, hence its own copy of `options`.
  return [options](DriveConnection& session, CommandIo& io) {
    session.Connect();
    ValueStore store{CatalogueValueSets()};
    InterpretDriveReplies([&] {
      const std::uint16_t model = IdentifyDriveModel(session.Link(), store);
      const std::vector<int> sheets =
          options.sheet ? std::vector<int>{*options.sheet} : SheetsOfModel(model);
      // Capturing by reference is enough: the source is called only inside PrintSheets below,
      // while `session` and `store` are still alive.
      const SheetSource read = [&](int sheet) {
        RefreshParameterSheet(session.Link(), store, static_cast<std::uint16_t>(sheet));
      };
      PrintSheets(options, sheets, read, store, io.out);
    });
    return kExitSuccess;
  };
}

}  // namespace qalt::cli
