#!/usr/bin/env bash
# Runs the Windows tests inside the Wine session of with-wine.sh: the 32-bit
# tree's own tests under Wine's 32-bit loader, then the 64-bit tree's, whose
# end-to-end tests drive the 32-bit deliverable Quibex.exe. Where this machine
# cannot run 32-bit code, it says so and the end-to-end tests drive the 64-bit
# twin instead. Last, the end-to-end tests once more with a temporary folder
# named outside code page 1252 (test-unicode-temp.sh).
#   usage: test-windows.sh BUILD_DIR
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:?usage: test-windows.sh BUILD_DIR}" && pwd)

# The release zip that the unpacked-release test starts: the one make dist made,
# or, without 32-bit code, its 64-bit twin of the same layout, made here.
version=$(sed -n 's/^#define QUIBEX_VERSION_TEXT "\(.*\)"$/\1/p' "$here/../resources/version.h")

status=0
if reason=$("$here/runs-32bit.sh" 2>&1) && [ -x /usr/lib/wine/wine ]; then
  ctest --test-dir "$build/win32" --output-on-failure || status=1
  shots="$build/win32/tests/shots"
  mkdir -p "$shots"
  export QUIBEX_EXE="$build/win32/ui/Quibex.exe" QUIBEX_SHOT_DIR="$shots" QUIBEX_RELEASE_ZIP="$build/dist/Quibex-$version-win32.zip"
else
  echo "32-bit tests skipped: ${reason:-the 32-bit Wine loader /usr/lib/wine/wine is missing}; the end-to-end tests drive the 64-bit twin"
  bash "$here/make-dist.sh" --arch x86_64 "$build" "$build/native/tools/quibex-picture" > /dev/null || status=1
  export QUIBEX_RELEASE_ZIP="$build/dist/Quibex-$version-win64.zip"
fi
ctest --test-dir "$build/win64" --output-on-failure || status=1
# The end-to-end tests again with a temporary folder named outside code page
# 1252, less the long session, which uses no file.
GTEST_FILTER='-QuibexInLongUse.*' bash "$here/test-unicode-temp.sh" "$build/win64" || status=1
exit $status
