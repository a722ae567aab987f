// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <cstdint>
#include <set>

namespace qalt {

// The faults a simulated drive can be told to show, so that tests and the demo drive can pick
// from one named menu. Every field at its default leaves the drive healthy; an every-Nth count
// of 0 is off. The every-Nth counts run over all replies the drive would send.
struct FaultPlan {
  // No reply ever leaves the drive; requests are still taken in.
  bool silent = false;
  // The first N replies never leave the drive, as from a drive that is still starting up.
  int silentForFirst = 0;
  // Replies after the first N never leave the drive, as when a cable is pulled mid-command.
  int silentAfter = 0;
  // Every Nth reply is lost on the line.
  int dropEveryNth = 0;
  // Every Nth reply is cut to its first 5 characters, without the carriage return.
  int truncateEveryNth = 0;
  // Every Nth reply, if it answers a read, carries 4 non-hex characters as its value.
  int garbageEveryNth = 0;
  // Reads of these monitor items are answered with 4 non-hex characters as their value, however
  // often they are asked again.
  std::set<std::uint16_t> garbledMonitorItems;
  // These parameters answer a write with their old value and keep it.
  std::set<std::uint16_t> refuseWrites;
  // These parameters answer reads and writes with "None", as if the drive lacked them.
  std::set<std::uint16_t> missing;
  // Added before every reply starts.
  std::chrono::milliseconds extraLatency{0};
  // Above 0, only the first N replies wait extraLatency, as a drive slow to answer while it
  // starts up; the rest start at once.
  int latencyForFirst = 0;
};

}  // namespace qalt
