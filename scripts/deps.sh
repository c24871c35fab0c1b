#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, when missing.
set -euo pipefail
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
updated=0
install_missing() {
  local missing=()
  for p in "$@"; do
    [ "$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null)" = "install ok installed" ] || missing+=("$p")
  done
  [ ${#missing[@]} -gt 0 ] || return 0
  echo "Installing: ${missing[*]}"
  if [ "$updated" -eq 0 ]; then
    $SUDO apt-get update -qq
    updated=1
  fi
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}"
}
install_missing cmake ninja-build g++ pkg-config libncurses-dev libgtest-dev googletest \
  libssl-dev libvterm-dev clang libcli11-dev libyaml-cpp-dev libicu-dev
# The style and clang-tidy checks (scripts/format.sh, scripts/tidy.sh; the
# clang-tidy package brings run-clang-tidy).
install_missing clang-tidy clang-format
# k52's tests read its YAML with real YAML 1.1 and 1.2 readers.
install_missing python3-yaml python3-ruamel.yaml
# Packaging and its tests: the .deb with its dependencies computed from the
# programs, the manual pages read back, the desktop entry and the AppStream
# file checked.
install_missing dpkg-dev file man-db groff-base desktop-file-utils appstream lintian
# The sanitizer and fuzzer runtime of the clang that is installed, whatever
# its release.
clang_major=$(clang -dumpversion | cut -d. -f1)
install_missing "libclang-rt-${clang_major}-dev"
# k52's CHIRP tests read every row with CHIRP's own generic CSV reader too:
# Debian's chirp package, unpacked without installing it (its GUI is not
# wanted), with the two libraries the reader needs.
install_missing python3-future python3-six
chirp_root=${TQ58_CHIRP_ROOT:-/var/cache/tq58/chirp}
if [ ! -f "$chirp_root/usr/lib/python3/dist-packages/chirp/drivers/generic_csv.py" ]; then
  echo "Unpacking CHIRP's reader into $chirp_root"
  download=$(mktemp -d)
  chmod 755 "$download"  # apt's own user downloads into it
  if ! (cd "$download" && apt-get download -qq chirp=1:20221106+py3-1 2>/dev/null); then
    $SUDO apt-get update -qq
    (cd "$download" && apt-get download -qq chirp)
  fi
  $SUDO mkdir -p "$chirp_root"
  $SUDO dpkg-deb -x "$download"/chirp_*.deb "$chirp_root"
  rm -rf "$download"
fi
