#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Takes the pictures of the user guide, docs/guide.md: runs the real windows headless against the
# simulated drive, steps through Connect, the sheets, an edit and two refusals, Save and Open,
# Compare and the monitor, and saves each window as a PNG file, then again at twice the scale
# (scale-2/) and under a dark palette (dark/); then the window as a first start on a Traditional
# Chinese system (zh_TW/) and on an English one (en_US/) shows it.
#   scripts/guide_pictures.sh [OUTPUT_FOLDER]     (default docs/pictures)
# Builds the picture tool into build/ first (preset "default"), or runs the one named by
# QALT_GUIDE_PICTURES_TOOL as it is.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"

output=${1:-$QALT_ROOT/docs/pictures}
tool=${QALT_GUIDE_PICTURES_TOOL:-}
if [ -z "$tool" ]; then
  qalt_install_packages "${QALT_PACKAGES[@]}"
  qalt_forget_other_generator default
  (cd "$QALT_ROOT" && cmake --preset default >/dev/null &&
    cmake --build --preset default -j "$QALT_JOBS" --target qalt-guide-pictures)
  tool=$QALT_ROOT/build/tests/qalt-guide-pictures
fi
mkdir -p "$output"
QT_QPA_PLATFORM=offscreen "$tool" "$output"
# The same windows on a screen scaled twice (2000x1320 pictures of the 1000x660 window) and under
# a dark palette, to look at for text cut off or unreadable; the guide shows the first set only.
QT_QPA_PLATFORM=offscreen QT_SCALE_FACTOR=2 "$tool" "$output/scale-2"
QT_QPA_PLATFORM=offscreen "$tool" --dark "$output/dark"
# A first start takes the system's language: the tool gives the program the locale LANG would.
for locale in zh_TW en_US; do
  LANG=$locale.UTF-8 QT_QPA_PLATFORM=offscreen "$tool" --locale "$locale" "$output/$locale"
done
