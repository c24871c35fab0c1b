#!/usr/bin/env bash
# The Windows packages under Wine, in a fresh prefix of their own:
#  - the zip, unpacked in a folder whose name has a blank and a letter
#    outside ASCII, runs from there (its programs find their data beside
#    them, wherever the current directory is);
#  - the installer installs silently (/S) into Program Files with its
#    Start-menu entries, the launchers start TQ58 and the command prompt in
#    the user's Documents\TQ58 (made when missing), k52 on the prompt's PATH;
#  - the uninstaller, silent too, removes what was installed and keeps the
#    user's data files, settings and upload history.
#
#   tq58_package_test.sh ZIP SETUP VERSION
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
zip=$1 setup=$2 version=$3
wine_sh=$here/wine.sh
work=$(mktemp -d)
export WINEPREFIX=$work/prefix
cleanup() {
  wineserver -k >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT
failures=0
check() {  # check WHAT COMMAND...: passes when the command does
  local what=$1
  shift
  if "$@"; then
    echo "ok: $what"
  else
    echo "FAILED: $what"
    failures=$((failures + 1))
  fi
}
run() { "$wine_sh" run "$@" 2>&1 | tr -d '\r'; }
has_crlf() { [ "$(grep -c $'\r$' "$1")" -eq "$(wc -l <"$1")" ] && [ "$(wc -l <"$1")" -gt 10 ]; }

[ -f "$zip" ] || { echo "FAILED: no $zip (cmake --build ... --target package)"; exit 1; }
[ -f "$setup" ] || { echo "FAILED: no $setup"; exit 1; }
"$wine_sh" init "$WINEPREFIX"
user=$(ls "$WINEPREFIX/drive_c/users" | grep -v -x -e Public | head -1)
home=$WINEPREFIX/drive_c/users/$user

# --- the zip ---
unpacked="$work/Händler Ablage"
mkdir -p "$unpacked" "$work/elsewhere"
(cd "$unpacked" && python3 -m zipfile -e "$zip" .)
top="$unpacked/tq58-$version-win64"
for f in tq58.exe k52.exe DEFAULTV.K52 defaultu.k52 TQ58.HLP TQ58.HDX README.txt tq58.txt k52.txt; do
  check "the zip holds $f" test -f "$top/$f"
done
for f in README.txt tq58.txt k52.txt; do check "$f has CR LF line ends" has_crlf "$top/$f"; done
check "tq58.exe of the zip runs" test "$(cd "$work/elsewhere" && run "$top/tq58.exe" --version | head -1)" = "tq58 $version"
# (A Windows name for the file: "/tmp/..." would read as a "/option".)
data_file=$(winepath -w "$top/DEFAULTV.K52" 2>/dev/null)
check "k52.exe of the zip checks the default data file beside it" \
  bash -c "cd '$work/elsewhere' && '$wine_sh' run '$top/k52.exe' check '$data_file' >/dev/null 2>&1"

# --- the installer ---
"$wine_sh" run "$setup" /S >/dev/null 2>&1
wineserver -w
installed=$WINEPREFIX/drive_c/Program\ Files/TQ58
menu=$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start\ Menu/Programs/TQ58
for f in tq58.exe k52.exe DEFAULTV.K52 TQ58.HLP TQ58.HDX README.txt Uninstall.exe; do
  check "the installer put $f into Program Files\\TQ58" test -f "$installed/$f"
done
check "Start menu: TQ58" test -f "$menu/TQ58.lnk"
check "Start menu: TQ58 command prompt" test -f "$menu/TQ58 command prompt.lnk"
rm -rf "$home/Documents/TQ58"
check "the TQ58 entry's launcher starts tq58" \
  test "$(run cmd /c 'C:\Program Files\TQ58\tq58-start.cmd' --version | head -1)" = "tq58 $version"
check "it made Documents\\TQ58" test -d "$home/Documents/TQ58"
prompt=$(run cmd /c 'C:\Program Files\TQ58\tq58-prompt.cmd' '&' k52 --version '&' cd)
check "the command prompt has k52 on its PATH" grep -qx "k52 $version" <<<"$prompt"
check "the command prompt starts in Documents\\TQ58" grep -qix 'C:\\users\\'"$user"'\\Documents\\TQ58' <<<"$prompt"
check "the system PATH stays without TQ58" \
  bash -c "! '$wine_sh' run reg query 'HKLM\\System\\CurrentControlSet\\Control\\Session Manager\\Environment' /v PATH 2>/dev/null | grep -qi tq58"

# --- the uninstaller ---
echo data >"$home/Documents/TQ58/MINE.K52"
mkdir -p "$home/AppData/Roaming/TQ58" "$home/AppData/Local/TQ58"
echo settings >"$home/AppData/Roaming/TQ58/tq58.ini"
echo history >"$home/AppData/Local/TQ58/uploads"
"$wine_sh" run 'C:\Program Files\TQ58\Uninstall.exe' /S >/dev/null 2>&1
wineserver -w
check "the uninstaller removed Program Files\\TQ58" test ! -e "$installed"
check "the uninstaller removed the Start-menu entries" test ! -e "$menu"
check "the user's data file stays" test -f "$home/Documents/TQ58/MINE.K52"
check "the user's settings stay" test -f "$home/AppData/Roaming/TQ58/tq58.ini"
check "the upload history stays" test -f "$home/AppData/Local/TQ58/uploads"

[ "$failures" -eq 0 ] || { echo "$failures failed"; exit 1; }
