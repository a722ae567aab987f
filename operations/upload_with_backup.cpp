// SPDX-License-Identifier: GPL-3.0-or-later
#include "operations/upload_with_backup.h"

#include "parameter_files/atomic_file.h"
#include "parameter_files/parameter_file.h"

namespace qalt {

UploadResult UploadWithBackup(DriveAccess& drive, ValueStore& store,
                              const std::set<std::uint16_t>& fileNumbers, const std::string& cause,
                              const UploadBackup& backup) {
  if (!backup.file.empty()) {
    drive.flags.EnterParameterMode();
    ValueStore before;
    ReadAllParameters(drive.link, before, drive.progress);
    std::filesystem::create_directories(backup.file.parent_path());
    WriteFileAtomically(backup.file, FormatParameterFile(before));
  }
  drive.history.SetCause(cause, backup.journalName);
  return UploadParameters(drive.link, store, fileNumbers, drive.progress);
}

}  // namespace qalt
