#!/usr/bin/env bash
# cpack -G DEB on the build tree, as the README tells: the package and its
# contents are listed, and it must hold exactly what an install under /usr
# holds, owned by root, stripped, with its dependencies computed from the
# programs, and run from where it unpacks.
#
#   package_test.sh BUILD_DIR APP_ID
. "$(dirname "$0")/lib.sh"
id=$2
if ! cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/pkg" > "$work/cpack.log" 2>&1; then
  cat "$work/cpack.log" >&2
  fail "cpack -G DEB failed"
  finish
fi
arch=$(dpkg --print-architecture)
deb=$work/pkg/tq58_2.10_$arch.deb
if [ ! -f "$deb" ]; then
  fail "no $(basename "$deb") in: $(ls "$work/pkg")"
  finish
fi

echo "== $(basename "$deb")"
dpkg-deb --info "$deb"
echo "== contents"
dpkg-deb --contents "$deb"

field() { dpkg-deb --field "$deb" "$1"; }
[ "$(field Package)" = tq58 ] || fail "Package: $(field Package)"
[ "$(field Version)" = 2.10 ] || fail "Version: $(field Version)"
[ "$(field Architecture)" = "$arch" ] || fail "Architecture: $(field Architecture)"
[ "$(field Section)" = hamradio ] || fail "Section: $(field Section)"
[ -n "$(field Maintainer)" ] || fail "no Maintainer"
# Here-strings, not pipes into grep -q or head: under pipefail the writer
# would get SIGPIPE when the reader stops early, and the check fail by chance.
description=$(field Description)
grep -q 'KR-52' <<<"${description%%$'\n'*}" || fail "Description: ${description%%$'\n'*}"
# dpkg-shlibdeps found the libraries the programs link.
depends=$(field Depends)
for lib in libc6 libncursesw6 libstdc++6 libyaml-cpp libicu; do
  grep -q "$lib" <<<"$depends" || fail "Depends does not name $lib: $depends"
done

# Exactly the files of an install under /usr, and each file's mode as the
# policy wants it, all owned by root.
DESTDIR=$work/stage cmake --install "$build" --prefix /usr > "$work/install.log" 2>&1 || fail "cmake --install failed"
tree_list "$work/stage" > "$work/installed"
expected_install usr "$id" > "$work/expected"
diff -u "$work/expected" "$work/installed" >&2 || fail "the install under /usr is not what it should be"
dpkg-deb --contents "$deb" | awk '$1 !~ /^d/ { print $6 }' | sed 's|^\./||' | LC_ALL=C sort > "$work/packaged"
diff -u "$work/installed" "$work/packaged" >&2 || fail "the package does not hold what the install holds"
dpkg-deb --contents "$deb" | awk '$2 != "root/root" { print }' | grep . >&2 && fail "files not owned by root"
dpkg-deb --contents "$deb" | awk '
  $1 ~ /^d/ && $1 != "drwxr-xr-x" { print "directory", $6, $1 }
  $1 ~ /^-/ && $6 ~ /^\.\/usr\/bin\// && $1 != "-rwxr-xr-x" { print "program", $6, $1 }
  $1 ~ /^-/ && $6 !~ /^\.\/usr\/bin\// && $1 != "-rw-r--r--" { print "file", $6, $1 }' | grep . >&2 &&
  fail "modes other than 755 and 644"

# lintian, as Debian's archive runs it: no error and no warning (the
# overrides the package carries say why each of theirs is none).
if ! lintian --fail-on error,warning --no-tag-display-limit "$deb" > "$work/lintian.log" 2>&1; then
  cat "$work/lintian.log" >&2
  fail "lintian finds errors or warnings"
fi
grep -E '^[EW]: ' "$work/lintian.log" >&2 && fail "lintian reports errors or warnings"

# Unpacked: the checksums hold, the programs carry no debug sections, and
# they run and find their data under the unpacked /usr.
dpkg-deb --extract "$deb" "$work/root"
dpkg-deb --control "$deb" "$work/control"
(cd "$work/root" && md5sum --quiet -c "$work/control/md5sums") || fail "md5sums do not match"
# The pages of the package name its files under /usr, whatever prefix the
# build tree was configured with.
grep -qF '/usr/share/tq58/TQ58.HLP' <<<"$(gzip -dc "$work/root/usr/share/man/man1/tq58.1.gz")" ||
  fail "the packaged tq58(1) does not name /usr/share/tq58/TQ58.HLP"
for p in tq58 k52 tq58-radiosim; do
  left=$(debug_sections "$work/root/usr/bin/$p")
  [ -z "$left" ] || fail "packaged $p still has: $(echo $left)"
done
mkdir "$work/empty"
cd "$work/empty"
version=$("$work/root/usr/bin/tq58" --version < /dev/null) || true
[ "${version%%$'\n'*}" = "tq58 2.10" ] || fail "the packaged tq58 does not run"
"$work/root/usr/bin/k52" check defaultu.k52 > /dev/null || fail "the packaged k52 does not find its data"
finish
