#!/usr/bin/env bash
# Installs what is missing, builds, and starts QALT/B Setup. Without a drive at hand, pick
# "Demo drive" in the Connect dialog.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"

qalt_install_packages
qalt_build
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}${QT_QPA_PLATFORM:-}" ]; then
  echo "No display to show the program on (neither DISPLAY nor WAYLAND_DISPLAY is set)." >&2
  exit 1
fi
exec "$QALT_BUILD/bin/qalt" "$@"
