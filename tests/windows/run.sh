#!/usr/bin/env bash
# Runs the tests of the Windows build under Wine, in a fresh prefix of their
# own made for this run in a temporary directory (and taken away after it).
#
#   tests/windows/run.sh [BUILD_DIR [ctest options...]]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-build-windows}
shift || true
prefix=$(mktemp -d "${TMPDIR:-/tmp}/tq58-wine.XXXXXX")
cleanup() {
  WINEPREFIX=$prefix wineserver -k >/dev/null 2>&1 || true
  rm -rf "$prefix"
}
trap cleanup EXIT
echo "Making a Wine prefix for the Windows tests in $prefix"
"$here/wine.sh" init "$prefix"
export WINEPREFIX=$prefix
# One Wine server for the whole run: each program starts quicker, and the
# COM ports the tests link stay as they are set.
# Its helpers (services, the device manager) start with the first program
# and stay as long as it does: started here, they hold none of the tests'
# outputs open.
wineserver -p >/dev/null 2>&1
"$here/wine.sh" run cmd /c exit </dev/null >/dev/null 2>&1
# The Windows programs see the tests' files under Z:, the root of this system.
ctest --test-dir "$build" --output-on-failure -j "${TQ58_WINDOWS_JOBS:-$(nproc)}" "$@"
