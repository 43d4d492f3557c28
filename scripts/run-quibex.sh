#!/usr/bin/env bash
# Starts Quibex.exe under Wine, with the folder that holds it (and Quibex.txt)
# as its working directory, and saves a picture of its window in
# build/quibex-screenshot.png. It starts the 32-bit deliverable with Wine's
# 32-bit loader where this machine runs 32-bit code, else the 64-bit twin.
# With a display ($DISPLAY) the window stays there for you until you close it;
# without one it runs on a private Xvfb display and is closed once pictured.
# Installs nothing: `make run` has built everything first.   usage: run-quibex.sh BUILD_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")

build=$(cd "${1:?usage: run-quibex.sh BUILD_DIR}" && pwd)
if "$here/runs-32bit.sh" 2>/dev/null && [ -x /usr/lib/wine/wine ]; then
  dir="$build/win32/ui" wine=/usr/lib/wine/wine
else
  dir="$build/win64/ui" wine=/usr/lib/wine/wine64
fi
[ -f "$dir/Quibex.exe" ] || { echo "run-quibex: no Quibex.exe in $dir (build it with make win32 win64)" >&2; exit 1; }
shot="$root/build/quibex-screenshot.png"

# First pass: enter one Wine session (on the caller's display, or a private Xvfb one).
if [ -z "${QUIBEX_RUN_INSIDE:-}" ]; then
  interactive=0
  [ -n "${DISPLAY:-}" ] && interactive=1
  exec env QUIBEX_RUN_INSIDE=$interactive bash "$here/with-wine.sh" --own-display bash "$0" "$build"
fi

# Second pass, inside the session. Each loader runs its own kind of program in
# the process it starts, so $! is Quibex itself (wine64, given the 32-bit
# program, would start it through a wrapper of another process id).
cd "$dir"
echo "run-quibex: starting $dir/Quibex.exe"
"$wine" ./Quibex.exe </dev/null &
quibex=$!

# The window can exist before its controls are drawn: once it is found, give it a moment.
raw=$(mktemp)
trap 'rm -f "$raw"' EXIT
found=0
for _ in $(seq 200); do
  if xwd -silent -name Quibex > "$raw" 2>/dev/null; then found=1; break; fi
  kill -0 "$quibex" 2>/dev/null || break
  sleep 0.1
done
if [ $found -eq 1 ]; then
  sleep 1
  xwd -silent -name Quibex > "$raw" && convert "xwd:$raw" "png:$shot"
  echo "run-quibex: picture of the window: $shot"
else
  echo "run-quibex: the Quibex window did not appear" >&2
fi

if [ "$QUIBEX_RUN_INSIDE" = 1 ] && [ $found -eq 1 ]; then
  echo "run-quibex: Quibex is running on $DISPLAY; close its window to end."
  set +e
  wait "$quibex"
  status=$?
  set -e
  echo "run-quibex: Quibex ended with exit code $status"
  exit $status
fi

# No display to leave it on: end the program this script started, by its process id.
kill "$quibex" 2>/dev/null || true
wait "$quibex" 2>/dev/null || true
[ $found -eq 1 ]
