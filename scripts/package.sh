#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The package command. Installs what is missing, then configures, builds and packages through the
# workflow preset "deb" (a Release build with Debian's hardening flags into build-package/,
# installed under /usr): the Debian packages build-package/qalt-cli_VERSION_ARCH.deb (qaltctl and
# qalt-drive-sim) and build-package/qalt_VERSION_ARCH.deb (the window program, which needs the
# first). Then lintian checks both: an error or a warning, a hardening gap or an unneeded section
# in a program fails the command. `sudo apt install ./build-package/qalt*.deb` installs both.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"

qalt_install_packages "${QALT_PACKAGES[@]}" "${QALT_INSTALL_PACKAGES[@]}" "${QALT_DEB_PACKAGES[@]}"
qalt_forget_other_generator package
cd "$QALT_ROOT"
# Packages of an earlier version would be checked and listed with the new ones.
rm -f build-package/qalt_*.deb build-package/qalt-cli_*.deb
CMAKE_BUILD_PARALLEL_LEVEL=$QALT_JOBS cmake --workflow --preset deb
packages=(build-package/qalt-cli_*.deb build-package/qalt_*.deb)

report=$(lintian --info --fail-on error,warning "${packages[@]}" 2>&1) || {
  echo "$report" >&2
  echo "lintian found errors or warnings in the packages" >&2
  exit 1
}
if grep -E 'hardening-|binary-has-unneeded-section' <<<"$report" >&2; then
  echo "lintian: the programs lack a hardening flag or carry an unneeded section" >&2
  exit 1
fi
ls -1 "${packages[@]/#/$QALT_ROOT/}"
