# Shared by the install and package tests: a work directory removed at the
# end, failures collected and reported together.
set -euo pipefail
build=$(cd "$1" && pwd)
src=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

finish() {
  if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed" >&2
    exit 1
  fi
  echo "all checks passed"
}

# The debug and symbol sections of an ELF file, one per line ("" for none).
debug_sections() {
  readelf -S --wide "$1" | grep -oE '\.(debug_[a-z_]+|symtab|strtab)' | sort -u || true
}

# The files, links and directories under a tree, as paths relative to it.
tree_list() {
  (cd "$1" && find . -mindepth 1 \( -type f -o -type l \) | sed 's|^\./||' | LC_ALL=C sort)
}

# The programs, the data, the help, the manual pages, the completion, the
# documentation and the desktop files an install under prefix p must hold,
# the desktop files named by the ID id.
expected_install() {
  local p=$1 id=$2
  LC_ALL=C sort <<LIST
$p/bin/k52
$p/bin/tq58
$p/bin/tq58-radiosim
$p/share/applications/$id.desktop
$p/share/bash-completion/completions/k52
$p/share/bash-completion/completions/tq58
$p/share/bash-completion/completions/tq58-radiosim
$p/share/doc/tq58/README.md.gz
$p/share/doc/tq58/TQ58.HLP
$p/share/doc/tq58/changelog.gz
$p/share/doc/tq58/copyright
$p/share/icons/hicolor/scalable/apps/$id.svg
$p/share/lintian/overrides/tq58
$p/share/man/man1/k52.1.gz
$p/share/man/man1/tq58-radiosim.1.gz
$p/share/man/man1/tq58.1.gz
$p/share/metainfo/$id.metainfo.xml
$p/share/tq58/DEFAULTV.K52
$p/share/tq58/TQ58.HDX
$p/share/tq58/TQ58.HLP
$p/share/tq58/defaultu.k52
LIST
}
