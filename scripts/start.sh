#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The start command. Installs what is missing, builds qalt, qaltctl and qalt-drive-sim into
# build/ (presets "default" and "programs": warnings stay warnings), and starts QALT/B Setup.
# Without a drive at hand, pick "Demo drive" in the Connect dialog. Arguments go to the program.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"

qalt_install_packages "${QALT_PACKAGES[@]}"
qalt_build default programs
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}${QT_QPA_PLATFORM:-}" ]; then
  echo "No display to show the program on (neither DISPLAY nor WAYLAND_DISPLAY is set)." >&2
  exit 1
fi
exec "$QALT_ROOT/build/bin/qalt" "$@"
