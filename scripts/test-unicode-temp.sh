#!/usr/bin/env bash
# Runs the end-to-end tests again inside the Wine session of with-wine.sh, with
# the temporary folder of every program named outside code page 1252, as a user
# called Łukasz has it: the tests' own tools must reach it through the wide
# calls. Wine takes TEMP and TMP from the prefix's HKCU\Environment when a
# program starts from Unix, so they are set there for the run and put back as
# it ends.   usage: test-unicode-temp.sh TESTS_BUILD_DIR [CTEST_ARG...]
set -uo pipefail
: "${WINEPREFIX:?run under scripts/with-wine.sh}"
build=$(cd "${1:?usage: test-unicode-temp.sh TESTS_BUILD_DIR [CTEST_ARG...]}" && pwd)
shift
wine=/usr/lib/wine/wine64
quiet() { "$@" </dev/null >/dev/null 2>&1; }

folder="$build/temp-Łukasz ŁÓDŹ"
saved=$(mktemp --suffix=.reg)
restore() {
  quiet "$wine" reg import "Z:${saved//\//\\}"
  rm -f "$saved"
  rm -rf "$folder"
}
quiet "$wine" reg export 'HKCU\Environment' "Z:${saved//\//\\}" /y || { echo "test-unicode-temp: cannot save HKCU\\Environment" >&2; exit 1; }
trap restore EXIT
rm -rf "$folder"
mkdir -p "$folder"
windows="Z:${folder//\//\\}"
for name in TEMP TMP; do
  quiet "$wine" reg add 'HKCU\Environment' /v $name /d "$windows" /f || { echo "test-unicode-temp: cannot set $name" >&2; exit 1; }
done
echo "test-unicode-temp: TEMP and TMP are $windows"
ctest --test-dir "$build" --output-on-failure -R '^e2e_' "$@"
