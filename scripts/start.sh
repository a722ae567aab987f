#!/usr/bin/env bash
# Installs what is missing, builds, and starts the simulated drive on a pseudo-terminal. The
# first line it prints is the device path; stop it with Ctrl+C.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"

qalt_install_packages
qalt_build
exec "$QALT_BUILD/bin/qalt-drive-sim" "$@"
