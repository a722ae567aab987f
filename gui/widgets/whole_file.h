// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <filesystem>
#include <string_view>

namespace qalt {

// A name a file dialog gave, as the file system's path.
std::filesystem::path FileSystemPath(const QString& name);

// Writes `content` as the whole file `name`, or leaves what was there: a failure part-way leaves
// no truncated file. Throws FileWriteError, whose message names the file and says why in the
// window's language.
void WriteWholeFile(const QString& name, std::string_view content);

}  // namespace qalt
