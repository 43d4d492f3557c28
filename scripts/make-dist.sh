#!/usr/bin/env bash
# Builds the release targets of one Windows tree and packs them into the zip.
#   usage: make-dist.sh [--arch i686|x86_64] BUILD_ROOT [PICTURE_TOOL]
# Builds from this script's source tree into BUILD_ROOT/win32 (x86_64:
# BUILD_ROOT/win64) and writes BUILD_ROOT/dist/Quibex-<version>-win32.zip
# (-win64.zip). Without PICTURE_TOOL, the host tool that draws the resources is
# built first in BUILD_ROOT/host. Prints the zip's path and its SHA-256.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")

arch=i686
if [ "${1:-}" = "--arch" ]; then arch=$2; shift 2; fi
case "$arch" in
  i686) tree_name=win32 ;;
  x86_64) tree_name=win64 ;;
  *) echo "make-dist.sh: unknown architecture '$arch'" >&2; exit 2 ;;
esac
[ $# -ge 1 ] || { echo "usage: make-dist.sh [--arch i686|x86_64] BUILD_ROOT [PICTURE_TOOL]" >&2; exit 2; }
build_root=$(realpath -m "$1")
picture_tool=${2:+$(realpath "$2")}
jobs=${JOBS:-2}

if [ -z "$picture_tool" ]; then
  cmake -S "$root" -B "$build_root/host" -DCMAKE_BUILD_TYPE=Release > /dev/null
  cmake --build "$build_root/host" -j "$jobs" --target quibex-picture > /dev/null
  picture_tool=$build_root/host/tools/quibex-picture
fi

tree=$build_root/$tree_name
cmake -S "$root" -B "$tree" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/$arch-w64-mingw32.cmake" -DQUIBEX_PICTURE_TOOL="$picture_tool" > /dev/null
cmake --build "$tree" -j "$jobs" --target Quibex quibex-cli > /dev/null

epoch=$(sed -n 's/^QUIBEX_SOURCE_DATE_EPOCH:INTERNAL=//p' "$tree/CMakeCache.txt")
words=()
for package in wfrench wamerican wngerman wspanish witalian; do
  words+=("$tree/words/$package.txt" "$tree/words/$package-copyright.txt")
done
python3 "$here/make_dist.py" "$root/resources/version.h" "$epoch" "$build_root/dist" "$tree_name" \
  "$tree/ui/Quibex.exe" "$tree/cli/quibex-cli.exe" "$root/resources/Quibex.txt" \
  "${words[@]}" "$tree/words/GPL-2.txt" "$tree/words/GPL-3.txt"
