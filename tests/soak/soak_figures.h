// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <vector>

namespace qalt::soak {

// The program's resident memory and thread count, as the kernel tells them.
struct Footprint {
  double minute = 0;
  long rssKb = 0;
  long threads = 0;
};

// POSIX-only (Linux): the one place that reads /proc. Elsewhere it reports zeros.
Footprint ReadOwnFootprint();

// What the run counted, and what it found wrong.
struct Figures {
  double minutes = 0;
  int swaps = 0;
  int pulls = 0;
  int probeOnlyDrives = 0;
  int reconnections = 0;
  int losses = 0;
  int notAnswering = 0;
  long exchanges = 0;
  long writes = 0;
  int edits = 0;
  int editorsNotOpened = 0;
  int undos = 0;
  int redos = 0;
  int saves = 0;
  int savedFiles = 0;
  int tabChanges = 0;
  int monitorStarts = 0;
  int parameterSettingsRuns = 0;
  int faults = 0;
  int simulatorFailures = 0;
  std::vector<std::string> violations;
  std::vector<Footprint> footprints;
  double maxLatenessMs = 0;
  long ticks = 0;
  long lateTicks = 0;  // more than 50 ms late
  // What the program's error and message boxes said, and how often.
  std::map<std::string, int> errors;
  std::map<std::string, int> messages;

  // Told on standard error at once, listed with the figures at the end.
  void AddViolation(const std::string& what);
};

// One tick of the window thread's 5 ms timer, `sincePreviousMs` after the one before.
void NoteTick(Figures& figures, double sincePreviousMs);

// Memory or threads that grow from one sample to the next for the whole run after the first
// minute's warming up; nothing with fewer than 6 samples.
std::vector<std::string> GrowthViolations(const std::vector<Footprint>& samples);

// "36416/38708/38708": the first sample's, the last one's and the largest.
std::string StartEndMax(const std::vector<Footprint>& samples, long Footprint::*field);

// The line each minute's sample prints on standard error.
std::string MinuteLine(const Figures& figures, const Footprint& sample);

// What the run prints at its end: the figures, the boxes the program showed, the violations.
std::string FiguresText(const Figures& figures, std::size_t drives);

}  // namespace qalt::soak
