// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/widgets/whole_file.h"

#include <QFileInfo>

#include "parameter_files/atomic_file.h"

namespace qalt {

// Turns a Qt file name into a native path and writes content through the atomic writer, whose
// exceptions reach the caller.
std::filesystem::path FileSystemPath(const QString& name) {
  return QFileInfo(name).filesystemFilePath();
}

void WriteWholeFile(const QString& name, std::string_view content) {
  WriteFileAtomically(FileSystemPath(name), content);
}

}  // namespace qalt
