#!/bin/sh
# no_test_machinery.sh PROGRAM: fails when the program holds test machinery, the headless
# backend or the faulting file calls of the test library (nm, on a program not yet stripped).
set -eu
program=$1
symbols=$(nm -C "$program")
# A program without its symbol table would pass without being looked at.
if ! printf '%s\n' "$symbols" | grep -q 'morvane::RunProgram'; then
  echo "no_test_machinery: no symbols of the game in $program" >&2
  exit 2
fi
found=$(printf '%s\n' "$symbols" | grep -E 'morvane::.*(Headless|Fault|FileCall[^s]|ScriptExhausted|ProgramExit)' || true)
if [ -n "$found" ]; then
  echo "no_test_machinery: $program holds test machinery:" >&2
  printf '%s\n' "$found" >&2
  exit 1
fi
echo "no_test_machinery: $program holds none"
