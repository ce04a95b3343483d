# What the terminal shows of the screen model: glyphs, two columns per cell from 80 columns on,
# centring, colours on 256- and 8-colour terminals, blinking text, the C locale and 8-bit
# character sets, and a Linux console's font (through the demo's stand-in for the kernel's map).
source "$MORVANE_TEST_LIB"
demo="$MORVANE_BUILD_DIR/platform/terminal_demo"
term_init

# One column per cell below 80 columns, centred: 60 columns leave 10 on the left.
term_start 60 27 "$demo"
term_wait_for "Terminal-Demo"
term_expect_row 2 "          Terminal-Demo"
term_expect_row 4 "          ☺☻■▲▼äöüßΣ↑↓→←"
term_expect_row 5 "          ╔══╗┌──┐"
term_expect_row 6 "          ║  ║│  │"
term_expect_row 26 "          c Cursor  q Ende                      E#"
term_pass "one column per cell, centred"

# Two columns per cell; horizontal strokes continue into the second column.
term_start 80 25 "$demo"
term_wait_for "$(term_wide Terminal-Demo)"
term_expect_row 3 "$(term_wide "☺☻■▲▼äöüßΣ↑↓→←")"
term_expect_row 4 "╔═════╗ ┌─────┐"
term_expect_row 5 "║     ║ │     │"
term_expect_row 6 "╚═════╝ └─────┘"
term_expect_row 25 "$(term_wide "c Cursor  q Ende")                                             E #"
term_pass "two columns per cell"

# The 16 colours (row 8: █ in colours 0..15) as the VGA palette's xterm colours; blink.
sgr_sequences() {  # the first N SGR parameter lists of row R of the screen: sgr_sequences R N
  term_screen_escapes | sed -n "$1p" | grep -oE $'\e\\[[0-9;]*m' | tr -d $'\e[m' | head -n "$2" | tr '\n' ' '
}
vga="38;5;16 38;5;19 38;5;34 38;5;37 38;5;124 38;5;127 38;5;130 38;5;248 "
vga+="38;5;240 38;5;63 38;5;83 38;5;87 38;5;203 38;5;207 38;5;227 38;5;231 "
[ "$(sgr_sequences 8 16)" = "$vga" ] || term_fail "colours of row 8: $(sgr_sequences 8 16)"
term_pass "VGA colours on 256 colours"

# Blinking text (row 10) is shown and hidden by the game, about 0.23 s each, never with the
# terminal's blink attribute.
term_tmux pipe-pane -o -t "$TERM_TARGET" "cat >>'$TERM_SCRATCH/blink'"
term_wait_gone "$(term_wide Blinken)"
term_wait_for "$(term_wide Blinken)"
sleep 2
term_tmux pipe-pane -t "$TERM_TARGET"
! grep -qF $'\e[5m' "$TERM_SCRATCH/blink" || term_fail "the blink attribute was sent"
shown=$(grep -oF "$(term_wide Blinken)" "$TERM_SCRATCH/blink" | wc -l)
[ "$shown" -ge 3 ] && [ "$shown" -le 7 ] || term_fail "blinking text shown $shown times in about 2.2 s"
term_pass "blinking text shown $shown times in about 2.2 s, no blink attribute"

# An 8-colour terminal: ANSI colours, the bright half in bold.
TERM_TYPE=screen term_start 40 25 "$demo"
term_wait_for "Terminal-Demo"
ansi="30 34 32 36 31 35 33 37 1 30 34 32 36 31 35 33 37 "
[ "$(sgr_sequences 8 17)" = "$ansi" ] || term_fail "colours of row 8: $(sgr_sequences 8 17)"
term_pass "ANSI colours on 8 colours"

# Only what changed is sent: while the demo polls, a running clock changes one digit a second.
term_start 40 25 "$demo" poll
term_wait_for "Zeit 1"
term_tmux pipe-pane -o -t "$TERM_TARGET" "cat >>'$TERM_SCRATCH/output'"
term_wait_for "Zeit 3"
term_tmux pipe-pane -t "$TERM_TARGET"
sent=$(wc -c <"$TERM_SCRATCH/output")
[ "$sent" -lt 600 ] || term_fail "$sent bytes sent for two changed digits"
term_pass "only changes are sent"

