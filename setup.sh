#!/usr/bin/env bash
# Fresh Debian machine to running program: installs what is missing, builds,
# installs tq58 and its data under /usr/local, and starts it on its default
# data in the directory this was called from (where it keeps TQ58.CFG).
# Arguments are passed on to tq58.
set -euo pipefail
here=$(pwd)
cd "$(dirname "$0")"
scripts/deps.sh
cmake --preset default >/dev/null
cmake --build build
if [ "$(id -u)" -eq 0 ]; then cmake --install build >/dev/null; else sudo cmake --install build >/dev/null; fi
prefix=$(sed -n 's/^CMAKE_INSTALL_PREFIX:PATH=//p' build/CMakeCache.txt)
cd "$here"
exec "$prefix/bin/tq58" "$@"
