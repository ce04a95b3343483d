# The game under an ISO 8859-1 locale (made for the test): its screens in that set, the lines of
# its boxes through the line-drawing set, and a password typed with umlauts stored in code page
# 437 (ä is 84 hex).
source "$MORVANE_TEST_LIB"
term_init
mkdir -p "$TERM_WORK/welt" "$TERM_WORK/user"
locales="$TERM_SCRATCH/locales"
mkdir -p "$locales"
localedef -f ISO-8859-1 -i de_DE "$locales/de_DE.ISO-8859-1" >/dev/null 2>&1 ||
  term_fail "localedef could not make the test locale"

TERM_LANG=de_DE.ISO-8859-1 term_start 40 25 env LOCPATH="$locales" "$MORVANE_BIN"
term_tmux pipe-pane -o -t "$TERM_TARGET" "cat >>'$TERM_SCRATCH/output'"
term_resize 41 25  # the first screen once more, recorded
term_wait_for "Benutzer"
term_keys Down Enter
term_wait_for "Passwort wiederholen:"
term_type "anna"
term_keys Down
term_bytes e4 f6 df
term_keys Down
term_bytes e4 f6 df
term_keys Enter
term_wait_for "Welt"
expect_bytes "password('user/ANNA.usr')" "'äöß'"
term_signal TERM
term_wait_exit 143
term_tmux pipe-pane -t "$TERM_TARGET"
grep -qaF $'Benutzer ausw\xe4hlen' "$TERM_SCRATCH/output" || term_fail "no 'Benutzer auswählen' in ISO 8859-1"
grep -qaF $'\x0elqqqqqqqq' "$TERM_SCRATCH/output" || term_fail "the box's top line not in the line-drawing set"
! grep -qaF $'\xc3\xa4' "$TERM_SCRATCH/output" || term_fail "UTF-8 in the output"
term_pass "ISO 8859-1: the screens in that set, a password with umlauts as code page 437"
