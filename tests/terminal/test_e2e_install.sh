# The installed game: morvane-play makes the player's game directory with the sample worlds on
# first use and never overwrites them; morvane-import asks for a password without echo, and the
# imported level plays in the game.
source "$MORVANE_TEST_LIB"
term_init
prefix="$TERM_SCRATCH/prefix"
cmake --install "$MORVANE_BUILD_DIR" --prefix "$prefix" >/dev/null || term_fail "install failed"
for f in games/morvane bin/morvane-import bin/morvane-export bin/morvane-solve games/morvane-play share/man/man6/morvane.6 \
  share/man/man6/morvane-play.6 share/man/man6/morvane-import.6 share/man/man6/morvane-export.6 share/man/man6/morvane-solve.6 share/man/man5/morvane.5 \
  share/doc/morvane/README.md share/doc/morvane/worlds/README.md \
  share/games/morvane/welt/MORVANE.wlt share/games/morvane/welt/MORVANE.whs \
  share/applications/invalid.morvane.Morvane.desktop share/metainfo/invalid.morvane.Morvane.metainfo.xml; do
  [ -e "$prefix/$f" ] || term_fail "not installed: $f"
done
# The menu entry names the launcher by its full path: PREFIX/games is on nobody's PATH.
grep -qxF "Exec=$prefix/games/morvane-play" "$prefix/share/applications/invalid.morvane.Morvane.desktop" ||
  term_fail "menu entry: $(grep Exec "$prefix/share/applications/invalid.morvane.Morvane.desktop")"
term_pass "install"

term_first_launch "$prefix/games/morvane-play" "$prefix/share/games/morvane/welt"
term_keys Tab Enter
term_wait_for "Welt:     MORVANE"
term_keys Escape
term_wait_exit 0
term_expect_restored
term_pass "first start in ~/.local/share/morvane"

# What the player's game directory holds stays as it is.
printf 'x' >>"$game/welt/MORVANE.wlt"
before=$(cksum <"$game/welt/MORVANE.wlt")
term_start 40 25 env -u XDG_DATA_HOME HOME="$home" "$prefix/games/morvane-play"
term_wait_for "Benutzer auswählen"
[ "$(cksum <"$game/welt/MORVANE.wlt")" = "$before" ] || term_fail "the player's world was overwritten"
term_signal TERM
term_wait_exit 143

xdg="$TERM_SCRATCH/xdg"
term_start 40 25 env XDG_DATA_HOME="$xdg" HOME="$home" "$prefix/games/morvane-play"
term_wait_for "Benutzer auswählen"
[ -f "$xdg/morvane/welt/MORVANE.wlt" ] && [ -d "$xdg/morvane/user" ] || term_fail "nothing in \$XDG_DATA_HOME/morvane"
term_signal TERM
term_wait_exit 143
term_pass "later starts keep the player's files; \$XDG_DATA_HOME is used when set"

# The game directory holds the passwords: private to its player when made, and closed again at a
# start when it is open to others (an older launcher made it so); a directory of one's own choice
# that the default name links to is left as it is.
mode() { stat -c %a "$1"; }
[ "$(mode "$game")" = 700 ] && [ "$(mode "$xdg/morvane")" = 700 ] ||
  term_fail "game directories not private: $(mode "$game") $(mode "$xdg/morvane")"
chmod 755 "$game"
chosen="$TERM_SCRATCH/chosen"
mkdir -p "$chosen/welt" "$chosen/user"
chmod 755 "$chosen"
for data in "$home/.local/share" "$TERM_SCRATCH/linked-home"; do
  [ "$data" = "$home/.local/share" ] || { mkdir -p "$data" && ln -s "$chosen" "$data/morvane"; }
  env -u XDG_DATA_HOME HOME="$home" XDG_DATA_HOME="$data" TERM=dumb "$prefix/games/morvane-play" >/dev/null 2>&1
done
[ "$(mode "$game")" = 700 ] || term_fail "an open game directory stayed open: $(mode "$game")"
[ "$(mode "$chosen")" = 755 ] || term_fail "a directory of the player's choice was changed: $(mode "$chosen")"
term_pass "the game directory is private to its player"

