#!/usr/bin/env bash
# Builds everything and runs every test (unit, screen, end-to-end), then
# builds the Windows programs and runs their tests under Wine
# (TQ58_WINDOWS=0 leaves the Windows part out).
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh
build=${BUILD_DIR:-build}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
cmake --build "$build"
ctest --test-dir "$build" --output-on-failure -j "$(nproc)"
if [ "${TQ58_WINDOWS:-1}" != 0 ]; then
  BUILD_DIR=$build scripts/build-windows.sh
  tests/windows/run.sh "${WINDOWS_BUILD_DIR:-build-windows}"
fi
