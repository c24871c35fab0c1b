#!/usr/bin/env bash
# Fresh Debian machine to running program: installs what is missing, builds,
# installs tq58 and its data under /usr/local, and starts it on its default
# data. Arguments are passed on to tq58.
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build
if [ "$(id -u)" -eq 0 ]; then cmake --install build >/dev/null; else sudo cmake --install build >/dev/null; fi
exec tq58 "$@"
