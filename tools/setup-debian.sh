#!/usr/bin/env bash
# Installs what Letterloom needs to build, test and make its default dictionaries on Debian 12.
# Only missing packages are installed; a machine that has them all does not touch apt at all.
# Works as root, or through sudo for another user.
set -euo pipefail

packages=(
  # compiler and build
  build-essential cmake ninja-build pkg-config
  # the window toolkit and the OpenGL headers it wants
  qt6-base-dev libgl1-mesa-dev
  # the command-line tool's argument parser
  libcli11-dev
  # tests, benchmarks and the format check
  libgtest-dev libgmock-dev googletest libbenchmark-dev clang-format
  # the fuzz targets: clang with libFuzzer and the sanitizer runtimes
  clang libclang-rt-dev
  # word lists for the default dictionaries (English words, parts of speech)
  scowl wordnet-base
  # fetches and reads the two npm word lists
  nodejs npm
  # the install check: desktop entry validation and the manual page viewer
  desktop-file-utils man-db
  # a virtual display for running the window on a machine without one
  xvfb xauth
  # the screen reader's path test: the accessibility bus, its Python client, a session bus
  at-spi2-core python3-pyatspi dbus-x11
  # other anagram programs the benchmarks compare against
  wordplay an
  # the print spooler's commands: Print on the Previous Results page hands files to lp
  cups-client
)

is_installed() {
  case "$1" in
    # Node.js may come from another Debian repository whose nodejs bundles npm; the commands are
    # what the data folder script needs, so their presence is enough.
    nodejs) command -v node >/dev/null 2>&1 && return 0 ;;
    npm) command -v npm >/dev/null 2>&1 && return 0 ;;
  esac
  [ "$(dpkg-query -W -f='${Status}' "$1" 2>/dev/null || true)" = "install ok installed" ]
}

missing=()
for p in "${packages[@]}"; do
  is_installed "$p" || missing+=("$p")
done

if [ "${#missing[@]}" -eq 0 ]; then
  echo "setup: all required packages are installed."
  exit 0
fi

if [ "$(id -u)" -eq 0 ]; then
  as_root=()
elif command -v sudo >/dev/null 2>&1; then
  as_root=(sudo)
else
  echo "setup: missing packages: ${missing[*]}" >&2
  echo "setup: run this script as root or install sudo." >&2
  exit 1
fi

echo "setup: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update
"${as_root[@]}" apt-get install -y "${missing[@]}"