# Import with the password typed on the terminal: twice for a new world, never shown.
printf '; Erster Versuch\n#####\n#@$.#\n#####\n\n; Zu gross\n%s\n' "$(printf '#%.0s' $(seq 31))" >"$TERM_SCRATCH/levels.txt"
term_start 100 10 "$prefix/bin/morvane-import" --dir "$xdg/morvane" KISTEN "$TERM_SCRATCH/levels.txt"
term_wait_for "Password for the new world KISTEN:"
term_type "Geheim"
term_keys Enter
term_wait_for "The same password again:"
term_type "Geheim"
term_keys Enter
term_wait_exit 0
term_wait_for "level 2 \"Zu gross\" skipped: 31 x 1 is larger than 30 x 25"
term_wait_for "KISTEN: world created with 1 area"
term_screen | grep -q "Geheim" && term_fail "the password was shown"
[ "$(head -c 7 "$xdg/morvane/welt/KISTEN.wlt" | od -An -c | tr -s ' ')" = " 006 G e h e i m" ] ||
  term_fail "password block: $(head -c 7 "$xdg/morvane/welt/KISTEN.wlt" | od -An -c)"
term_pass "importing with the password asked for on the terminal"

# A wrong password, given on standard input, is refused and changes nothing.
before=$(cksum <"$xdg/morvane/welt/KISTEN.wlt")
status=0
echo "geheim" | "$prefix/bin/morvane-import" --dir "$xdg/morvane" KISTEN "$TERM_SCRATCH/levels.txt" \
  >"$TERM_SCRATCH/out" 2>"$TERM_SCRATCH/err" || status=$?
[ "$status" = 1 ] && grep -q "wrong password" "$TERM_SCRATCH/err" || term_fail "wrong password: status $status"
[ "$(cksum <"$xdg/morvane/welt/KISTEN.wlt")" = "$before" ] || term_fail "a refused import changed the world"
term_pass "a wrong password writes nothing"

# The world as text and back, installed: the password asked twice on the terminal, the areas the
# same bytes.
mkdir -p "$TERM_SCRATCH/copy/welt"
"$prefix/bin/morvane-export" --dir "$xdg/morvane" KISTEN "$TERM_SCRATCH/kisten.txt" || term_fail "export failed"
term_start 100 10 "$prefix/bin/morvane-import" --text --dir "$TERM_SCRATCH/copy" KOPIE "$TERM_SCRATCH/kisten.txt"
term_wait_for "Password for the new world KOPIE:"
term_type "Anders"
term_keys Enter
term_wait_for "The same password again:"
term_type "Anders"
term_keys Enter
term_wait_exit 0
term_wait_for "KOPIE: world created with 1 area"
[ "$(tail -c +12 "$TERM_SCRATCH/copy/welt/KOPIE.wlt" | cksum)" = "$(tail -c +12 "$xdg/morvane/welt/KISTEN.wlt" | cksum)" ] ||
  term_fail "the world came back from its text changed"
term_pass "a world exported as text and imported again with the password asked for"

# The imported level in the game: centred, walls joined, won with one push.
term_start 40 25 env XDG_DATA_HOME="$xdg" HOME="$home" "$prefix/games/morvane-play"
term_wait_for "Benutzer auswählen"
term_keys Enter
term_wait_for "KISTEN"
term_keys Tab
# The list is in the order the directory gives; the first name is highlighted.
sample_row=$(term_screen | grep -n "│ MORVANE" | cut -d: -f1)
import_row=$(term_screen | grep -n "│ KISTEN" | cut -d: -f1)
[ "$import_row" -lt "$sample_row" ] || term_keys Down
term_keys Enter
term_wait_for "Welt:     KISTEN"
term_keys Enter
term_wait_for "Area 1"
term_expect_row 12 "            ╔═══╗             ↑,↓,→,←:"
term_expect_row 13 "            ║☺■ ║              bewegen"
term_keys Right
term_wait_for "Glückwunsch! Sie haben diese Area"
term_keys Enter
term_wait_for "Sie haben alle Areas gemeistert!"
term_keys Enter Escape
term_wait_exit 0
term_expect_restored
term_pass "the imported level plays"
