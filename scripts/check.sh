#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks that need no build: every tracked .h and .cpp file is formatted as .clang-format says
# (clang-format --dry-run -Werror), every source file (C++, shell, Python, CMake) names its
# licence in an SPDX line at its top, and every #include follows the layers
# (scripts/check_layers.py), and every test marked THREADS is built by the tsan preset
# (scripts/check_tsan_targets.py). Runs them all, names every file or test that fails, and exits 1
# if any fails.
#   QALT_SKIP_FORMAT_CHECK=1 scripts/check.sh   skips the format check (the layer check still runs)
set -uo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root" || exit 2
failed=0

check_format() {
  command -v clang-format >/dev/null || { echo "clang-format is not installed" >&2; return 1; }
  local files=()
  if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    mapfile -d '' files < <(git ls-files -z -- '*.h' '*.cpp')
  else
    # Not a git checkout (or git is missing): every .h and .cpp outside the build folders.
    echo "format: not a git work tree, checking the files on disk"
    mapfile -d '' files < <(find . \( -path ./.git -o -path './build*' \) -prune -o \
      -type f \( -name '*.h' -o -name '*.cpp' \) -printf '%P\0' | sort -z)
  fi
  # One clang-format per file, on every core; each names a file it finds wrong on a line.
  local unformatted=() broken=()
  local verdict file
  while read -r verdict file; do
    case $verdict in
      unformatted) unformatted+=("$file") ;;
      broken) broken+=("$file") ;;
    esac
  done < <(printf '%s\0' "${files[@]}" | xargs -0 -r -P "$(nproc 2>/dev/null || echo 2)" -n 16 \
    bash -c 'for file; do
      [ -f "$file" ] || continue
      if ! output=$(clang-format --dry-run -Werror "$file" 2>&1); then
        if grep -q clang-format-violations <<<"$output"; then
          echo "unformatted $file"
        else
          echo "broken $file"
          echo "$output" >&2
        fi
      fi
    done' check-format | sort -k2)
  if [ ${#broken[@]} -gt 0 ]; then
    echo "format: clang-format failed on ${#broken[@]} file(s):"
    printf '  %s\n' "${broken[@]}"
  fi
  if [ ${#unformatted[@]} -gt 0 ]; then
    echo "format: ${#unformatted[@]} of ${#files[@]} file(s) not formatted as .clang-format says" \
         "(clang-format -i FILE formats one):"
    printf '  %s\n' "${unformatted[@]}"
  fi
  [ ${#broken[@]} -eq 0 ] && [ ${#unformatted[@]} -eq 0 ] || return 1
  echo "format: all ${#files[@]} .h and .cpp files are formatted"
}

# The licence line within a file's first two lines (a script's first line is its #!).
check_licence_lines() {
  git rev-parse --is-inside-work-tree >/dev/null 2>&1 || {
    echo "licence: not a git work tree, skipped"
    return 0
  }
  local files=() missing=() file
  mapfile -d '' files < <(git ls-files -z -- '*.h' '*.cpp' '*.sh' '*.py' 'CMakeLists.txt' \
    '*/CMakeLists.txt' '*.cmake' '.ci/run')
  for file in "${files[@]}"; do
    [ -f "$file" ] || continue
    [[ "$(head -n 2 -- "$file")" == *"SPDX-License-Identifier: GPL-3.0-or-later"* ]] ||
      missing+=("$file")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    echo "licence: ${#missing[@]} file(s) without the line" \
         "\"SPDX-License-Identifier: GPL-3.0-or-later\" at the top:"
    printf '  %s\n' "${missing[@]}"
    return 1
  fi
  echo "licence: all ${#files[@]} source files carry the SPDX line"
}

check_licence_lines || failed=1

if [ "${QALT_SKIP_FORMAT_CHECK:-0}" = 1 ]; then
  echo "format: skipped (QALT_SKIP_FORMAT_CHECK=1)"
else
  check_format || failed=1
fi

command -v python3 >/dev/null || { echo "python3 is not installed" >&2; exit 1; }
python3 scripts/check_layers.py || failed=1
python3 scripts/check_tsan_targets.py || failed=1

exit "$failed"
