#!/usr/bin/env bash
# Installs what is missing, builds with warnings as errors, and runs every test headless; then
# builds the same tests with AddressSanitizer and UndefinedBehaviorSanitizer into
# build-sanitize/ and runs them again there.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"

jobs=$(nproc 2>/dev/null || echo 2)

qalt_install_packages
qalt_build -DQALT_WERROR=ON
(cd "$QALT_BUILD" && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$jobs" "$@")

sanitize="$QALT_ROOT/build-sanitize"
cmake -S "$QALT_ROOT" -B "$sanitize" -DCMAKE_BUILD_TYPE=Debug -DQALT_SANITIZE=ON \
  -DQALT_WERROR=ON -DQALT_BUILD_BENCH=OFF
cmake --build "$sanitize" -j "$jobs"
(cd "$sanitize" &&
  QT_QPA_PLATFORM=offscreen \
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
  LSAN_OPTIONS=suppressions="$QALT_ROOT/scripts/lsan.supp":print_suppressions=0 \
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --output-on-failure -j "$jobs" "$@")
