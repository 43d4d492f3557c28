#!/usr/bin/env bash
# Lists every include in analysis/ that breaks the order of its stages:
# text/, models/, search/, verdict/, each including only itself and those
# before it, none of them analysis/key_recovery.h. Prints nothing when the
# order holds; exits 1 otherwise.
cd "$(dirname "$0")/.." || exit 2
stages=(text models search verdict)
found=0
for i in "${!stages[@]}"; do
  later=("${stages[@]:i+1}")
  pattern='#include "analysis/(key_recovery\.h'
  for stage in "${later[@]}"; do pattern+="|$stage/"; done
  pattern+=')'
  if grep -nE "$pattern" analysis/"${stages[i]}"/*; then found=1; fi
done
exit "$found"
