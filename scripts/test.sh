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
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"

logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT

# run_tests PRESET : runs the test preset on every core, keeping its output in $logs/PRESET.log.
run_tests() {
  (cd "$QALT_ROOT" && ctest --preset "$1" -j "$QALT_JOBS" "${@:2}") 2>&1 | tee "$logs/$1.log"
}

# summary PRESET : CTest's summary lines of that run (or its last lines when it has none).
summary() {
  if grep -q 'tests passed, .* tests failed out of' "$logs/$1.log"; then
    sed -n '/tests passed, .* tests failed out of/,$p' "$logs/$1.log"
  else
    tail -n 5 "$logs/$1.log"
  fi
}

qalt_install_packages "${QALT_CHECK_PACKAGES[@]}"
"$QALT_ROOT/scripts/check.sh"

qalt_install_packages "${QALT_PACKAGES[@]}" "${QALT_INSTALL_PACKAGES[@]}" "${QALT_DEB_PACKAGES[@]}" \
  "${QALT_SPREADSHEET_PACKAGES[@]}" "${QALT_PDF_PACKAGES[@]}" "${QALT_NETWORK_PACKAGES[@]}"
plain=0
sanitized=0
threaded=0
qalt_build ci
run_tests ci "$@" || plain=$?
qalt_build sanitize
run_tests sanitize "$@" || sanitized=$?
qalt_build tsan
run_tests tsan "$@" || threaded=$?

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
