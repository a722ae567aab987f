// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <cstdint>

namespace qalt {

// The folder where the program and qaltctl keep what they write for the user: the journal of
// writes and the backups taken before an upload. The platform's application-data folder, unless
// the user's preferences name another ("dataFolder").
QString DataFolder();

// The journal of every write, shared by the program and qaltctl.
QString JournalPath();

// The size at which the journal starts a new file: the preference journalMaxMegabytes, a whole
// number of megabytes up to kLargestJournalMegabytes (a larger one is taken as that); the
// default when the preference is missing, zero or not a whole number.
inline constexpr auto kJournalSizeKey = "journalMaxMegabytes";
inline constexpr int kLargestJournalMegabytes = 1024;
std::uintmax_t JournalSizeLimit();

// The user's preferences file of the program and qaltctl: qalt/qalt.ini in the user's
// configuration folder (~/.config on Linux, AppData\Roaming on Windows), the same folder name as
// the data folder's.
inline constexpr auto kPreferencesOrganization = "qalt";
inline constexpr auto kPreferencesApplication = "qalt";

// Earlier versions kept the preferences file in a folder named "QALT". When the user has no
// preferences file of this version yet, the earlier one is copied over once and left in place (for
// an earlier version still installed). Call it before the preferences are first read.
void TakeOverEarlierPreferences();

}  // namespace qalt
