#!/usr/bin/env bash
# cmake --install of the build tree (as ./setup.sh runs it) into a prefix of
# its own, then the install looked at as a user and a Debian maintainer
# would: every file in its place, the programs stripped and running from
# there, the manual pages found by man and telling every option, the
# desktop entry and the AppStream file valid.
#
#   install_test.sh BUILD_DIR APP_ID
. "$(dirname "$0")/lib.sh"
id=$2
prefix=$work/prefix
if ! cmake --install "$build" --prefix "$prefix" > "$work/install.log" 2>&1; then
  cat "$work/install.log" >&2
  fail "cmake --install failed"
  finish
fi

# Every file where it belongs, and nothing else.
expected_install "$prefix" "$id" | sed "s|^$prefix/||" > "$work/expected"
tree_list "$prefix" > "$work/got"
diff -u "$work/expected" "$work/got" >&2 || fail "the install does not hold what it should"

# The installed programs carry no debug information nor symbol table; the
# build tree's keep theirs.
for p in tq58 k52 tq58-radiosim; do
  left=$(debug_sections "$prefix/bin/$p")
  [ -z "$left" ] || fail "installed $p still has: $(echo $left)"
done
case $(sed -n 's/^CMAKE_BUILD_TYPE:[A-Z]*=//p' "$build/CMakeCache.txt") in
  RelWithDebInfo | Debug)
    grep -qx '.debug_info' <<<"$(debug_sections "$build/bin/tq58")" || fail "the build tree's tq58 lost its debug information"
    ;;
esac

# The programs run from the install and find their data beside it, from any
# directory, without a terminal for --help and --version.
mkdir "$work/empty"
cd "$work/empty"
for p in tq58 k52 tq58-radiosim; do
  out=$("$prefix/bin/$p" --version < /dev/null) || fail "$p --version: status $?"
  [ "${out%%$'\n'*}" = "$p 2.10" ] || fail "$p --version printed \"$out\""
  grep -q 'GNU GPL version 3 or later' <<<"$out" || fail "$p --version names no licence"
  "$prefix/bin/$p" --help < /dev/null > "$work/$p.help" || fail "$p --help: status $?"
done
"$prefix/bin/k52" check DEFAULTV.K52 > /dev/null || fail "the installed k52 does not find DEFAULTV.K52"
[ -z "$(ls -A)" ] || fail "--help, --version or check wrote into the current directory: $(ls -A)"
cd "$src"

# The help index is shipped no older than the help text, so that the
# program never has to write it into the data directory.
[ "$prefix/share/tq58/TQ58.HDX" -ot "$prefix/share/tq58/TQ58.HLP" ] && fail "TQ58.HDX is older than TQ58.HLP"

# man finds the pages of the prefix the programs run from, and they format
# without a warning (as lintian checks them).
for p in tq58 k52 tq58-radiosim; do
  found=$(env -u MANPATH PATH="$prefix/bin:/usr/bin:/bin" man -w "$p" 2>&1) || true
  [ "$found" = "$prefix/share/man/man1/$p.1.gz" ] || fail "man -w $p gives \"$found\""
  page=$prefix/share/man/man1/$p.1.gz
  warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 > /dev/null)
  [ -z "$warnings" ] || fail "$p(1) formats with warnings: $warnings"
  LC_ALL=C MANWIDTH=200 man -l "$page" 2> /dev/null | col -b > "$work/$p.man"
  # Every option --help names is in the page.
  for opt in $(grep -oE '(^|[ ,|])--?[a-z?][a-z-]*' "$work/$p.help" | tr -d ' ,|' | sort -u); do
    grep -qF -- "$opt" "$work/$p.man" || fail "$p(1) does not tell $opt"
  done
done
grep -q 'SEE ALSO' "$work/tq58.man" || fail "tq58(1) has no SEE ALSO"
# The pages name the files where this install put them, and the licence.
grep -qF "$prefix/share/tq58/TQ58.HLP" "$work/tq58.man" || fail "tq58(1) does not name $prefix/share/tq58/TQ58.HLP"
grep -qF "$prefix/share/tq58/DEFAULTV.K52" "$work/k52.man" || fail "k52(1) does not name $prefix/share/tq58/DEFAULTV.K52"
for p in tq58 k52 tq58-radiosim; do
  grep -q 'GNU General Public License, version 3 or' "$work/$p.man" || fail "$p(1) names no licence"
done

# Completion for each program, loaded under its name as bash-completion
# loads it.
for p in tq58 k52 tq58-radiosim; do
  f=$prefix/share/bash-completion/completions/$p
  bash -c 'source "$1" && complete -p "$2"' _ "$f" "$p" > /dev/null 2>&1 || fail "$f does not complete $p"
done

# The README and the help text in the documentation directory.
gzip -dc "$prefix/share/doc/tq58/README.md.gz" | cmp -s - "$src/README.md" || fail "share/doc/tq58/README.md.gz is not the README"
cmp -s "$prefix/share/doc/tq58/TQ58.HLP" "$src/data/TQ58.HLP" || fail "share/doc/tq58/TQ58.HLP is not the help text"

# The desktop entry and the AppStream file pass their validators, start a
# program of the install in a terminal and name the installed icon.
desktop=$prefix/share/applications/$id.desktop
out=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate: $out"
echo "$out" | grep -E 'error|warning' && fail "desktop-file-validate complains"
grep -qx 'Terminal=true' "$desktop" || fail "the desktop entry does not ask for a terminal"
exec_prog=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$desktop")
[ -x "$prefix/bin/$exec_prog" ] || fail "the desktop entry starts \"$exec_prog\", which is not installed"
icon=$(sed -n 's/^Icon=//p' "$desktop")
[ -f "$prefix/share/icons/hicolor/scalable/apps/$icon.svg" ] || fail "the icon $icon is not installed"
metainfo=$prefix/share/metainfo/$id.metainfo.xml
out=$(appstreamcli validate --no-net --pedantic "$metainfo" 2>&1) || fail "appstreamcli validate: $out"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" || fail "the AppStream file does not launch $id.desktop"
grep -q '<project_license>GPL-3.0-or-later</project_license>' "$metainfo" || fail "the AppStream file names no licence"

finish
