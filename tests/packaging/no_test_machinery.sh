#!/bin/sh
# no_test_machinery.sh PROGRAM...: fails when a program holds test machinery, the headless
# backend or the faulting file calls of the test library (nm, on programs not yet stripped).
set -eu
status=0
for program; do
  symbols=$(nm -C "$program")
  # A program without its symbol table would pass without being looked at.
  if ! printf '%s\n' "$symbols" | grep -q ' morvane::'; then
    echo "no_test_machinery: no symbols of the game in $program" >&2
    status=2
    continue
  fi
  found=$(printf '%s\n' "$symbols" | grep -E 'morvane::.*(Headless|Fault|FileCall[^s]|ScriptExhausted|ProgramExit)' || true)
  if [ -n "$found" ]; then
    echo "no_test_machinery: $program holds test machinery:" >&2
    printf '%s\n' "$found" >&2
    status=1
  else
    echo "no_test_machinery: $program holds none"
  fi
done
exit $status
