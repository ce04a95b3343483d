# The guest on the shipped sample world in an 80-column terminal: the first area won with its
# recorded keys, the new entry blinking, the top-ten list in the world's file and in the viewer,
# no user files. Then the
# abnormal end when the world file is cut short under the running game, a rename onto a name a
# stray file has taken, SIGTERM while waiting for another instance's lock, and a terminal that is
# too small at first.
source "$MORVANE_TEST_LIB"
term_init
mkdir -p "$TERM_WORK/welt" "$TERM_WORK/user"
cp "$MORVANE_BUILD_DIR"/tools/welt/MORVANE.wlt "$MORVANE_BUILD_DIR"/tools/welt/MORVANE.whs "$TERM_WORK/welt/"

term_start 80 25 "$MORVANE_BIN"
choose_guest_and_sample_world "$(term_wide "Benutzer auswählen")" "$(term_wide "MORVANE")"
term_wait_for "$(term_wide "Welt:     MORVANE")"
term_wait_for "$(term_wide "Benutzer: Gast")"
term_keys Enter  # the guest plays at once, without saving
term_wait_for "$(term_wide "Area 1")"
term_wait_for "$(term_wide "geben")"
term_keys Right Right Right Right
term_wait_for "$(term_wide "Glückwunsch! Sie haben diese Area")"
term_wait_for "$(term_wide "Gast")"
term_screen | grep -qF "$(term_wide "Highscores - Benutzer:")" && term_fail "the guest got a user part"
# The new entry blinks: hidden and shown again by the game, without the blink attribute.
term_wait_gone "$(term_wide "Gast")"
term_wait_for "$(term_wide "Gast")"
term_screen_escapes | grep -qF $'\e[5m' && term_fail "the blink attribute was sent"
term_keys Enter
term_wait_for "$(term_wide "Area 2")"
term_keys Escape
term_wait_for "$(term_wide "Highscore")"
expect_bytes "([n for n, t in top_ten('MORVANE', 1)], size('welt/MORVANE.whs'), os.listdir('user'))" "(['Gast'], 156, [])"
expect_bytes "size('welt/MORVANE.wlt')" "$((11 + 16 * 750))"
term_pass "the guest wins the first sample area at double width"

term_keys Down Enter
term_wait_for "$(term_wide "Gast")"
term_screen | grep -qF "$(term_wide "User-Highscore:")" && term_fail "the viewer shows the guest a user part"
term_keys Escape Escape
term_wait_exit 0
term_expect_restored
term_pass "highscore viewer without a user part; Exit"

# The world file loses its areas while an area is played: restarting it (F1) must read the area
# again and cannot. The program stops with its line and the error number, the terminal given back.
term_start 40 25 "$MORVANE_BIN"
choose_guest_and_sample_world "Benutzer auswählen" "MORVANE"
term_wait_for "Spielen"
term_keys Enter
term_wait_for "Area 1"
truncate -s 111 "$TERM_WORK/welt/MORVANE.wlt"
term_keys F1
status=$(term_wait_exit)
[ "$status" = 100 ] || term_fail "exit status $status after a short read, expected 100"
term_wait_for "Runtime error 100 at "
term_expect_restored
term_pass "the fatal stop gives the terminal back"
cp "$MORVANE_BUILD_DIR"/tools/welt/MORVANE.wlt "$TERM_WORK/welt/"

# Renaming the world when, behind the game's back, a highscore file of the new name turns up
# while it asks for the password: the name is taken (checked again under the lock of the names),
# the program says so, renames nothing and goes on; SIGTERM then gives the terminal back.
term_start 40 25 "$MORVANE_BIN"
choose_guest_and_sample_world "Benutzer auswählen" "MORVANE"
term_wait_for "Spielen"
term_keys Down Down Enter Down Down Enter
term_wait_for "neuer Name:"
term_type "neu"
term_keys Enter
term_wait_for "Bitte Passwort eingeben."
printf 'x' >"$TERM_WORK/welt/NEU.whs"
term_keys Enter  # the sample world's empty password
term_wait_for "Der eingegebene Welt-Name"
term_keys Enter
term_wait_for "Spielen"
term_signal TERM
term_wait_exit 143
term_expect_restored
expect_bytes "(sorted(os.listdir('welt')), size('welt/NEU.whs'))" "(['MORVANE.whs', 'MORVANE.wlt', 'NEU.whs'], 1)"
term_pass "a name taken by a stray file renames nothing"
rm "$TERM_WORK/welt/NEU.whs"

# Another instance holds the world's lock (flock(1) stands in for it): "Spielen" waits for it,
# and SIGTERM during that wait ends the program at once, as at a key wait, terminal restored.
exec {held}<"$TERM_WORK/welt/MORVANE.wlt"
flock -x "$held"
term_start 40 25 "$MORVANE_BIN"
choose_guest_and_sample_world "Benutzer auswählen" "MORVANE"
term_wait_for "Spielen"
term_keys Enter
sleep 0.3
term_screen | grep -qF "Area 1" && term_fail "the area was read under another instance's lock"
term_signal TERM
term_wait_exit 143
term_expect_restored
exec {held}<&-
term_pass "SIGTERM ends a wait for another instance's lock"

# Too small at first: the notice, then the game once the terminal is large enough.
term_start 36 20 "$MORVANE_BIN"
term_wait_for "(36 x 20)"
term_resize 40 25
choose_guest_and_sample_world "Benutzer auswählen" "MORVANE"
term_wait_for "Spielen"
term_keys Enter
term_wait_for "Area 1"
term_signal TERM
term_wait_exit 143
term_expect_restored
term_pass "too small, resized, then SIGTERM while playing"
