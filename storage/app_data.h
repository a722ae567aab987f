// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace qalt {

// The folder where the program and qaltctl keep what they write for the user: the journal of
// writes and the backups taken before an upload. The platform's application-data folder, unless
// the user's settings name another ("dataFolder").
QString DataFolder();

// The journal of every write, shared by the program and qaltctl.
QString JournalPath();

// The user's settings file of the program and qaltctl.
inline constexpr auto kSettingsOrganization = "QALT";
inline constexpr auto kSettingsApplication = "qalt";

}  // namespace qalt
