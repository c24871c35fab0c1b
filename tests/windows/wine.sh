#!/usr/bin/env bash
# Runs the Windows programs of the build under Wine, quietly and in a prefix
# of their own.
#
#   wine.sh init DIR      makes a fresh prefix in DIR (wineboot -i, some 20 s)
#   wine.sh run EXE ARG.. runs EXE in $WINEPREFIX; without one set, in the
#                         build's own prefix beside this script's build tree
#                         ($TQ58_WINE_PREFIX), made when missing
#   wine.sh com N PATH    makes COMN of $WINEPREFIX the serial device PATH
#                         (a pty of the radio simulator), in the registry's
#                         Wine\Ports and in dosdevices/comN
#
# WINEDEBUG=-all keeps Wine's own messages out of what the programs say;
# WINEDLLOVERRIDES leaves out Mono and Gecko, whose installers would ask.
# When Wine cannot start, this says so and fails: the tests never pass
# without the Windows programs having been run.
set -euo pipefail
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
export WINEARCH=win64

wine_bin() {
  if command -v wine >/dev/null; then echo wine
  elif command -v wine64 >/dev/null; then echo wine64
  else
    echo "wine.sh: Wine is not installed (scripts/build-windows.sh installs it)" >&2
    exit 1
  fi
}

init_prefix() {
  local dir=$1
  mkdir -p "$dir"
  dir=$(cd "$dir" && pwd)
  if ! WINEPREFIX=$dir "$(wine_bin)" wineboot -i >/dev/null 2>&1 || [ ! -d "$dir/drive_c/windows" ]; then
    echo "wine.sh: Wine could not make a prefix in $dir: the Windows programs cannot be run" >&2
    exit 1
  fi
  WINEPREFIX=$dir wineserver -w 2>/dev/null || true
}

case "${1:-}" in
  init)
    init_prefix "$2"
    ;;
  run)
    shift
    if [ -z "${WINEPREFIX:-}" ]; then
      WINEPREFIX=${TQ58_WINE_PREFIX:-$(dirname "$(cd "$(dirname "$1")" && pwd)")/wine}
      [ -d "$WINEPREFIX/drive_c/windows" ] || init_prefix "$WINEPREFIX"
      export WINEPREFIX
    fi
    exec "$(wine_bin)" "$@"
    ;;
  com)
    : "${WINEPREFIX:?wine.sh com: set WINEPREFIX}"
    # Wine's mount manager makes the COM links anew from the registry (and
    # from the machine's own ttyS devices) whenever Wine starts: the port
    # goes into the registry as well as into the link.
    "$(wine_bin)" reg add 'HKLM\Software\Wine\Ports' /v "COM$2" /d "$3" /f >/dev/null 2>&1
    ln -sfn "$3" "$WINEPREFIX/dosdevices/com$2"
    ;;
  *)
    echo "usage: wine.sh init DIR | run EXE [ARG...] | com N DEVICE" >&2
    exit 2
    ;;
esac
