// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>

namespace qalt {

// One write to a drive as the journal keeps it.
struct WriteRecord {
  std::string time;     // ISO 8601 with the UTC offset: 2026-12-15T10:04:05.123+01:00
  std::string port;     // the port as the user named it
  std::string model;    // Pn000's text when it was read over this connection, else empty
  std::string version;  // Pn901's text when it was read over this connection, else empty
  std::uint16_t parameter = 0;
  std::string before;  // the text last read or written over this connection; empty when unknown
  std::string after;   // the text written
  std::string shown;   // `after` as the sheet shows it: "1500", "-3000", "1-7-1"
  bool accepted = false;
  std::string cause;   // what sent it: one of the kCause... names
  std::string backup;  // an upload's backup of the drive taken just before it; else empty

  bool operator==(const WriteRecord&) const = default;
};

// What sent a write.
inline constexpr const char* kCauseEdit = "edit";
inline constexpr const char* kCauseUpload = "upload";
inline constexpr const char* kCauseUndo = "undo";
inline constexpr const char* kCauseRedo = "redo";
inline constexpr const char* kCauseCompare = "compare";
inline constexpr const char* kCauseSet = "set";
inline constexpr const char* kCauseWrite = "write";
inline constexpr const char* kCauseLoad = "load";

}  // namespace qalt
