#!/usr/bin/env bash
# Runs clang-tidy with the project's checks (.clang-tidy) over the programs'
# sources (src/ and tools/), on the compile commands of a build tree.
#   scripts/tidy.sh [BUILD_DIR]   (default build)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
[ -f "$build/compile_commands.json" ] || { echo "tidy: no $build/compile_commands.json (build first)" >&2; exit 1; }
root=$(pwd)
log=$(mktemp)
trap 'rm -f "$log"' EXIT
if ! run-clang-tidy -p "$build" -j "$(nproc)" -quiet "$root/(src|tools)/.*\.cpp\$" > "$log" 2>&1; then
  sed 's/\x1b\[[0-9;]*m//g' "$log" | grep -E '(warning|error):' | sort -u >&2
  echo "tidy: clang-tidy finds the faults above" >&2
  exit 1
fi
echo "tidy: clean"
