#!/usr/bin/env bash
# Builds the i686 release a second time, from a copy of the source tree in
# build/repro (another absolute path), with another time zone, locale and
# umask, and fails, naming the file, when Quibex.exe, quibex-cli.exe or the
# zip differs from the one `make dist` made. Also fails when a build folder
# shows up in the executables or the zip's SHA256SUMS do not check.
#   usage: check-reproducible.sh   (after make dist)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
build=$root/build
repro=$build/repro
version=$(sed -n 's/^#define QUIBEX_VERSION_TEXT "\(.*\)"$/\1/p' "$root/resources/version.h")
zip_name=Quibex-$version-win32.zip

rm -rf "$repro"
mkdir -p "$repro/src"
# The working tree as it is, committed or not, without anything ignored (build/).
(cd "$root" && git ls-files -z --cached --others --exclude-standard |
  xargs -0 sh -c 'for f; do [ -e "$f" ] && printf "%s\0" "$f"; done' sh |
  tar -cf - --null -T -) | tar -xf - -C "$repro/src"

echo "Building the release again in $repro/src"
(umask 077 && cd "$repro/src" && TZ=Pacific/Kiritimati LC_ALL=C.UTF-8 LANG=fr_FR.UTF-8 \
  bash scripts/make-dist.sh "$repro/src/build" > "$repro/make-dist.log")

status=0
for pair in "win32/ui/Quibex.exe" "win32/cli/quibex-cli.exe" "dist/$zip_name"; do
  if ! cmp -s "$build/$pair" "$repro/src/build/$pair"; then
    echo "not reproducible: $(basename "$pair") differs between $build/$pair and $repro/src/build/$pair"
    status=1
  fi
done
sha256sum "$build/dist/$zip_name" "$repro/src/build/dist/$zip_name"

for exe in "$build"/win32/ui/Quibex.exe "$build"/win32/cli/quibex-cli.exe \
           "$repro"/src/build/win32/ui/Quibex.exe "$repro"/src/build/win32/cli/quibex-cli.exe; do
  if { strings -a "$exe"; strings -a -e l "$exe"; } | grep -F -q "$root"; then
    echo "build path in $exe: $({ strings -a "$exe"; strings -a -e l "$exe"; } | grep -F -m1 "$root")"
    status=1
  fi
done

mkdir "$repro/unpacked"
(cd "$repro/unpacked" && python3 -m zipfile -e "$build/dist/$zip_name" . &&
  cd Quibex-* && sha256sum --quiet -c SHA256SUMS) || { echo "the zip's SHA256SUMS do not check"; status=1; }

[ $status -eq 0 ] && echo "Reproducible: $zip_name, Quibex.exe and quibex-cli.exe identical in both builds"
exit $status
