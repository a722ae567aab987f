// SPDX-License-Identifier: GPL-3.0-or-later
#include "journal/journal_line.h"

#include <cctype>
#include <cstdio>
#include <map>

#include "values/parameter_number.h"

namespace qalt {
namespace {

// Escapes line breaks as well as quotes and backslashes, because JournalFile::ReadAll splits the
// journal at line breaks: a raw one in a value would tear its record in two.
// FlatObjectReader::String undoes the escapes written here, so the two must change together.
std::string JsonString(std::string_view text) {
  std::string quoted = "\"";
  for (const char c : text) {
    switch (c) {
      case '"':
        quoted += "\\\"";
        break;
      case '\\':
        quoted += "\\\\";
        break;
      case '\n':
        quoted += "\\n";
        break;
      case '\r':
        quoted += "\\r";
        break;
      case '\t':
        quoted += "\\t";
        break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          char escaped[8];
          std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
          quoted += escaped;
        } else {
          quoted += c;
        }
    }
  }
  return quoted + "\"";
}

// Reads the flat objects ToJournalLine writes: string, number and boolean values only.
class FlatObjectReader {
 public:
  // The reader holds a view, not a copy, so the text must outlive it. Read leaves at_ where it
  // stopped, so a reader serves for one Read.
  explicit FlatObjectReader(std::string_view text) : text_(text) {}

  // Values lose their JSON type: true and "true" both come back as the text true. When a key
  // occurs twice, the last value counts. A syntax error anywhere refuses the whole object, so a
  // line cut short gives nothing rather than some of its fields.
  std::optional<std::map<std::string, std::string>> Read() {
    std::map<std::string, std::string> fields;
    SkipSpace();
    if (!Take('{')) return std::nullopt;
    SkipSpace();
    if (Take('}')) return fields;
    // A comma calls for another pair, so {"a":1,} fails at the missing key.
    do {
      SkipSpace();
      std::optional<std::string> key = String();
      SkipSpace();
      if (!key || !Take(':')) return std::nullopt;
      SkipSpace();
      std::optional<std::string> value = Value();
      if (!value) return std::nullopt;
      fields[*key] = *value;
      SkipSpace();
    } while (Take(','));
    if (!Take('}')) return std::nullopt;
    SkipSpace();
    // Anything but space after the closing brace refuses the line, so the first of two objects on
    // one line is not taken for the whole.
    if (at_ != text_.size()) return std::nullopt;
    return fields;
  }

 private:
  // Leaves at_ alone when the character differs or the text has ended, so a caller can go on to
  // try another character.
  bool Take(char c) {
    if (at_ < text_.size() && text_[at_] == c) {
      ++at_;
      return true;
    }
    return false;
  }
  void SkipSpace() {
    while (at_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[at_]))) ++at_;
  }
  // Expects at_ on the opening quote and returns the text unescaped. Text that ends before the
  // closing quote gives nothing, as in a line cut inside a value.
  std::optional<std::string> String() {
    if (!Take('"')) return std::nullopt;
    std::string text;
    while (at_ < text_.size()) {
      const char c = text_[at_++];
      if (c == '"') return text;
      if (c != '\\') {
        text += c;
        continue;
      }
      if (at_ >= text_.size()) return std::nullopt;
      const char escaped = text_[at_++];
      switch (escaped) {
        case 'n':
          text += '\n';
          break;
        case 'r':
          text += '\r';
          break;
        case 't':
          text += '\t';
          break;
        case 'u': {
          if (at_ + 4 > text_.size()) return std::nullopt;
          unsigned code = 0;
          for (int i = 0; i < 4; ++i) {
            const char digit = text_[at_++];
            if (!std::isxdigit(static_cast<unsigned char>(digit))) return std::nullopt;
            code = code * 16 + static_cast<unsigned>(std::isdigit(digit)
                                                         ? digit - '0'
                                                         : std::tolower(digit) - 'a' + 10);
          }
          // Only control characters are written this way.
          if (code >= 0x80) return std::nullopt;
          text += static_cast<char>(code);
          break;
        }
        // Takes in the quote and the backslash, which JsonString writes as themselves after a
        // backslash.
        default:
          text += escaped;
      }
    }
    return std::nullopt;
  }
  // A bare word runs over letters, digits and minus signs, enough for true, false and whole
  // numbers. In 1.5 it stops at the point, and Read then refuses the object because neither a
  // comma nor a brace follows.
  std::optional<std::string> Value() {
    if (at_ < text_.size() && text_[at_] == '"') return String();
    const std::size_t start = at_;
    while (at_ < text_.size() &&
           (std::isalnum(static_cast<unsigned char>(text_[at_])) || text_[at_] == '-')) {
      ++at_;
    }
    if (at_ == start) return std::nullopt;
    return std::string(text_.substr(start, at_ - start));
  }

  std::string_view text_;
  std::size_t at_ = 0;
};

