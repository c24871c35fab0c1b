#!/usr/bin/env bash
# Builds the Windows programs (k52.exe, tq58.exe) and their tests into
# build-windows/ with Debian's MinGW-w64, installing what that needs when it
# is missing: the compilers, Wine to run the tests, NSIS for the installer,
# and the libraries built for Windows from Debian's own sources (yaml-cpp's
# source package, GoogleTest from /usr/src/googletest, CLI11's headers).
#
#   scripts/build-windows.sh [cmake options...]
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
out=${WINDOWS_BUILD_DIR:-build-windows}
mkdir -p "$out"
out=$(cd "$out" && pwd)
deps=$out/deps
jobs=${JOBS:-$(nproc)}

SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
updated=0
apt_update() {
  if [ "$updated" -eq 0 ]; then
    $SUDO apt-get update -qq
    updated=1
  fi
}
install_missing() {
  local missing=()
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -gt 0 ] || return 0
  echo "Installing: ${missing[*]}"
  apt_update
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}"
}

# The installer's stub is a 32-bit program: Wine runs it with wine32.
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  $SUDO dpkg --add-architecture i386
  updated=0
fi
install_missing cmake ninja-build g++-mingw-w64-x86-64-posix wine64 wine32:i386 nsis socat \
  googletest libcli11-dev dpkg-dev librsvg2-bin icoutils binutils-mingw-w64-x86-64 groff-base
# For the comparisons with the Linux programs.
install_missing python3

# yaml-cpp for Windows from Debian's source package: a deb-src entry for
# Debian's main beside the binary one, when there is none.
sources=/etc/apt/sources.list.d/debian.sources
if ! grep -rqs '^Types:.*deb-src' /etc/apt/sources.list.d/ && ! grep -qs '^deb-src' /etc/apt/sources.list; then
  echo "Adding the source packages of Debian's main to $sources"
  $SUDO tee -a "$sources" >/dev/null <<'SRC'

Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SRC
  updated=0
fi

toolchain=$root/cmake/toolchain-mingw64.cmake
dep_flags=(-G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release
           -DCMAKE_INSTALL_PREFIX="$deps" -DBUILD_SHARED_LIBS=OFF)

if [ ! -f "$deps/lib/libyaml-cpp.a" ]; then
  mkdir -p "$out/src"
  if ! ls -d "$out"/src/yaml-cpp-*/ >/dev/null 2>&1; then
    apt_update
    (cd "$out/src" && apt-get source -qq yaml-cpp >/dev/null)
  fi
  yaml_src=$(ls -d "$out"/src/yaml-cpp-*/ | head -1)
  cmake -S "$yaml_src" -B "$out/src/yaml-cpp-build" "${dep_flags[@]}" -DYAML_CPP_BUILD_TESTS=OFF \
    -DYAML_CPP_BUILD_TOOLS=OFF -DYAML_CPP_BUILD_CONTRIB=OFF >/dev/null
  cmake --build "$out/src/yaml-cpp-build" -j "$jobs" >/dev/null
  cmake --install "$out/src/yaml-cpp-build" >/dev/null
fi
if [ ! -f "$deps/lib/libgtest.a" ]; then
  cmake -S /usr/src/googletest -B "$out/src/googletest-build" "${dep_flags[@]}" -Dgtest_disable_pthreads=OFF >/dev/null
  cmake --build "$out/src/googletest-build" -j "$jobs" >/dev/null
  cmake --install "$out/src/googletest-build" >/dev/null
fi
if [ ! -f "$deps/include/CLI/CLI.hpp" ]; then
  mkdir -p "$deps/include" "$deps/share/cmake"
  cp -r /usr/include/CLI "$deps/include/"
  cp -r /usr/share/cmake/CLI11 "$deps/share/cmake/"
fi

# The Linux build beside it, when there is one, for the tests that compare.
linux_build=${BUILD_DIR:-build}
linux_flags=()
[ -x "$linux_build/bin/k52" ] && linux_flags=(-DTQ58_LINUX_BUILD="$(cd "$linux_build" && pwd)")
cmake -S . -B "$out" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTQ58_WINDOWS_DEPS="$deps" -DCMAKE_PREFIX_PATH="$deps" "${linux_flags[@]}" "$@" >/dev/null
cmake --build "$out" -j "$jobs"
