#!/usr/bin/env bash
# Builds the libFuzzer targets with clang under address and undefined-
# behaviour sanitizers in build-fuzz/ and runs each of them for the given
# number of seconds (default 25), each from its own corpus and seeds. An
# input that takes more than ten seconds is a finding too (a reader that
# never ends).
set -euo pipefail
cd "$(dirname "$0")/.."
secs=${1:-25}
build=${FUZZ_BUILD_DIR:-build-fuzz}

# One line per target: name, longest input in bytes, seed directories.
targets=(
  "image_fuzz 2056 $build/share/tq58"
  "input_fuzz 512 tests/fuzz/seeds/input"
  # The radio link's receiving side: room for two whole frames and noise.
  "link_fuzz 4200"
  # A settings file for apply: room for all that k52 show writes.
  "yaml_fuzz 32768 tests/fuzz/seeds/yaml"
)

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DTQ58_FUZZ=ON -DTQ58_SANITIZE=ON -DTQ58_WERROR=OFF \
  -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link >/dev/null
names=()
for t in "${targets[@]}"; do names+=("${t%% *}"); done
cmake --build "$build" --target "${names[@]}" default_data
for t in "${targets[@]}"; do
  read -r name max_len seeds <<<"$t"
  corpus="$build/fuzz-corpus/${name%_fuzz}"
  mkdir -p "$corpus"
  # shellcheck disable=SC2086  # the seed directories are separate words
  "$build/bin/$name" -max_total_time="$secs" -timeout=10 -max_len="$max_len" -print_final_stats=1 \
    "$corpus" $seeds
done
