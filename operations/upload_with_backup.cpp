// SPDX-License-Identifier: GPL-3.0-or-later
#include "operations/upload_with_backup.h"

#include <system_error>

#include "catalogue/catalogue.h"
#include "core/translatable.h"
#include "parameter_files/atomic_file.h"
#include "parameter_files/parameter_file.h"
#include "parameter_files/path_text.h"

namespace qalt {
namespace {

// Puts an optional backup of the drive's values in front of an upload. UploadWithBackup first
// checks the connection, then reads the drive into a store of its own and hands that to
// KeepBackup; only when this returns does it name the cause and start the upload. Failures in
// KeepBackup leave as FileWriteError with the note that nothing was written to the drive, which
// holds because no upload has begun by then.
void KeepBackup(const std::filesystem::path& file, const ValueStore& values) {
  std::error_code error;
  std::filesystem::create_directories(file.parent_path(), error);
  if (error) {
    throw FileWriteError(FormatMessage(
        QALT_TRANSLATABLE("CoreText",
                          "Cannot make the folder \"%1\" for the backup: %2. Nothing was written "
                          "to the drive."),
        {PathText(file.parent_path()), error.message()}));
  }
  try {
    // The text is formatted before the file is touched, so values that cannot be saved leave an
    // existing file alone.
    WriteFileAtomically(file, FormatParameterFile(values));
  } catch (const FileWriteError& failure) {
    throw FileWriteError(
        FormatMessage(QALT_TRANSLATABLE("CoreText", "%1. Nothing was written to the drive."),
                      {failure.Message()}));
  } catch (const UnsavableValuesError& refusal) {
    // Its message ends in a sentence of its own.
    throw FileWriteError(
        FormatMessage(QALT_TRANSLATABLE("CoreText", "%1 Nothing was written to the drive."),
                      {refusal.Message()}));
  }
}

}  // namespace

UploadResult UploadWithBackup(DriveAccess& drive, ValueStore& store,
                              const std::set<std::uint16_t>& fileNumbers, ConnectionEpoch decidedIn,
                              const std::string& cause, const UploadBackup& backup) {
  // A backup of another drive than the one the file was chosen for would be kept for nothing.
  if (decidedIn != drive.link.Connection()) {
    throw StaleConnectionError(FormatMessage(QALT_TRANSLATABLE(
        "CoreText",
        "Nothing was written: the file was chosen while another connection to a drive was open, "
        "and the drive answering now may be another one.")));
  }
  if (!backup.file.empty()) {
    drive.flags.EnterParameterMode();
    // A separate store, since reading into `store` would replace the very values about to be
    // uploaded.
    ValueStore before{CatalogueValueSets()};
    ReadAllParameters(drive.link, before, drive.progress);
    KeepBackup(backup.file, before);
  }
  // Set after the backup's read and before the first write, so that the upload's records carry
  // this cause and backup name.
  drive.history.SetCause(cause, backup.journalName);
  return UploadParameters(drive.link, store, fileNumbers, decidedIn, drive.progress);
}

}  // namespace qalt
