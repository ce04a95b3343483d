#!/bin/sh
# Every man page renders without a warning, as groff (-ww, to no output device) and man-db
# (--warnings, on a UTF-8 terminal of 80 columns) render it.
set -u
man_dir=$(cd "$(dirname "$0")/../../man" && pwd)
status=0
for page in "$man_dir"/*.[1-9]; do
  warnings=$(groff -ww -man -z "$page" 2>&1; LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
  if [ -n "$warnings" ]; then
    echo "FAIL ${page##*/}:"
    printf '%s\n' "$warnings"
    status=1
  else
    echo "ok   ${page##*/}"
  fi
done
exit $status
