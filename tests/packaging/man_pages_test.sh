#!/bin/sh
# Every man page renders without a warning, as man-db (--warnings, on a UTF-8 terminal of 80
# columns) and groff (-ww, for a UTF-8 terminal) render it; morvane(5), which uses no glyph beyond
# troff's own fonts, on groff's default device too.
set -u
man_dir=$(cd "$(dirname "$0")/../../man" && pwd)
status=0
for page in "$man_dir"/*.[1-9]; do
  warnings=$(
    LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null
    groff -ww -man -Tutf8 -z "$page" 2>&1
    [ "${page##*/}" != morvane.5 ] || groff -ww -man -z "$page" 2>&1
  )
  if [ -n "$warnings" ]; then
    echo "FAIL ${page##*/}:"
    printf '%s\n' "$warnings"
    status=1
  else
    echo "ok   ${page##*/}"
  fi
done
exit $status
