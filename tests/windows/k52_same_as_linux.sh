#!/usr/bin/env bash
# k52.exe under Wine says exactly what the Linux k52 says of the same files:
# show, report, export-channels (both layouts), diff and check, on standard
# output and standard error and in the exit status, byte for byte apart
# from the line ends (CR LF on Windows). A data file written to standard
# output, and one read from standard input, pass with no byte changed.
#
#   k52_same_as_linux.sh LINUX_K52 WINDOWS_K52 DATA_DIR
set -uo pipefail
linux=$1 windows=$2 data=$3
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/k52-same.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
cp "$data/DEFAULTV.K52" V.K52
cp "$data/defaultu.k52" U.K52
cp "$data/DEFAULTV.K52" "Łódź Straße.K52"  # a name in UTF-8, passed whole through the command line
failures=0

# A second file that differs from the first in a few settings and channels.
"$linux" show V.K52 > v.yaml
sed -e 's/^\(  squelch_level: \).*/\13/' -e 's/^\(  band: \)VHF/\1UHF/' v.yaml > changed.yaml
"$linux" apply changed.yaml -b V.K52 -o C.K52 2>/dev/null || cp U.K52 C.K52

run_both() {  # name, then the arguments; standard input from $input when set
  local name=$1
  shift
  local in=${input:-/dev/null}
  "$linux" "$@" < "$in" > "lin.out" 2> "lin.err"
  local lin_status=$?
  "$here/wine.sh" run "$windows" "$@" < "$in" > "win.out" 2> "win.err"
  local win_status=$?
  local bad=""
  [ "$lin_status" = "$win_status" ] || bad+=" status $lin_status/$win_status"
  if [ "${binary:-0}" = 1 ]; then
    cmp -s lin.out win.out || bad+=" stdout(bytes)"
  else
    cmp -s <(tr -d '\r' < lin.out) <(tr -d '\r' < win.out) || bad+=" stdout"
  fi
  cmp -s <(tr -d '\r' < lin.err) <(tr -d '\r' < win.err) || bad+=" stderr"
  if [ -n "$bad" ]; then
    echo "DIFFERS: k52 $* ($name):$bad"
    diff <(cat lin.out lin.err | tr -d '\r') <(cat win.out win.err | tr -d '\r') | head -20
    failures=$((failures + 1))
  else
    echo "same: k52 $*"
  fi
}

for f in V.K52 U.K52 C.K52; do
  run_both show show "$f"
  run_both report report "$f"
  run_both export export-channels "$f"
  run_both export-chirp export-channels -f chirp "$f"
  run_both check check "$f"
done
run_both diff diff V.K52 C.K52
run_both diff-same diff V.K52 V.K52
run_both utf8-name show "Łódź Straße.K52"
run_both utf8-report report "Łódź Straße.K52"
run_both missing show NOSUCH.K52
input=V.K52 run_both stdin show -
input=changed.yaml binary=1 run_both stdout apply - -b V.K52 -o -

# Without icu.dll (Wine has none) names from CHIRP only have their accents
# folded, and the import summary says so once.
{
  printf 'Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,DtcsPolarity,RxDtcsCode,CrossMode,Mode,TStep,Skip,Power,Comment,URCALL,RPT1CALL,RPT2CALL,DVCODE\r\n'
  printf '1,Łódź,146.520000,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,FM,5.00,,5.0W,,,,,\r\n'
  printf '2,Москва,146.540000,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,FM,5.00,,5.0W,,,,,\r\n'
} > names.csv
"$here/wine.sh" run "$windows" import-channels V.K52 names.csv -o N.K52 > imp.out 2> imp.err
shown=$("$linux" show N.K52)
said=$(grep -c 'no transliteration (ICU), so only accents were folded' imp.err)
if grep -q 'tag: LODZ' <<<"$shown" && grep -q 'tag: "------"\|tag: ------' <<<"$shown" && [ "$said" = 1 ]; then
  echo "same: names folded without ICU, said once"
else
  echo "DIFFERS: names from CHIRP without ICU (said $said times):"
  cat imp.err
  grep 'tag:' <<<"$shown" | head -3
  failures=$((failures + 1))
fi

if [ "$failures" -gt 0 ]; then
  echo "$failures of the comparisons differ"
  exit 1
fi
