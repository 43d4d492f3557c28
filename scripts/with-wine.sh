#!/usr/bin/env bash
# Runs a command inside one Wine session: a test prefix, its own Xvfb display
# (unless asked to use the caller's) and one persistent wineserver, all stopped
# again when the command ends. QUIBEX_WINEPREFIX names another prefix,
# QUIBEX_SCREEN another size of the display (WIDTHxHEIGHTxDEPTH).
#   usage: with-wine.sh [--own-display] CMD [ARG...]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")

own_display=0
if [ "${1:-}" = "--own-display" ]; then own_display=1; shift; fi

export WINEPREFIX="${QUIBEX_WINEPREFIX:-$root/build/wineprefix}"
export WINEDEBUG="${WINEDEBUG:--all}"
export WINEDLLOVERRIDES="mscoree,mshtml="
export LANG=C.UTF-8
wine=/usr/lib/wine/wine64
server=/usr/lib/wine/wineserver

# One session at a time per prefix: another session's shutdown would end this one's programs.
mkdir -p "$(dirname "$WINEPREFIX")"
exec 9>"$WINEPREFIX.lock"
flock 9

xvfb_pid=""
cleanup() {
  "$server" -k </dev/null >/dev/null 2>&1 || true
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; fi
}
trap cleanup EXIT

if [ $own_display -eq 0 ] || [ -z "${DISPLAY:-}" ]; then
  # Xvfb picks a free display number itself and writes it once it accepts
  # clients: two sessions starting at once never end up on one display.
  display_file=$(mktemp)
  Xvfb -displayfd 8 -screen 0 "${QUIBEX_SCREEN:-1600x1200x24}" -nolisten tcp 8>"$display_file" </dev/null >/dev/null 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 200); do
    [ -s "$display_file" ] && break
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.05
  done
  n=$(tr -dc '0-9' <"$display_file")
  rm -f "$display_file"
  if [ -z "$n" ]; then echo "with-wine: Xvfb did not start" >&2; exit 1; fi
  export DISPLAY=":$n"
fi

# A prefix made before Wine's 32-bit side was installed has an empty syswow64,
# and every 32-bit program fails in it: make it again.
if [ -f "$WINEPREFIX/system.reg" ] && [ -x /usr/lib/wine/wine ] && "$here/runs-32bit.sh" 2>/dev/null \
   && [ ! -f "$WINEPREFIX/drive_c/windows/syswow64/kernel32.dll" ]; then
  echo "with-wine: the prefix has no 32-bit side; making it again" >&2
  rm -rf "$WINEPREFIX"
fi
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  mkdir -p "$WINEPREFIX"
  "$wine" wineboot --init </dev/null >/dev/null 2>&1
  "$server" -w
  # Without a window manager, Wine manages its own windows; otherwise every hide blocks for seconds.
  "$wine" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f </dev/null >/dev/null 2>&1
  "$server" -w
fi

# Wine draws the caption buttons with Marlett, which it does not find in its data folder by itself.
fonts="$WINEPREFIX/drive_c/windows/Fonts"
[ -f "$fonts/marlett.ttf" ] || cp /usr/share/wine/fonts/marlett.ttf "$fonts/"

"$server" -p </dev/null >/dev/null 2>&1
"$wine" cmd /c exit </dev/null >/dev/null 2>&1 || true

set +e
"$@"
status=$?
set -e
exit $status
