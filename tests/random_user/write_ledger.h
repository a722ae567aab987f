// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "random_user/recording_port.h"

namespace qalt::test {

// The oracle: what the user confirmed, on which connection, and whether every write a drive took
// in was one of those. A confirmation is taken at the moment of the user's click from what the
// window showed the user, never from the program's state that a fault could have corrupted.
//
// The rules, and why each holds for a correct program:
// - A write travels over the connection it was confirmed on, or not at all. A connection is one
//   opened port to one drive; the program begins a new one on every reconnect, Connect and swap,
//   and carries nothing of the last one over (the drive behind it may be another).
// - It carries a parameter and value the user confirmed there: an entry, a file opened (each of
//   its records), an Undo or Redo, or a row written from a comparison. Nothing else writes to the
//   drive: connecting, reading, Save and the monitor only read.
// - A confirmation may be used again: a write the drive refused stays an entry not yet accepted,
//   and the next write-back of its sheet sends it again, over the same connection.
// - Open uploads the file's records and nothing else: a value the program read from the drive
//   before is the user's choice for no parameter, and is not written back.
// - A value replayed from what the window showed of the drive (Undo, Redo, a comparison row) is
//   only written while the drive holds the value the user saw: the program reads it first.
class WriteLedger {
 public:
  struct Violation {
    WriteFrame write;
    std::string why;
  };

  // An entry, a record of a file opened: the value is written whatever the drive holds.
  void Confirm(int connection, std::uint16_t parameter, const std::string& value);
  // A value replayed over what the user saw the drive holding (`seen`).
  void ConfirmOver(int connection, std::uint16_t parameter, const std::string& value,
                   const std::string& seen);

  // Checks one write a drive took in; false (and a violation kept) when no confirmation allows it.
  bool Check(const WriteFrame& write);

  // Writes every confirmation and write to standard error as it comes (QALT_RANDOM_USER_TRACE).
  bool trace = false;

  const std::vector<Violation>& Violations() const { return violations_; }
  std::size_t Checked() const { return checked_; }

 private:
  using Key = std::tuple<int, std::uint16_t, std::string>;
  // For each connection, parameter and value: whether it may be written over any value, and the
  // values seen under it otherwise.
  struct Allowed {
    bool anyValue = false;
    std::vector<std::string> seen;
  };
  std::map<Key, Allowed> allowed_;
  std::vector<Violation> violations_;
  std::size_t checked_ = 0;
};

// Value texts as the drive compares them: four hex digits in upper case.
std::string NormalValue(std::string text);

}  // namespace qalt::test
