# A registered player from the first start to the last: creating the user and a world, building
# two areas in the editor, playing them (completion notice, saved game, continuing, the world's
# closing notice), the highscore viewer, renaming user and world, deleting the saved world info,
# leaving. Each step checks the screen and the bytes of the files written.
source "$MORVANE_TEST_LIB"
term_init
mkdir -p "$TERM_WORK/welt" "$TERM_WORK/user"


term_start 40 25 "$MORVANE_BIN"
term_wait_for "Benutzer auswählen"
term_keys Down Enter
term_wait_for "Passwort wiederholen:"
type_fields anna pw1 pw1
term_keys Enter
term_wait_for "Welt auswählen"
expect_bytes "sorted(os.listdir('user'))" "['ANNA.uin', 'ANNA.usr', 'ANNA.utc']"
expect_bytes "(size('user/ANNA.usr'), password('user/ANNA.usr'), size('user/ANNA.utc'), size('user/ANNA.uin'))" \
  "(11, 'pw1', 0, 0)"
term_pass "a new user"

term_keys Enter  # "neue Welt erstellen"
term_wait_for "Weltname:"
type_fields haus wpw wpw
term_keys Enter
term_wait_for "Benutzer: ANNA"
term_wait_for "Welt:     HAUS"
expect_bytes "(size('welt/HAUS.wlt'), password('welt/HAUS.wlt'), size('welt/HAUS.whs'))" "(11, 'wpw', 0)"
term_pass "a new world"

# The editor sits behind the world password.
term_keys Down Down Enter Down Enter
term_wait_for "Bitte Passwort eingeben."
term_type "wpx"
term_keys Enter
term_wait_for "Das eingegebene Passwort ist ungültig."
term_keys Enter
term_wait_for "Spielen"
term_keys Down Down Enter Down Enter
term_wait_for "Bitte Passwort eingeben."
term_type "wpw"
term_keys Enter
term_wait_for "0 Areas."
term_wait_for "neue Area (Area 1) erstellen"
term_keys Enter
term_wait_for "D: Wand"
# Area 1: start (1, 1) as the editor makes it, box (2, 1), target (3, 1), two walls below.
term_keys Right b Space F2
term_wait_for "Die Area ist ungültig."
term_keys Enter
term_wait_for "F1: Level"
term_keys Right Right 4 Space Down Left d Space Left Space F2
term_wait_for "1 Areas."
expect_bytes "size('welt/HAUS.wlt')" "761"
expect_bytes "[cell(area('HAUS', 1), x, y) for x, y in ((1, 1), (2, 1), (3, 1), (1, 2), (2, 2), (3, 2), (30, 25))]" \
  "[12, 21, 34, 131, 131, 33, 33]"
# Area 2: floor (2, 1), box (3, 1), target (4, 1).
term_keys Enter
term_wait_for "D: Wand"
term_keys Right Space Right b Space Right 4 Space F2
term_wait_for "2 Areas."
expect_bytes "[cell(area('HAUS', 2), x, 1) for x in range(1, 6)]" "[12, 31, 21, 34, 33]"
expect_bytes "size('welt/HAUS.whs')" "0"
term_keys Escape
term_wait_for "Spielen"
term_pass "two areas built in the editor"

# No saved game yet: "Spielen" starts a new game with saving at once.
term_keys Enter
term_wait_for "Area 1"
term_wait_for "chern und"
term_keys Right
term_wait_for "Glückwunsch! Sie haben diese Area"
term_wait_for "Highscores - Benutzer:"
term_screen | grep -qE "│    1  0h  0min +[0-9]+\.[0-9]{2}s +ANNA" || term_fail "no first place for ANNA"
term_keys Enter
term_wait_for "Area 2"
expect_bytes "[name for name, t in top_ten('HAUS', 1)]" "['ANNA']"
expect_bytes "len(best_times('ANNA', 'HAUS', 1)) == 1 and best_times('ANNA', 'HAUS', 1) == [top_ten('HAUS', 1)[0][1]]" "True"
term_keys Right
term_wait_until 'grep -q "^ ☺■"' "" "$TERM_TIMEOUT" || term_fail "the player did not move"
term_keys Escape
term_wait_for "Highscore"
expect_bytes "(lambda s: (s[0], [cell(s[1], x, 1) for x in range(1, 5)]))(saved_game('ANNA', 'HAUS'))" "(2, [32, 11, 21, 34])"
term_pass "area 1 won, area 2 left with Esc and saved"

