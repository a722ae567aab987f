// SPDX-License-Identifier: GPL-3.0-or-later
#include "soak/soak_figures.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>

namespace qalt::soak {
namespace {

// printf into a string: the figures keep the layout the run always printed.
template <typename... Arguments>
std::string Formatted(const char* format, Arguments... arguments) {
  // The first call only measures: with a null buffer snprintf returns the length without the
  // terminator. The string gets one extra character for the terminator that the second call
  // writes, and pop_back removes it again. "%d" with 42 measures 2, allocates 3 and returns 2
  // characters. A negative result from a formatting error is clamped to 0, so the size never wraps
  // around.
  const int size = std::snprintf(nullptr, 0, format, arguments...);
  std::string text(static_cast<std::size_t>(std::max(size, 0)) + 1, '\0');
  std::snprintf(text.data(), text.size(), format, arguments...);
  text.pop_back();
  return text;
}

}  // namespace

// Scans the status text key by key; on a platform other than Linux the footprint keeps its
// defaults.
Footprint ReadOwnFootprint() {
  Footprint footprint;
#ifdef __linux__
  std::ifstream status("/proc/self/status");
  std::string key;
  while (status >> key) {
    if (key == "VmRSS:") status >> footprint.rssKb;
    if (key == "Threads:") status >> footprint.threads;
    // Drops the rest of the line, such as the unit after the number, so the next read starts at a
    // key.
    status.ignore(1 << 12, '\n');
  }
#endif
  return footprint;
}

void Figures::AddViolation(const std::string& what) {
  std::cerr << "VIOLATION: " << what << '\n';
  violations.push_back(what);
}

// Takes the time since the previous tick and counts what exceeds 5 ms as lateness. A gap of 60 ms
// is 55 ms late and counted; a gap of 55 ms is exactly 50 late and is not.
void NoteTick(Figures& figures, double sincePreviousMs) {
  const double lateMs = sincePreviousMs - 5.0;
  ++figures.ticks;
  if (lateMs > 50) ++figures.lateTicks;
  figures.maxLatenessMs = std::max(figures.maxLatenessMs, lateMs);
}

// Fewer than six samples give no verdict. The first sample is left out, and the second is the
// baseline for both checks.
std::vector<std::string> GrowthViolations(const std::vector<Footprint>& samples) {
  std::vector<std::string> violations;
  if (samples.size() < 6) return violations;
  bool rssRising = true;
  for (std::size_t i = 2; i < samples.size(); ++i) {
    // Equal neighbours still count as rising, but a single drop clears the flag for good.
    rssRising = rssRising && samples[i].rssKb >= samples[i - 1].rssKb;
  }
  const long rssGrowthKb = samples.back().rssKb - samples[1].rssKb;
  // Both conditions must hold: from 50000 kB, a steady climb to 58192 passes and 58193 is
  // reported.
  if (rssRising && rssGrowthKb > 8 * 1024) {
    violations.push_back("memory grows steadily: " + std::to_string(samples[1].rssKb) + " kB to " +
                         std::to_string(samples.back().rssKb) + " kB");
  }
  // Compares only baseline and last sample, so a peak in between goes unnoticed here.
  if (samples.back().threads > samples[1].threads + 4) {
    violations.push_back("threads grow: " + std::to_string(samples[1].threads) + " to " +
                         std::to_string(samples.back().threads));
  }
  return violations;
}

// The member pointer selects the column: values 100, 300, 200 give "100/200/300".
std::string StartEndMax(const std::vector<Footprint>& samples, long Footprint::*field) {
  if (samples.empty()) return "0/0/0";
  long most = 0;
  for (const Footprint& sample : samples) most = std::max(most, sample.*field);
  return std::to_string(samples.front().*field) + "/" + std::to_string(samples.back().*field) +
         "/" + std::to_string(most);
}

std::string MinuteLine(const Figures& figures, const Footprint& sample) {
  return "minute " + std::to_string(int(sample.minute + 0.5)) + ": " +
         std::to_string(figures.reconnections) + " reconnections, " +
         std::to_string(figures.edits) + " edits, RSS " + std::to_string(sample.rssKb) + " kB, " +
         std::to_string(sample.threads) + " threads\n";
}

std::string FiguresText(const Figures& figures, std::size_t drives) {
  // Arguments must match the format in order and type. The StartEndMax temporaries live until the
  // full call ends, so their c_str pointers stay valid.
  std::string text = Formatted(
      "minutes %.1f, drives %zu, swaps %d, pulls %d, probe-only drives %d, faults %d, "
      "losses %d, not answering %d, reconnections %d\n"
      "exchanges %ld, writes %ld, edits %d (editor not opened %d), undos %d, redos %d, "
      "saves %d (files %d), tab changes %d, monitor starts %d, settings %d\n"
      "RSS kB start/end/max %s, threads start/end/max %s, window thread: max lateness %.1f ms, "
      "%ld of %ld ticks over 50 ms late\n",
      figures.minutes, drives, figures.swaps, figures.pulls, figures.probeOnlyDrives,
      figures.faults, figures.losses, figures.notAnswering, figures.reconnections,
      figures.exchanges, figures.writes, figures.edits, figures.editorsNotOpened, figures.undos,
      figures.redos, figures.saves, figures.savedFiles, figures.tabChanges, figures.monitorStarts,
      figures.parameterSettingsRuns, StartEndMax(figures.footprints, &Footprint::rssKb).c_str(),
      StartEndMax(figures.footprints, &Footprint::threads).c_str(), figures.maxLatenessMs,
      figures.lateTicks, figures.ticks);
  if (figures.simulatorFailures > 0) {
    text += Formatted("simulators that did not start: %d\n", figures.simulatorFailures);
  }
  text += "error boxes:\n";
  for (const auto& [box, count] : figures.errors)
    text += Formatted("  %5d  %s\n", count, box.c_str());
  text += "message boxes:\n";
  for (const auto& [box, count] : figures.messages) {
    text += Formatted("  %5d  %s\n", count, box.c_str());
  }
  text += Formatted("violations %zu\n", figures.violations.size());
  for (const std::string& violation : figures.violations) text += "  " + violation + "\n";
  return text;
}

}  // namespace qalt::soak
