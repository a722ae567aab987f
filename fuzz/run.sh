#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the fuzz targets with clang, libFuzzer, AddressSanitizer and UBSan into build-fuzz/
# (installing clang and its runtime libraries first when they are missing), then runs each for
# the given number of seconds (default 60), QALT_FUZZ_PARALLEL at a time (default 2).
#   [QALT_FUZZ_PARALLEL=N] fuzz/run.sh [SECONDS] [TARGET...]
# Prints one line of figures per target. A target that finds an input (a crash, a sanitizer's
# report, an input that hangs) is named with the input and its log, and the command exits 1. The
# findings of a target are cleared when it starts; keep an input by copying it into
# fuzz/corpus/TARGET/, and run it again alone with build-fuzz/fuzz/TARGET INPUT.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../scripts/setup.sh"
root=$QALT_ROOT
build="$root/build-fuzz"
seconds=${1:-60}
shift || true
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  targets=(fuzz_drive_link fuzz_edit_check fuzz_monitor_format fuzz_parameter_file
           fuzz_journal_line fuzz_journal_since fuzz_preferences fuzz_compare_file fuzz_port_list)
fi
parallel=${QALT_FUZZ_PARALLEL:-2}
if ! [[ $parallel =~ ^[1-9][0-9]*$ ]]; then
  echo "QALT_FUZZ_PARALLEL must be a whole number of targets, not '$parallel'" >&2
  exit 2
fi

# clang with libFuzzer and the sanitizer runtimes, on top of the build's own. Clang 16: the
# default clang 14 cannot compile the standard library's ranges that the core uses.
qalt_install_packages "${QALT_PACKAGES[@]}" clang-16 libclang-rt-16-dev
compiler=$(command -v clang++-16)
# A build folder configured with another compiler is configured afresh.
if [ -f "$build/CMakeCache.txt" ] &&
  ! grep -q "^CMAKE_CXX_COMPILER:[A-Z]*=$compiler\$" "$build/CMakeCache.txt"; then
  rm -rf "$build/CMakeCache.txt" "$build/CMakeFiles"
fi

CC=clang-16 CXX=clang++-16 cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DQALT_FUZZ=ON -DQALT_BUILD_TESTS=OFF -DQALT_BUILD_BENCH=OFF > /dev/null
cmake --build "$build" -j "$QALT_JOBS" --target "${targets[@]}"

# run_one TARGET : fuzzes TARGET, prints its figures (and what it found) in one piece, and
# fails when it found something.
run_one() {
  local target=$1
  local corpus="$build/corpus/$target"
  local findings="$build/findings/$target"
  local log="$build/$target.log"
  rm -rf "$findings"
  mkdir -p "$corpus" "$findings"
  cp -n "$root/fuzz/corpus/$target/"* "$corpus/" 2>/dev/null || true

  local started=$SECONDS
  local status=0
  # Undefined behaviour ends the run like a crash, so that it is kept as a finding.
  UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
    "$build/fuzz/$target" "$corpus" -dict="$root/fuzz/dict/$target.dict" \
    -max_total_time="$seconds" -timeout=25 -artifact_prefix="$findings/" -print_final_stats=1 \
    > "$log" 2>&1 || status=$?
  local elapsed=$((SECONDS - started))

  local executions
  executions=$(awk '/stat::number_of_executed_units/ { print $2 }' "$log")
  local found=()
  mapfile -t found < <(find "$findings" -type f | sort)
  local report
  report="$target: ${executions:-?} executions in $elapsed s, ${#found[@]} findings"
  local input
  for input in "${found[@]}"; do
    report+=$'\n'"$target: FOUND $input (log: $log)"
  done
  if [ "$status" -ne 0 ] && [ ${#found[@]} -eq 0 ]; then
    report+=$'\n'"$target: FAILED with status $status and left no input (log: $log)"
  fi
  echo "$report"
  [ "$status" -eq 0 ] && [ ${#found[@]} -eq 0 ]
}

status=0
running=0
for target in "${targets[@]}"; do
  if [ $running -ge "$parallel" ]; then
    wait -n || status=1
    running=$((running - 1))
  fi
  run_one "$target" &
  running=$((running + 1))
done
while [ $running -gt 0 ]; do
  wait -n || status=1
  running=$((running - 1))
done
if [ $status -ne 0 ]; then
  echo "Fuzzing found something: see the FOUND and FAILED lines above." >&2
fi
exit $status
