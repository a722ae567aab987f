# SPDX-License-Identifier: GPL-3.0-or-later
# Shared set-up for the start and test commands: installs the Debian packages that are missing,
# then configures and builds through the presets in CMakePresets.json. Sourced, not run.

QALT_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
QALT_JOBS=$(nproc 2>/dev/null || echo 2)

# What the build needs.
QALT_PACKAGES=(
  g++ cmake ninja-build ccache lld
  qt6-base-dev qt6-serialport-dev
  qt6-translations-l10n qt6-qpa-plugins qt6-l10n-tools qt6-tools-dev qt6-tools-dev-tools
  libbenchmark-dev fonts-noto-cjk
)
# What the test command's checks need on top (scripts/check.sh).
QALT_CHECK_PACKAGES=(clang-format python3)
# What the installed files need on top: the manuals, the icon sizes, the check of the menu entry.
QALT_INSTALL_PACKAGES=(help2man librsvg2-bin desktop-file-utils)
# What writing catalogue/simplified_chinese.h again needs (scripts/generate_simplified_chinese.py);
# the program itself carries the table and needs no conversion library where it runs.
QALT_GENERATE_PACKAGES=(opencc python3)
# What the tests that open the CSV exports in a spreadsheet program need on top: LibreOffice Calc
# without its windows (about 82 MB to download, 265 MB installed); without it they are skipped.
QALT_SPREADSHEET_PACKAGES=(libreoffice-calc-nogui)
# What the tests that read the commissioning report's PDF back need on top: pdftotext, pdfinfo
# and pdffonts (poppler-utils); without them they are skipped.
QALT_PDF_PACKAGES=(poppler-utils)
# What the Debian packages need on top, to be made and checked (scripts/package.sh and the test
# tst_debian_packages): dpkg-shlibdeps (dpkg-dev), which uses file; lintian; appstreamcli
# (appstream) for the metainfo; desktop-file-validate is in QALT_INSTALL_PACKAGES.
QALT_DEB_PACKAGES=(dpkg-dev file lintian appstream)
# What the tests of drives on the network need on top: ser2net, the serial device server they
# start on loopback ports in front of the simulated drives; without it they are skipped.
QALT_NETWORK_PACKAGES=(ser2net)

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
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive \
    apt-get install -y -qq --no-install-recommends "${missing[@]}" </dev/null
}

# qalt_forget_other_generator CONFIGURE_PRESET : a build folder configured before the presets chose
# Ninja holds another generator, which CMake refuses to change: its cache is dropped, the files
# built stay and are rebuilt by Ninja.
qalt_forget_other_generator() {
  local cache
  cache="$QALT_ROOT/$(qalt_binary_dir "$1")/CMakeCache.txt"
  if [ -f "$cache" ] && ! grep -q '^CMAKE_GENERATOR:INTERNAL=Ninja$' "$cache"; then
    echo "$(dirname "$cache") was configured for another generator: configuring it again for Ninja"
    rm -rf "$cache" "$(dirname "$cache")/CMakeFiles"
  fi
}

# qalt_binary_dir CONFIGURE_PRESET : the build folder of a preset, as CMakePresets.json names it.
qalt_binary_dir() {
  case $1 in
    default) echo build ;;
    *) echo "build-$1" ;;
  esac
}

# qalt_build CONFIGURE_PRESET [BUILD_PRESET] : configures with the configure preset (its binary
# directory is made when missing) and builds with the build preset, by default the one of the
# same name, on every core.
qalt_build() {
  local configure=$1
  local build=${2:-$1}
  qalt_forget_other_generator "$configure"
  (cd "$QALT_ROOT" &&
    cmake --preset "$configure" &&
    cmake --build --preset "$build" -j "$QALT_JOBS")
}
