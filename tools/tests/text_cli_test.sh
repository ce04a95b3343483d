#!/bin/sh
# morvane-export and morvane-import --text as programs: every sample world goes out as text and
# comes back as a new world with the same areas, byte for byte; an existing world is never
# touched; and the command-line errors of both.
# Arguments: the morvane-export and morvane-import programs, the folder of the built sample worlds.
set -u
export_=$1
import=$2
samples=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/welt"
cp "$samples"/*.wlt "$samples"/*.whs "$work/welt/"
printf 'geheim\n' >"$work/pw"
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

n=0
for world in "$samples"/*.wlt; do
  name=$(basename "$world" .wlt)
  n=$((n + 1))
  copy="COPY$n"
  "$export_" --dir "$work" "$name" "$work/$name.txt" || fail "export $name"
  "$export_" --dir "$work" "$name" | cmp -s - "$work/$name.txt" || fail "export $name: standard output differs"
  "$import" --text --dir "$work" --password-file "$work/pw" "$copy" "$work/$name.txt" >/dev/null ||
    fail "import --text $name"
  tail -c +12 "$world" >"$work/want"
  tail -c +12 "$work/welt/$copy.wlt" >"$work/got"
  cmp -s "$work/want" "$work/got" || fail "$name: the areas came back changed"
  [ -f "$work/welt/$copy.whs" ] && [ ! -s "$work/welt/$copy.whs" ] || fail "$name: no empty highscore file"
done
[ "$n" -gt 0 ] || fail "no sample world"

# An existing world and its highscore file stay as they are.
printf 'scores' >"$work/welt/COPY1.whs"
cp "$work/welt/COPY1.wlt" "$work/before"
"$import" --text --dir "$work" --password-file "$work/pw" COPY1 "$work/MORVANE.txt" 2>"$work/err" >/dev/null
[ $? = 1 ] || fail "import --text over an existing world: status not 1"
grep -q "exists already" "$work/err" || fail "import --text over an existing world: $(cat "$work/err")"
cmp -s "$work/before" "$work/welt/COPY1.wlt" && [ "$(cat "$work/welt/COPY1.whs")" = scores ] ||
  fail "import --text changed an existing world"

# status EXPECTED-STATUS TEXT-IN-STDERR PROGRAM ARGS...
status() {
  want=$1 text=$2
  shift 2
  "$@" >/dev/null 2>"$work/err" </dev/null
  got=$?
  [ "$got" = "$want" ] || fail "$*: status $got, expected $want"
  grep -qF -- "$text" "$work/err" || fail "$*: no \"$text\" in: $(cat "$work/err")"
}
status 2 "usage:" "$import" --text --dir "$work" W "$work/MORVANE.txt" "$work/MORVANE.txt"
status 2 "--carry is for level files" "$import" --text --carry --dir "$work" W "$work/MORVANE.txt"
status 2 "unknown option --frobnicate" "$export_" --frobnicate MORVANE
status 2 "usage:" "$export_"
status 1 "is no world name" "$export_" --dir "$work" morvane
status 1 "no such file" "$export_" --dir "$work" MISSING
status 1 "cannot be written" "$export_" --dir "$work" MORVANE "$work/no/such/dir/x.txt"

[ "$failures" = 0 ] && echo "morvane-export and morvane-import --text: all checks passed"
