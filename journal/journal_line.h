// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "journal/write_record.h"

namespace qalt {

// A record as one line of the journal: a JSON object with every field, in a fixed order, and no
// line break inside.
std::string ToJournalLine(const WriteRecord& record);

// A line the journal holds, read back; nothing for a line that is not one (a line cut short when
// the disk filled, or text from elsewhere).
std::optional<WriteRecord> ParseJournalLine(std::string_view line);

// The same record as a line of comma-separated values under kCsvHeader.
inline constexpr std::string_view kCsvHeader =
    "time,port,model,version,parameter,before,after,shown,accepted,cause,backup";
std::string ToCsvLine(const WriteRecord& record);

}  // namespace qalt
