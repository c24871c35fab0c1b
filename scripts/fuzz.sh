#!/usr/bin/env bash
# Builds the libFuzzer targets with clang under address and undefined-
# behaviour sanitizers in build-fuzz/ and runs the image fuzzer for the
# given number of seconds (default 60), seeded with the default data files.
set -euo pipefail
cd "$(dirname "$0")/.."
secs=${1:-60}
build=${FUZZ_BUILD_DIR:-build-fuzz}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DTQ58_FUZZ=ON -DTQ58_SANITIZE=ON -DTQ58_WERROR=OFF \
  -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link >/dev/null
cmake --build "$build" --target image_fuzz default_data
corpus="$build/fuzz-corpus/image"
mkdir -p "$corpus"
"$build/bin/image_fuzz" -max_total_time="$secs" -max_len=2056 -print_final_stats=1 \
  "$corpus" "$build/share/tq58"
