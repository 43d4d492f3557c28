#!/usr/bin/env bash
# Exits 0 when this kernel runs 32-bit x86 programs. A tiny static i386 program,
# assembled on the spot, must exit with 42; otherwise this prints why on
# standard error and exits 1. Needs only the host's binutils.
set -u
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cat > "$dir/probe.s" <<'ASM'
.globl _start
_start:
  movl $1, %eax
  movl $42, %ebx
  int $0x80
ASM
if ! as --32 -o "$dir/probe.o" "$dir/probe.s" 2>/dev/null || ! ld -m elf_i386 -o "$dir/probe" "$dir/probe.o" 2>/dev/null; then
  echo "the host's binutils cannot make an i386 program" >&2
  exit 1
fi
out=$("$dir/probe" 2>&1)
status=$?
[ $status -eq 42 ] && exit 0
case "$out" in
  *"format error"*) echo "this kernel does not run 32-bit programs (exec format error)" >&2 ;;
  *) echo "a 32-bit test program exited with $status instead of 42" >&2 ;;
esac
exit 1
