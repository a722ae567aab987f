#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The test command. Installs what is missing, runs the checks that need no build
# (scripts/check.sh: formatting and layers; QALT_SKIP_FORMAT_CHECK=1 skips the format check),
# builds with warnings as errors into build-ci/ (preset "ci") and runs every test headless; then
# builds the tests with AddressSanitizer and UndefinedBehaviorSanitizer into build-sanitize/
# (preset "sanitize") and runs them again there; then builds the tests that start threads (label
# "threads") and the programs they run with ThreadSanitizer into build-tsan/ (preset "tsan") and
# runs those there. All three test runs always run; the command ends with the summary of each and
# fails if any failed. Arguments go to all three ctest runs.
#
# The tests mostly wait for simulated drives, so each run starts QALT_TEST_JOBS tests at once (by
# default two for each core, twelve at the most: more make the timing of the tests that follow a
# drive's replies too tight; the ThreadSanitizer run, whose programs run many times slower, one
# test for each core), and the ci and sanitize runs go on while the next folder builds.
# That build runs at the lowest priority, so the tests get the processor whenever they need it; a
# run's output is shown when it has ended.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"

test_jobs=${QALT_TEST_JOBS:-$((2 * QALT_JOBS < 12 ? 2 * QALT_JOBS : 12))}
logs=$(mktemp -d)
running=()
stop_running_tests() {
  local pid
  for pid in "${running[@]}"; do kill -- "$pid" 2>/dev/null || true; done
  rm -rf "$logs"
}
trap stop_running_tests EXIT

# start_tests PRESET [ARGS] : starts the test preset in the background, its output in
# $logs/PRESET.log and its exit status in $logs/PRESET.status.
start_tests() {
  (
    status=0
    (cd "$QALT_ROOT" && ctest --preset "$1" -j "$test_jobs" "${@:2}") >"$logs/$1.log" 2>&1 ||
      status=$?
    echo "$status" >"$logs/$1.status"
  ) &
  running+=($!)
}

# finish_tests PRESET : waits for the run started by start_tests, shows its output and returns
# its status.
finish_tests() {
  wait "${running[0]}" || true
  running=("${running[@]:1}")
  echo
  echo "== Output of the $1 test run =="
  cat "$logs/$1.log"
  return "$(cat "$logs/$1.status" 2>/dev/null || echo 1)"
}

# build_beside_tests PRESET : builds at the lowest priority, beside a test run.
build_beside_tests() {
  (
    renice -n 19 -p "$BASHPID" >/dev/null
    qalt_build "$1"
  )
}

# run_tests PRESET JOBS [ARGS] : runs the test preset in the foreground, JOBS tests at once, its
# output shown as it comes and kept in $logs/PRESET.log.
run_tests() {
  (cd "$QALT_ROOT" && ctest --preset "$1" -j "$2" "${@:3}") 2>&1 | tee "$logs/$1.log"
}

# summary PRESET : CTest's summary lines of that run (or its last lines when it has none).
summary() {
  if grep -q 'tests passed, .* tests failed out of' "$logs/$1.log"; then
    sed -n '/tests passed, .* tests failed out of/,$p' "$logs/$1.log"
  else
    tail -n 5 "$logs/$1.log"
  fi
}

# One apt-get call for everything the checks, the builds and the tests use.
qalt_install_packages "${QALT_CHECK_PACKAGES[@]}" "${QALT_PACKAGES[@]}" "${QALT_INSTALL_PACKAGES[@]}" \
  "${QALT_DEB_PACKAGES[@]}" "${QALT_SPREADSHEET_PACKAGES[@]}" "${QALT_PDF_PACKAGES[@]}" \
  "${QALT_NETWORK_PACKAGES[@]}"
"$QALT_ROOT/scripts/check.sh"

plain=0
sanitized=0
threaded=0
qalt_build ci
start_tests ci "$@"
build_beside_tests sanitize || {
  finish_tests ci || true
  exit 1
}
finish_tests ci || plain=$?
start_tests sanitize "$@"
build_beside_tests tsan || {
  finish_tests sanitize || true
  exit 1
}
finish_tests sanitize || sanitized=$?
run_tests tsan "${QALT_TSAN_TEST_JOBS:-$QALT_JOBS}" "$@" || threaded=$?

echo
echo "== Tests built with warnings as errors (build-ci/) =="
summary ci
echo
echo "== Tests built with AddressSanitizer and UndefinedBehaviorSanitizer (build-sanitize/) =="
summary sanitize
echo
echo "== Tests that start threads, built with ThreadSanitizer (build-tsan/) =="
summary tsan
[ "$plain" -eq 0 ] && [ "$sanitized" -eq 0 ] && [ "$threaded" -eq 0 ]
