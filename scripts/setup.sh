# SPDX-License-Identifier: GPL-3.0-or-later
# Shared set-up for the start and test commands: installs the Debian packages that are missing,
# then configures and builds through the presets in CMakePresets.json. Sourced, not run.

QALT_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
QALT_JOBS=$(nproc 2>/dev/null || echo 2)

# What the build needs.
QALT_PACKAGES=(
  g++ cmake make
  qt6-base-dev libqt6opengl6-dev qt6-serialport-dev qt6-charts-dev
  qt6-translations-l10n qt6-qpa-plugins
  libbenchmark-dev fonts-noto-cjk
)
# What the test command's checks need on top (scripts/check.sh).
QALT_CHECK_PACKAGES=(clang-format python3)
# What the installed files need on top: the manuals, the icon sizes, the check of the menu entry.
QALT_INSTALL_PACKAGES=(help2man librsvg2-bin desktop-file-utils)
# What writing catalogue/simplified_chinese.h again needs (scripts/generate_simplified_chinese.py);
# the program itself carries the table and needs no conversion library where it runs.
QALT_GENERATE_PACKAGES=(opencc python3)
# What the Debian package needs on top: dpkg-shlibdeps (dpkg-dev), which uses file.
QALT_DEB_PACKAGES=(dpkg-dev file)

# qalt_install_packages PACKAGE... : installs those of the packages that are not installed yet.
qalt_install_packages() {
  local missing=()
  local package
  for package in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$package")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0

  echo "Installing: ${missing[*]}"
  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null || { echo "Need root or sudo to install: ${missing[*]}" >&2; return 1; }
    sudo=(sudo)
  fi
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  # Without recommends Qt Charts fails to configure unless the OpenGL dev package is named.
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive \
    apt-get install -y -qq --no-install-recommends "${missing[@]}" </dev/null
}

# qalt_build CONFIGURE_PRESET [BUILD_PRESET] : configures with the configure preset (its binary
# directory is made when missing) and builds with the build preset, by default the one of the
# same name, on every core.
qalt_build() {
  local configure=$1
  local build=${2:-$1}
  (cd "$QALT_ROOT" &&
    cmake --preset "$configure" &&
    cmake --build --preset "$build" -j "$QALT_JOBS")
}
