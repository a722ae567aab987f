// SPDX-License-Identifier: GPL-3.0-or-later
#include "soak/soak_log_check.h"

#include <cstdint>
#include <cstdlib>

#include "random_user/write_ledger.h"

namespace qalt::soak {
namespace {

// The ledger tells connections apart by number: a drive's is its index, none's is -1.
int ConnectionOf(const SoakDrive* drive) {
  return drive ? drive->index : -1;
}

// Every entry, on the drive it was meant for; after an Undo or Redo on `drive`, its own values
// from the start too.
test::WriteLedger LedgerFor(const SoakDrive& drive, const std::vector<ConfirmedEntry>& confirmed) {
  test::WriteLedger ledger;
  for (const ConfirmedEntry& entry : confirmed) {
    ledger.Confirm(ConnectionOf(entry.drive), entry.number, entry.valueText);
  }
  if (drive.undone) {
    for (const auto& [number, valueText] : drive.initialValues) {
      ledger.Confirm(ConnectionOf(&drive), number, valueText);
    }
  }
  return ledger;
}

// When and where the value was typed, for the violation's line.
std::string Whence(const std::vector<ConfirmedEntry>& confirmed, std::uint16_t number,
                   const std::string& valueText) {
  for (const ConfirmedEntry& entry : confirmed) {
    if (entry.number == number && entry.valueText == valueText) {
      return " (typed at " + std::to_string(int(entry.second)) + " s while connected to " +
             (entry.drive ? entry.drive->name.toStdString() : std::string("no drive")) + ")";
    }
  }
  return " (never typed)";
}

}  // namespace

LogFindings CheckFrameLog(std::istream& log, const SoakDrive& drive,
                          const std::vector<ConfirmedEntry>& confirmed) {
  LogFindings findings;
  test::WriteLedger ledger = LedgerFor(drive, confirmed);
  std::string line;
  double previousMs = 0;
  while (std::getline(log, line)) {
    ++findings.exchanges;
    const std::string where = drive.name.toStdString() + ": " + line;
    // The gap tells a resend after a reply timeout (a late drive) from a request that did not
    // wait; on a loaded machine the simulator may take in two requests at once.
    const double atMs = std::atof(line.c_str());
    if (line.find(" OVERLAP") != std::string::npos) {
      findings.violations.push_back("a request overlapped a reply, " +
                                    std::to_string(int(atMs - previousMs)) +
                                    " ms after the one before, " + where);
    }
    previousMs = atMs;
    // "12.345 :P1060014\r -> ...": the frame is the second field, its carriage return spelled.
    const std::size_t frameStart = line.find(' ');
    if (frameStart == std::string::npos) continue;
    const std::string frame =
        line.substr(frameStart + 1, line.find(' ', frameStart + 1) - frameStart - 1);
    if (frame.size() != 11 || frame[0] != ':' || frame.substr(5, 4) == "????") continue;
    ++findings.writes;
    const std::string number = frame.substr(2, 3);
    const std::string valueText = frame.substr(5, 4);
    if (frame[1] != 'P' || number.find_first_not_of("0123456789") != std::string::npos) {
      findings.violations.push_back("a write nobody confirmed, " + where);
      continue;
    }
    test::WriteFrame write;
    write.connection = ConnectionOf(&drive);
    write.drive = drive.index;
    write.frame = frame;
    write.parameter = static_cast<std::uint16_t>(std::stoi(number));
    write.value = valueText;
    if (!ledger.Check(write)) {
      findings.violations.push_back("a write not confirmed for this drive, " + where +
                                    Whence(confirmed, write.parameter, valueText));
    }
  }
  return findings;
}

}  // namespace qalt::soak
