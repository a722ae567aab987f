#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Random users for MINUTES minutes: builds qalt-random-user into build/ (preset "default"), then
# runs new seeds, starting from the time, each through the real main window against simulated
# drives swapped behind one port, until the time is over or a run writes to a drive what the user
# did not confirm there. Prints each seed with its actions, swaps and write frames checked; on a
# violation the seed and the shortest action list that still shows it, one action a line, as a
# row of tests/random_user/tst_random_user.cpp holds it. Exits 1 on a violation.
#   scripts/random_user.sh 10 [--actions N]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"

if [ $# -lt 1 ] || ! [[ $1 =~ ^[0-9]+([.][0-9]+)?$ ]]; then
  echo "usage: scripts/random_user.sh MINUTES [--actions N]" >&2
  exit 2
fi
minutes=$1
shift

qalt_install_packages "${QALT_PACKAGES[@]}"
qalt_forget_other_generator default
(cd "$QALT_ROOT" &&
  cmake --preset default >/dev/null &&
  cmake --build --preset default --target qalt-random-user -j "$QALT_JOBS")
QT_QPA_PLATFORM=offscreen exec "$QALT_ROOT/build/tests/qalt-random-user" \
  --minutes "$minutes" --first-seed "$(date +%s)" "$@"
