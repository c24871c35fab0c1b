#!/usr/bin/env bash
# Builds everything and runs every test (unit, screen, end-to-end), then
# builds the Windows programs and runs their tests under Wine
# (TQ58_WINDOWS=0 leaves the Windows part out).
#
# The build is one of CMakePresets.json's: PRESET=asan ./test.sh runs the
# suite under the address and undefined-behaviour sanitizers. Further
# arguments go to the configure step.
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh
preset=${PRESET:-default}
cmake --preset "$preset" "$@" >/dev/null
cmake --build --preset "$preset"
ctest --preset "$preset" -j "$(nproc)"
if [ "${TQ58_WINDOWS:-1}" != 0 ]; then
  # The Linux build the Windows programs are compared with: the preset's.
  build=$(python3 -c 'import json, sys
for p in json.load(open("CMakePresets.json"))["configurePresets"]:
    if p["name"] == sys.argv[1]: print(p.get("binaryDir", "").replace("${sourceDir}/", ""))' "$preset")
  BUILD_DIR=${build:-build} scripts/build-windows.sh
  tests/windows/run.sh "${WINDOWS_BUILD_DIR:-build-windows}"
fi