# A non-UTF-8 locale still shows the glyphs.
TERM_LANG=C term_start 40 25 "$demo"
term_wait_for "Terminal-Demo"
term_expect_row 3 "☺☻■▲▼äöüßΣ↑↓→←"
term_expect_row 25 "c Cursor  q Ende                      E#"  # the bottom right corner too
term_type "ä"
term_wait_for "Taste 1: 132."
term_pass "UTF-8 under the C locale"
term_keys q
term_wait_exit 0
term_expect_restored

# 8-bit character sets, in locales made for the test. The bytes are read from what the demo
# writes (a resize redraws everything; tmux itself shows only UTF-8); the lines go through the
# line-drawing set (tmux's: SO, the VT100 characters, SI), double ones as single ones.
locales="$TERM_SCRATCH/locales"
mkdir -p "$locales"
localedef -f ISO-8859-1 -i de_DE "$locales/de_DE.ISO-8859-1" >/dev/null 2>&1 &&
  localedef -c -f KOI8-R -i de_DE "$locales/de_DE.KOI8-R" >/dev/null 2>&1 ||
  term_fail "localedef could not make the test locales"
record_frame() {  # record_frame FILE: the bytes of a whole frame
  term_tmux pipe-pane -o -t "$TERM_TARGET" "cat >>'$1'"
  term_resize 41 25
  term_wait_for "Terminal-Demo"
  sleep 0.3
  term_tmux pipe-pane -t "$TERM_TARGET"
}
expect_recorded() {  # expect_recorded FILE BYTES WHAT
  grep -qaF -- "$2" "$1" || term_fail "$3 not in the output: $(grep -a 'Terminal' "$1" | od -c | head -20)"
}
TERM_LANG=de_DE.ISO-8859-1 term_start 40 25 env LOCPATH="$locales" "$demo"
term_wait_for "Terminal-Demo"
record_frame "$TERM_SCRATCH/latin1"
expect_recorded "$TERM_SCRATCH/latin1" $'@&#^v\xe4\xf6\xfc\xdfS^v><' "row 3 in ISO 8859-1"
expect_recorded "$TERM_SCRATCH/latin1" $'\e(B\e)0' "the line-drawing set made usable"
expect_recorded "$TERM_SCRATCH/latin1" $'\x0elqqklqqk' "the frames' top lines"
expect_recorded "$TERM_SCRATCH/latin1" ':~._v' "the ground marks"
! grep -qaF $'\xe2\x95' "$TERM_SCRATCH/latin1" || term_fail "UTF-8 in the output under ISO 8859-1"
term_bytes e4
term_wait_for "Taste 1: 132."
term_bytes c4 df
term_wait_for "Taste 3: 225."
term_pass "ISO 8859-1: its own glyphs, ASCII stand-ins, lines in the line-drawing set; ä typed is 132"
term_keys q
term_wait_exit 0
term_expect_restored

TERM_LANG=de_DE.KOI8-R term_start 40 25 env LOCPATH="$locales" "$demo"
term_wait_for "Terminal-Demo"
record_frame "$TERM_SCRATCH/koi8"
expect_recorded "$TERM_SCRATCH/koi8" '@&#^vaousS^v><' "row 3 in ASCII"
! grep -qaP '[\x80-\xff]' "$TERM_SCRATCH/koi8" || term_fail "bytes beyond ASCII under KOI8-R"
term_pass "another 8-bit set: ASCII stand-ins"
term_signal TERM
term_wait_exit 143

# A Linux console whose font lacks ☺ ☻ ∙ ▄ √ and Σ, as the usual Latin fonts do: the stand-ins.
printable=$(python3 -c 'print(" ".join("%x" % c for c in range(0x20, 0x7f)))')
python3 -c 'import sys; print(" ".join("%x" % ord(c) for c in sys.argv[1]))' \
  'äöüÄÖÜß·●☑≈↑↓←→░▒█■▲▼─│┌┐└┘├┤┬┴┼═║╔╗╚╝╠╣╦╩╬' >"$TERM_SCRATCH/font"
echo "$printable" >>"$TERM_SCRATCH/font"
term_start 40 25 "$demo" font "$TERM_SCRATCH/font"
term_wait_for "Terminal-Demo"
term_expect_row 3 "Ö●■▲▼äöüßS↑↓→←"
term_expect_row 4 "╔══╗┌──┐"
term_expect_row 7 "░≈·_☑"
term_pass "the stand-ins for the glyphs a console font lacks"
term_keys q
term_wait_exit 0
