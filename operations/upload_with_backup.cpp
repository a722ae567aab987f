// SPDX-License-Identifier: GPL-3.0-or-later
#include "operations/upload_with_backup.h"

#include <system_error>

#include "parameter_files/atomic_file.h"
#include "parameter_files/parameter_file.h"
#include "parameter_files/path_text.h"

namespace qalt {
namespace {

constexpr const char* kNothingWritten = " Nothing was written to the drive.";

void KeepBackup(const std::filesystem::path& file, const ValueStore& values) {
  std::error_code error;
  std::filesystem::create_directories(file.parent_path(), error);
  if (error) {
    throw FileWriteError("Cannot make the folder \"" + PathText(file.parent_path()) +
                         "\" for the backup: " + error.message() + "." + kNothingWritten);
  }
  try {
    WriteFileAtomically(file, FormatParameterFile(values));
  } catch (const FileWriteError& failure) {
    throw FileWriteError(std::string(failure.what()) + "." + kNothingWritten);
  }
}

}  // namespace

UploadResult UploadWithBackup(DriveAccess& drive, ValueStore& store,
                              const std::set<std::uint16_t>& fileNumbers, const std::string& cause,
                              const UploadBackup& backup) {
  if (!backup.file.empty()) {
    drive.flags.EnterParameterMode();
    ValueStore before;
    ReadAllParameters(drive.link, before, drive.progress);
    KeepBackup(backup.file, before);
  }
  drive.history.SetCause(cause, backup.journalName);
  return UploadParameters(drive.link, store, fileNumbers, drive.progress);
}

}  // namespace qalt
