# A game directory as a file system that ignores case leaves it: WELT/ and USER/, the sample world
# as MORVANE.WLT and MORVANE.WHS. The game starts in it, lists the world, the guest wins the first
# area and the top-ten list is written into MORVANE.WHS; nothing is made in another spelling.
source "$MORVANE_TEST_LIB"
term_init
mkdir -p "$TERM_WORK/WELT" "$TERM_WORK/USER"
cp "$MORVANE_BUILD_DIR"/tools/welt/MORVANE.wlt "$TERM_WORK/WELT/MORVANE.WLT"
cp "$MORVANE_BUILD_DIR"/tools/welt/MORVANE.whs "$TERM_WORK/WELT/MORVANE.WHS"
before=$(stat -c %s "$TERM_WORK/WELT/MORVANE.WHS")

term_start 40 25 "$MORVANE_BIN"
choose_guest_and_sample_world "Benutzer auswählen" "MORVANE"
term_wait_for "Spielen"
term_keys Enter
term_wait_for "Area 1"
term_keys Right Right Right Right
term_wait_for "Glückwunsch! Sie haben diese Area"
term_keys Enter
term_wait_for "Area 2"
term_keys Escape
term_wait_for "Highscore"
term_signal TERM
term_wait_exit 143
term_expect_restored
listing=$(cd "$TERM_WORK" && ls -A . WELT USER | tr '\n' ' ')
[ "$listing" = ".: USER WELT  USER:  WELT: MORVANE.WHS MORVANE.WLT " ] || term_fail "the directory is now: $listing"
[ "$(stat -c %s "$TERM_WORK/WELT/MORVANE.WHS")" -gt "$before" ] || term_fail "no top-ten entry in MORVANE.WHS"
term_pass "a directory spelt in capitals plays and keeps its spelling"
