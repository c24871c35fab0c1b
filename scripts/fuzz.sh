#!/usr/bin/env bash
# Builds the libFuzzer targets with clang under address and undefined-
# behaviour sanitizers in build-fuzz/ and runs each for half the given
# number of seconds (default 60): the image fuzzer seeded with the default
# data files, then the radio link's receiving side.
set -euo pipefail
cd "$(dirname "$0")/.."
secs=${1:-60}
each=$(( secs / 2 > 0 ? secs / 2 : 1 ))
build=${FUZZ_BUILD_DIR:-build-fuzz}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DTQ58_FUZZ=ON -DTQ58_SANITIZE=ON -DTQ58_WERROR=OFF \
  -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link >/dev/null
cmake --build "$build" --target image_fuzz link_fuzz default_data
corpus="$build/fuzz-corpus/image"
mkdir -p "$corpus"
"$build/bin/image_fuzz" -max_total_time="$each" -max_len=2056 -print_final_stats=1 \
  "$corpus" "$build/share/tq58"
corpus="$build/fuzz-corpus/link"
mkdir -p "$corpus"
# Long enough for two whole frames and some noise around them.
"$build/bin/link_fuzz" -max_total_time="$each" -max_len=4200 -print_final_stats=1 "$corpus"
