// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <filesystem>
#include <set>
#include <string>

#include "operations/drive_access.h"
#include "parameter_files/parameter_transfer.h"
#include "values/value_store.h"

namespace qalt {

// Where the drive's own values go before an upload, so that a load can take them back.
struct UploadBackup {
  // The new file; empty for an upload without a backup.
  std::filesystem::path file;
  // The file as the history names it in every write record of the upload.
  std::string journalName;
};

// Uploads the values `store` holds for the parameters of a file (`fileNumbers`) over the
// connection the user chose the file in (`decidedIn`), each write named in the history by
// `cause` and the backup. In another connection nothing is read or written: StaleConnectionError.
// With a backup file the drive's values are read first, in parameter mode, and written to it (its
// folder made if need be): no write goes out unless they are safely on disk, and a failed read or
// write of the backup throws before any. Progress of the backup's read and of the upload goes to
// `drive.progress`.
UploadResult UploadWithBackup(DriveAccess& drive, ValueStore& store,
                              const std::set<std::uint16_t>& fileNumbers, ConnectionEpoch decidedIn,
                              const std::string& cause, const UploadBackup& backup = {});

}  // namespace qalt
