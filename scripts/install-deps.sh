#!/usr/bin/env bash
# Installs, with apt-get, only the Debian packages the builds and tests need that
# are missing. Safe to run again and again.
set -euo pipefail

packages=(
  cmake make g++ clang libclang-rt-14-dev
  googletest libgtest-dev
  g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix binutils-mingw-w64-x86-64 binutils-mingw-w64-i686
  wine64 fonts-wine xvfb xauth x11-apps imagemagick libx11-dev
  python3
  # man -l renders the installed manual page of quibex-cli (tests/cli_install_test.py).
  man-db
  # The manuals the key recovery's letter models are made from (tools/letter_tables.sh).
  debian-reference-en debian-reference-fr debian-reference-de debian-reference-es debian-reference-it
  developers-reference developers-reference-fr developers-reference-de developers-reference-it maint-guide-es
  # The word lists that keys are tried from (tools/make_word_lists.py).
  wfrench wamerican wngerman wspanish witalian
)

here=$(cd "$(dirname "$0")" && pwd)
sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"; }
apt_install() { DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "$@"; }

missing=()
for p in "${packages[@]}"; do
  installed "$p" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  "${sudo_cmd[@]}" apt-get update -q
  apt_install "${missing[@]}"
fi

# Wine's 32-bit side runs the 32-bit Quibex.exe itself, where the kernel runs
# 32-bit code at all. It must be the very version of wine64.
"$here/runs-32bit.sh" 2>/dev/null || exit 0
if ! installed wine32:i386; then
  wine_version=$(dpkg-query -W -f='${Version}' wine64)
  dpkg --print-foreign-architectures | grep -qx i386 || "${sudo_cmd[@]}" dpkg --add-architecture i386
  apt-cache show "wine32:i386=$wine_version" >/dev/null 2>&1 || "${sudo_cmd[@]}" apt-get update -q
  echo "Installing: wine32:i386=$wine_version"
  apt_install "wine32:i386=$wine_version"
fi
/usr/lib/wine/wine --version >/dev/null
