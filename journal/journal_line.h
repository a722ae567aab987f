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

// The same record as a line of comma-separated values under kCsvHeader, quoted where a field
// holds a comma, a quote or a line break. The value texts (model, version, before, after and
// shown) are written as formulas that give the text, ="0190" (quoted: "=""0190"""), so that a
// spreadsheet shows them as written rather than as numbers or dates; an empty one is empty.
inline constexpr std::string_view kCsvHeader =
    "time,port,model,version,parameter,before,after,shown,accepted,cause,backup";
std::string ToCsvLine(const WriteRecord& record);

}  // namespace qalt
