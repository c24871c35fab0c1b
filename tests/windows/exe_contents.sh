#!/usr/bin/env bash
# A Windows program of the build stands alone and says what it is: it
# imports only DLLs of Windows itself (no MinGW runtime beside it), and
# carries the icon, the version resource with the project's version, and
# the manifest that makes UTF-8 its code page.
#
#   exe_contents.sh VERSION PROGRAM.exe...
set -uo pipefail
version=$1
shift
failures=0
check() {  # what, then the command
  local what=$1
  shift
  if "$@"; then echo "ok: $what"; else echo "FAILED: $what"; failures=$((failures + 1)); fi
}
for exe in "$@"; do
  name=$(basename "$exe")
  dlls=$(x86_64-w64-mingw32-objdump -p "$exe" | sed -n 's/^\s*DLL Name: //p' | tr 'A-Z' 'a-z')
  foreign=$(grep -v -x -E 'kernel32\.dll|user32\.dll|advapi32\.dll|msvcrt\.dll|bcrypt\.dll|ole32\.dll|shell32\.dll|winmm\.dll|winspool\.drv|setupapi\.dll|cfgmgr32\.dll|gdi32\.dll|comdlg32\.dll|api-ms-win-.*\.dll' <<<"$dlls")
  check "$name imports only Windows' own DLLs${foreign:+ (not: $(tr '\n' ' ' <<<"$foreign"))}" test -z "$foreign"
  resources=$(wrestool -l "$exe" 2>/dev/null)
  check "$name carries its icon" grep -q 'type=group_icon' <<<"$resources"
  check "$name carries a version resource" grep -q 'type=version' <<<"$resources"
  version_text=$(wrestool -x --raw --type=16 "$exe" 2>/dev/null | tr -d '\0')
  check "$name's version resource says $version" grep -q "ProductVersion$version" <<<"$version_text"
  manifest=$(wrestool -x --raw --type=24 "$exe" 2>/dev/null)
  check "$name's manifest makes UTF-8 its code page" grep -q '<activeCodePage[^>]*>UTF-8</activeCodePage>' <<<"$manifest"
done
[ "$failures" -eq 0 ]