// Text without a comma, quote or line break goes out as it is; otherwise it is enclosed in quotes
// and its own are doubled: a"b becomes "a""b".
std::string CsvField(std::string_view text) {
  if (text.find_first_of(",\"\n\r") == std::string_view::npos) return std::string(text);
  std::string quoted = "\"";
  for (const char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + "\"";
}

// A value text as a formula that gives the text: ="0190". A spreadsheet shows it as written, where
// it would take the plain text for a number (0190 as 190, 00E5 as 0 times ten to the fifth) or a
// date (1-7-1). Empty stays empty, an empty cell.
std::string CsvTextField(std::string_view text) {
  if (text.empty()) return {};
  std::string formula = "=\"";
  // Quotes are doubled here for the formula and once more by CsvField for the CSV: a"b becomes
  // ="a""b" and then "=""a""""b""".
  for (const char c : text) formula += c == '"' ? std::string("\"\"") : std::string(1, c);
  return CsvField(formula + "\"");
}

}  // namespace

// The time has to stay the first field, spelt just so: RecordAfterCutOne in the journal file code
// finds the start of a record by the text {"time": and would miss it otherwise.
std::string ToJournalLine(const WriteRecord& r) {
  return "{\"time\":" + JsonString(r.time) + ",\"port\":" + JsonString(r.port) +
         ",\"model\":" + JsonString(r.model) + ",\"version\":" + JsonString(r.version) +
         ",\"parameter\":" + JsonString(ParameterName(r.parameter)) +
         ",\"before\":" + JsonString(r.before) + ",\"after\":" + JsonString(r.after) +
         ",\"shown\":" + JsonString(r.shown) + ",\"accepted\":" + (r.accepted ? "true" : "false") +
         ",\"cause\":" + JsonString(r.cause) + ",\"backup\":" + JsonString(r.backup) + "}";
}

// Only the parameter and the accepted flag are required, and both must make sense. Other missing
// fields are left empty and unknown ones ignored, so a line with fewer or more fields still reads.
std::optional<WriteRecord> ParseJournalLine(std::string_view line) {
  const auto fields = FlatObjectReader(line).Read();
  if (!fields) return std::nullopt;
  const auto field = [&](const char* name) -> std::optional<std::string> {
    const auto found = fields->find(name);
    if (found == fields->end()) return std::nullopt;
    return found->second;
  };
  const std::optional<std::string> parameter = field("parameter");
  const std::optional<std::string> accepted = field("accepted");
  if (!parameter || !accepted || (*accepted != "true" && *accepted != "false")) {
    return std::nullopt;
  }
  const std::optional<std::uint16_t> number = ParseParameterName(*parameter);
  if (!number) return std::nullopt;
  WriteRecord record;
  record.time = field("time").value_or("");
  record.port = field("port").value_or("");
  record.model = field("model").value_or("");
  record.version = field("version").value_or("");
  record.parameter = *number;
  record.before = field("before").value_or("");
  record.after = field("after").value_or("");
  record.shown = field("shown").value_or("");
  record.accepted = *accepted == "true";
  record.cause = field("cause").value_or("");
  record.backup = field("backup").value_or("");
  return record;
}

// The order of the columns follows kCsvHeader, and the two must change together.
std::string ToCsvLine(const WriteRecord& r) {
  return CsvField(r.time) + "," + CsvField(r.port) + "," + CsvTextField(r.model) + "," +
         CsvTextField(r.version) + "," + ParameterName(r.parameter) + "," + CsvTextField(r.before) +
         "," + CsvTextField(r.after) + "," + CsvTextField(r.shown) + "," +
         (r.accepted ? "yes" : "no") + "," + CsvField(r.cause) + "," + CsvField(r.backup);
}

}  // namespace qalt
