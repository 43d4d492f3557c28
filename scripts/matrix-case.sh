#!/usr/bin/env bash
# One case of the Windows version x DPI matrix, inside the Wine session of
# with-wine.sh, whose prefix belongs to that version: makes the prefix present
# the version, writes what a program started by LOADER sees of it (cmd's "ver")
# to OUT/presents.txt, and runs the window and clipboard end-to-end tests of
# TESTS_DIR against EXE at that DPI, each with its output, its results as XML
# and the screenshots in OUT.
#   usage: matrix-case.sh VERSION DPI OUT EXE TESTS_DIR LOADER
set -uo pipefail
version=$1 dpi=$2 out=$3 exe=$4 tests=$5 loader=$6
wine=/usr/lib/wine/wine64
quiet() { "$@" </dev/null >/dev/null 2>&1; }
current='HKLM\Software\Microsoft\Windows NT\CurrentVersion'

case $version in
  winxp)
    # winecfg offers only winxp64 (5.2) in a 64-bit prefix; Wine itself takes winxp (5.1).
    quiet "$wine" reg add 'HKCU\Software\Wine' /v Version /d winxp /f ;;
  win11)
    # Wine 8.0 knows no win11: Windows 10's settings with the build number of the
    # first Windows 11 (22000), by which programs tell it, in both registry views.
    quiet "$wine" winecfg /v win10 &&
      for view in 64 32; do
        for value in CurrentBuild CurrentBuildNumber; do
          quiet "$wine" reg add "$current" /v $value /d 22000 /f /reg:$view || exit 3
        done
      done ;;
  *)
    quiet "$wine" winecfg /v "$version" ;;
esac || { echo "matrix-case: the prefix cannot be set to $version" >&2; exit 3; }
"$loader" cmd /c ver </dev/null 2>/dev/null | tr -d '\r' | grep . > "$out/presents.txt"

status=0
cd "$tests" || exit 3
for test in e2e_window_test e2e_clipboard_test; do
  QUIBEX_EXE="$exe" QUIBEX_DPI="$dpi" QUIBEX_SHOT_DIR="$out" \
    "$wine" "$tests/$test.exe" --gtest_output="xml:Z:$out/$test.xml" </dev/null > "$out/$test.log" 2>&1 || status=1
done
exit $status
