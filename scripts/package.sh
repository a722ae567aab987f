#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The package command. Installs what is missing, then configures, builds and packages through the
# workflow preset "deb" (a Release build into build-package/, installed under /usr): the Debian
# package build-package/qalt_VERSION_ARCH.deb, which `sudo apt install ./qalt_*.deb` installs.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"

qalt_install_packages "${QALT_PACKAGES[@]}" "${QALT_INSTALL_PACKAGES[@]}" "${QALT_DEB_PACKAGES[@]}"
cd "$QALT_ROOT"
CMAKE_BUILD_PARALLEL_LEVEL=$QALT_JOBS cmake --workflow --preset deb
ls -1 "$QALT_ROOT"/build-package/qalt_*.deb
