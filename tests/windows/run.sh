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
  WINEPREFIX=$prefix wineserver -k 2>/dev/null || true
  rm -rf "$prefix"
}
trap cleanup EXIT
echo "Making a Wine prefix for the Windows tests in $prefix"
"$here/wine.sh" init "$prefix"
export WINEPREFIX=$prefix
# The Windows programs see the tests' files under Z:, the root of this system.
ctest --test-dir "$build" --output-on-failure -j "${TQ58_WINDOWS_JOBS:-$(nproc)}" "$@"
