#!/usr/bin/env bash
# Checks that the C++ sources are in the project's style (.clang-format);
# with --fix, puts them into it.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files '*.cpp' '*.h')
if [ "${1:-}" = "--fix" ]; then
  clang-format -i "${files[@]}"
  exit 0
fi
if ! clang-format --dry-run --Werror "${files[@]}" 2> format.log; then
  grep -E '^[^ ].*: (error|warning):' format.log | cut -d: -f1 | sort -u | sed 's/^/not formatted: /' >&2
  rm -f format.log
  echo "Run scripts/format.sh --fix to format them." >&2
  exit 1
fi
rm -f format.log
echo "format: all ${#files[@]} files in style"