term_keys Enter
term_wait_for "Spiel laden, speichern"
term_keys Enter
term_wait_for "Area 2"
term_wait_until 'grep -q "^ ☺■"' "" "$TERM_TIMEOUT" || term_fail "the saved game did not come back"
term_keys Right
term_wait_for "Glückwunsch! Sie haben diese Area"
term_keys Enter
term_wait_for "Sie haben alle Areas gemeistert!"
term_keys Enter
term_wait_for "Highscore"
expect_bytes "saved_game('ANNA', 'HAUS')[0]" "0"
expect_bytes "([n for n, t in top_ten('HAUS', 2)], len(best_times('ANNA', 'HAUS', 2)))" "(['ANNA'], 1)"
term_pass "continuing the saved game to the world's closing notice"

# The highscore viewer: area 1, then area 2 with Right; the user part for a registered user.
term_keys Down Enter
term_wait_for "User-Highscore:"
term_wait_for "ANNA"
term_keys Right
term_wait_for "Area  2"
term_wait_for "ANNA"
term_keys Escape
term_wait_for "Spielen"
term_pass "highscore viewer"

# Renaming the user, then the world; both need their passwords.
term_keys Down Down Down Enter Down Down Enter
term_wait_for "neuer Name:"
term_type "berta"
term_keys Enter
term_wait_for "Bitte Passwort eingeben."
term_type "pw1"
term_keys Enter
term_wait_for "Benutzer: BERTA"
expect_bytes "sorted(os.listdir('user'))" "['BERTA.uin', 'BERTA.usr', 'BERTA.utc']"
expect_bytes "password('user/BERTA.usr')" "'pw1'"
term_keys Down Down Enter Down Down Enter
term_wait_for "neuer Name:"
term_type "garten"
term_keys Enter
term_wait_for "Bitte Passwort eingeben."
term_type "wpw"
term_keys Enter
term_wait_for "Welt:     GARTEN"
expect_bytes "sorted(os.listdir('welt'))" "['GARTEN.whs', 'GARTEN.wlt']"
expect_bytes "(size('welt/GARTEN.wlt'), top_ten('GARTEN', 1)[0][0])" "(1511, 'ANNA')"  # the lists keep the name of the time
term_pass "renaming user and world"

# The saved data stays under the world's old name; deleting it leaves the bare user.
term_keys Down Down Down Enter Down Enter
term_wait_for "Daten gelöscht werden sollen:"
term_wait_for "│ HAUS"
term_keys Enter
term_wait_for "löschen [J/N]"
term_keys j Enter
term_wait_for "Bitte Passwort eingeben."
term_type "pw1"
term_keys Enter
term_wait_for "Spielen"
expect_bytes "(size('user/BERTA.usr'), password('user/BERTA.usr'), index('BERTA'), size('user/BERTA.utc'))" \
  "(11, 'pw1', [], 0)"
expect_bytes "sorted(os.listdir('user'))" "['BERTA.uin', 'BERTA.usr', 'BERTA.utc']"
term_pass "deleting the saved world info"

term_keys Escape
term_wait_exit 0
term_wait_for "Auf Wiedersehen."
term_expect_restored
term_pass "Exit with the terminal as it was"

# Logging in again with the new name and a wrong, then the right password.
term_start 40 25 "$MORVANE_BIN"
term_wait_for "Benutzer auswählen"
term_keys Tab
term_wait_for "BERTA"
term_keys Enter
term_wait_for "Bitte Passwort eingeben."
term_type "pw2"
term_keys Enter
term_wait_for "Das eingegebene Passwort ist ungültig."
term_keys Enter
term_wait_for "Benutzer auswählen"
term_keys Tab Enter
term_wait_for "Bitte Passwort eingeben."
term_type "pw1"
term_keys Enter
term_wait_for "Welt auswählen"
term_keys Tab Enter
term_wait_for "Welt:     GARTEN"
term_wait_for "Benutzer: BERTA"
term_signal TERM
term_wait_exit 143
term_expect_restored
term_pass "logging in under the new name; SIGTERM in the main menu"
