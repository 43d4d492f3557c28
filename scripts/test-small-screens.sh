#!/usr/bin/env bash
# The window's placement on screens too small for its designed place, and on
# one just large enough: each in a Wine session of its own with that screen
# size, at that DPI, on the deliverable the other end-to-end tests drive.
#   usage: test-small-screens.sh BUILD_DIR
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:?usage: test-small-screens.sh BUILD_DIR}" && pwd)

exe="$build/win64/ui/Quibex.exe"
if "$here/runs-32bit.sh" >/dev/null 2>&1 && [ -x /usr/lib/wine/wine ]; then exe="$build/win32/ui/Quibex.exe"; fi
shots="$build/win64/tests/shots"
mkdir -p "$shots"

status=0
for screen in 1024x768:96 1280x720:120 1600x1000:96; do
  size=${screen%%:*}
  dpi=${screen##*:}
  echo "placement on a $size screen at $dpi DPI"
  QUIBEX_SCREEN="${size}x24" QUIBEX_DPI=$dpi QUIBEX_EXE="$exe" QUIBEX_SHOT_DIR="$shots" \
    bash "$here/with-wine.sh" "$here/wine-exec" "$build/win64/tests/e2e_window_test.exe" \
    --gtest_filter='QuibexPlacement.*' --gtest_brief=1 || status=1
done
exit $status
