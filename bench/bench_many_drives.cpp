// SPDX-License-Identifier: GPL-3.0-or-later
// qaltctl load of one parameter file into 1, 4 and 8 drives at once: qalt-drive-sim instances
// paced at the 9600-baud wire rate, each on its own pseudo-terminal. The wire of each drive is the
// limit, so 8 drives should take no longer than one; printed as the ratio to one drive's time,
// with the share of one CPU core qaltctl spent (its threads, not the simulators').
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <iostream>
#include <memory>
#include <sstream>
#include <vector>

#include "bench/paced_drive.h"
#include "catalogue/catalogue.h"
#include "cli/file_commands.h"
#include "cli/port_runs.h"
#include "parameter_files/atomic_file.h"
#include "parameter_files/parameter_file.h"
#include "parameter_files/transfer_table.h"
#include "sim/default_values.h"
#include "storage/journal_writer.h"
#include "values/value_store.h"

using namespace qalt;

namespace {

// A file holding a fresh simulated drive's own values: every write is confirmed.
std::string WriteDriveFile(const QTemporaryDir& dir) {
  ValueStore store{CatalogueValueSets()};
  for (const TransferRow& row : TransferTable) {
    for (const std::uint16_t number : NumbersOf(row.read)) {
      store.StoreDriveText(number, DefaultValueText(number));
    }
  }
  const std::string path = dir.filePath("line.qalt").toStdString();
  WriteFileAtomically(path, FormatParameterFile(store));
  return path;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  QTemporaryDir dir;
  const std::string file = WriteDriveFile(dir);
  const cli::DriveCommand load = cli::PrepareLoad({file});
  double oneDriveMs = 0;

  for (const int drives : {1, 4, 8}) {
    benchmark::RegisterBenchmark(
        ("LoadManyDrives/" + std::to_string(drives)).c_str(),
        [&, drives](benchmark::State& state) {
          std::vector<std::unique_ptr<bench::PacedSimulator>> simulators;
          std::vector<std::string> ports;
          for (int i = 0; i < drives; ++i) {
            simulators.push_back(std::make_unique<bench::PacedSimulator>());
            ports.push_back(simulators.back()->DevicePath().toStdString());
          }
          // The loads' journal in a folder of the benchmark's own.
          const QTemporaryDir journalFolder;
          JournalWriter journal(journalFolder.filePath("write-journal.jsonl").toStdString());
          bench::MeasureAgainstWire(state, kUploadCount, [&] {
            std::ostringstream out;
            std::ostringstream err;
            if (cli::RunOnPorts(ports, "load", load, {}, out, err, journal) != cli::kExitSuccess) {
              state.SkipWithError(("a load failed: " + err.str()).c_str());
            }
          });
          const double wallMs = state.counters["wall_ms"];
          if (drives == 1) oneDriveMs = wallMs;
          state.counters["ratio_to_one_drive"] = wallMs / oneDriveMs;
        })
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
