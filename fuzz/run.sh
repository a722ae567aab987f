#!/usr/bin/env bash
# Builds the fuzz targets with clang, libFuzzer, AddressSanitizer and UBSan into build-fuzz/,
# then runs each for the given number of seconds (default 60), two at a time.
#   fuzz/run.sh [SECONDS] [TARGET...]
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="$root/build-fuzz"
seconds=${1:-60}
shift || true
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  targets=(fuzz_drive_link fuzz_edit_check fuzz_monitor_format fuzz_parameter_file)
fi

CC=clang CXX=clang++ cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DQALT_FUZZ=ON -DQALT_BUILD_TESTS=OFF -DQALT_BUILD_BENCH=OFF > /dev/null
cmake --build "$build" -j "$(nproc 2>/dev/null || echo 2)" --target "${targets[@]}"

run_one() {
  local target=$1
  local corpus="$build/corpus/$target"
  mkdir -p "$corpus" "$build/findings/$target"
  cp -n "$root/fuzz/corpus/$target/"* "$corpus/" 2>/dev/null || true
  "$build/fuzz/$target" "$corpus" -dict="$root/fuzz/dict/$target.dict" \
    -max_total_time="$seconds" -artifact_prefix="$build/findings/$target/" -print_final_stats=1 \
    > "$build/$target.log" 2>&1
  echo "$target: $(grep -E 'stat::number_of_executed_units' "$build/$target.log" | awk '{print $2}') executions," \
       "$(ls "$build/findings/$target" | wc -l) findings"
}

status=0
for ((i = 0; i < ${#targets[@]}; i += 2)); do
  run_one "${targets[i]}" &
  first=$!
  second=
  if [ $((i + 1)) -lt ${#targets[@]} ]; then
    run_one "${targets[i + 1]}" &
    second=$!
  fi
  wait $first || status=1
  [ -z "$second" ] || wait $second || status=1
done
exit $status
