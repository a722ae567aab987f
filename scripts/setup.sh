# Shared set-up for the start and test commands: installs the Debian packages the build needs
# when they are missing, then configures and builds into build/. Sourced, not run.

QALT_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
QALT_BUILD="$QALT_ROOT/build"

QALT_PACKAGES=(
  g++ cmake make
  qt6-base-dev libqt6opengl6-dev qt6-serialport-dev qt6-charts-dev
  qt6-translations-l10n qt6-qpa-plugins
  libbenchmark-dev fonts-noto-cjk
)

qalt_install_packages() {
  local missing=()
  local package
  for package in "${QALT_PACKAGES[@]}"; do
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
    apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# qalt_build [extra cmake -D options...]
qalt_build() {
  cmake -S "$QALT_ROOT" -B "$QALT_BUILD" "$@"
  cmake --build "$QALT_BUILD" -j "$(nproc 2>/dev/null || echo 2)"
}
