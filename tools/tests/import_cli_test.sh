#!/bin/sh
# morvane-import's command line: what is wrong with it is named, with status 2.
# Argument: the morvane-import program.
set -u
import=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/welt"
printf '#####\n#@$.#\n#####\n' >"$work/levels.txt"
failures=0

# status EXPECTED-STATUS TEXT-IN-STDERR ARGS...
status() {
  want=$1 text=$2
  shift 2
  "$import" "$@" >/dev/null 2>"$work/err" </dev/null
  got=$?
  if [ "$got" != "$want" ] || ! grep -qF -- "$text" "$work/err"; then
    echo "FAIL morvane-import $*: status $got (expected $want), no \"$text\" in: $(cat "$work/err")"
    failures=$((failures + 1))
  fi
}
status 2 "unknown option --frobnicate" --frobnicate W "$work/levels.txt"
status 2 "unknown option -x" --dir "$work" -x W "$work/levels.txt"
status 2 "--password-file needs a value" --password-file
status 2 "--shared names the game directory" --shared --dir "$work" W "$work/levels.txt"
status 2 "--shared names the game directory" --dir "$work" --shared W "$work/levels.txt"
status 2 "usage:" --dir "$work" W
[ -e "$work/welt/W.wlt" ] && { echo "FAIL: a wrong command line made a world"; failures=$((failures + 1)); }

[ "$failures" = 0 ] && echo "morvane-import command line: all checks passed"
