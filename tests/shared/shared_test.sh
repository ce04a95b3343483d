#!/usr/bin/env bash
# The shared game as an administrator installs it, played by two accounts of the machine one after
# the other in a real terminal. As root: `make install SHARED=1` into a staging root (the game's
# directory compiled in there, a test group in place of games), two unprivileged test users, and
# then: both see each other's users and one top-ten list; the sample world that root installed is
# played and scored, but no player renames it, edits it or gives it a password, while a world a
# player made is renamed; neither reaches the game's files with the rights of the account; a link
# planted in user/ is not followed, nor user/ swapped for a link while the game runs; a current
# directory with its own welt/ and user/ plays no part; TERMINFO, TERMINFO_DIRS and ~/.terminfo
# are not read; the group right is held only while the game works on its directory.
# Without root nothing of this can be shown: the test says so and fails.
# usage: tests/shared/shared_test.sh   (make shared-test; .ci/run runs it)
set -u
src=$(cd "$(dirname "$0")/../.." && pwd)
if [ "$(id -u)" != 0 ]; then
  echo "FAIL: the shared-game test needs root (it installs a setgid program and makes a group and two users); it was not run" >&2
  exit 1
fi
for tool in tmux setpriv useradd groupadd tic infocmp flock nm; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing; the shared-game test was not run" >&2; exit 1; }
done
export MORVANE_TEST_LIB=$src/tests/terminal/lib.sh
source "$MORVANE_TEST_LIB"

# One run at a time on a machine: the stage, the group and the users have fixed names.
exec 9>/run/morvane-shared-test.lock
flock 9
stage=/var/tmp/morvane-shared-test
group=morvane-tg
users="morvane-t1 morvane-t2"
shared_cleanup() {
  for u in $users; do userdel "$u" >/dev/null 2>&1; done
  groupdel "$group" >/dev/null 2>&1
  rm -rf "$stage"
}
shared_cleanup
term_init
trap 'term_cleanup; shared_cleanup' EXIT
mkdir -m 0755 "$stage" "$stage/home" || term_fail "cannot make $stage"
groupadd "$group" || term_fail "groupadd $group failed"
for u in $users; do
  useradd -M -N -g users -d "$stage/home/$u" -s /bin/sh "$u" || term_fail "useradd $u failed"
  install -d -o "$u" -g users -m 0700 "$stage/home/$u"
done
gid=$(getent group "$group" | cut -d: -f3)
ugid=$(getent group users | cut -d: -f3)

dir=$stage/var/games/morvane
games=$stage/usr/games
make -C "$src" install SHARED=1 PREFIX="$stage/usr" SHARED_DIR="$dir" GAMES_GROUP="$group" \
  RELEASE_DIR=build/shared-test >"$TERM_SCRATCH/install.log" 2>&1 ||
  { cat "$TERM_SCRATCH/install.log" >&2; term_fail "make install SHARED=1 failed"; }
term_pass "make install SHARED=1 into $stage"

expect_modes() {  # EXPECTED PATH: owner:group and octal mode
  local got
  got=$(stat -c '%U:%G %a' "$2") || term_fail "$2 is missing"
  [ "$got" = "$1" ] || term_fail "$2 is $got, expected $1"
}
expect_modes "root:root 755" "$dir"
expect_modes "root:$group 2770" "$dir/welt"
expect_modes "root:$group 2770" "$dir/user"
expect_modes "root:$group 2755" "$games/morvane-shared"
expect_modes "root:$group 640" "$dir/welt/MORVANE.wlt"
expect_modes "root:$group 660" "$dir/welt/MORVANE.whs"
[ -z "$(ls -A "$dir/user")" ] || term_fail "user/ is not empty"
nm -D --undefined-only "$games/morvane-shared" | grep -qwE 'exec[lv]p?e?|execvpe|fexecve|system|popen|posix_spawnp?|fork|vfork|clone' &&
  term_fail "morvane-shared can start programs: $(nm -D --undefined-only "$games/morvane-shared" | grep -wE 'exec.*|system|popen|posix_spawn.*|fork|vfork|clone')"
term_pass "the layout: the top directory root's 0755, welt/ and user/ the group's 2770, the sample world installed (0640, its top-ten list 0660), the program setgid, nothing to start programs with"

# The sample worlds are copied once: a world the administrator removed stays removed, and the
# modes are set again.
rm "$dir/welt/MORVANE.wlt" "$dir/welt/MORVANE.whs"
chmod 0777 "$dir/user"
make -C "$src" install SHARED=1 PREFIX="$stage/usr" SHARED_DIR="$dir" GAMES_GROUP="$group" \
  RELEASE_DIR=build/shared-test >"$TERM_SCRATCH/install.log" 2>&1 || term_fail "make install SHARED=1 (again) failed"
[ ! -e "$dir/welt/MORVANE.wlt" ] || term_fail "the sample world came back"
expect_modes "root:$group 2770" "$dir/user"
install -o root -g "$group" -m 0640 "$stage/usr/share/games/morvane/welt/MORVANE.wlt" "$dir/welt/"
install -o root -g "$group" -m 0660 "$stage/usr/share/games/morvane/welt/MORVANE.whs" "$dir/welt/"
term_pass "installing again keeps welt/ as it is"

# as USER PROGRAM [NAME=VALUE...]: starts PROGRAM as USER (the account's uid, its group, no
# other group) in a fresh 40x25 session in $TERM_WORK, with only the environment given.
as() {
  local user=$1 program=$2
  shift 2
  term_start 40 25 setpriv --reuid="$user" --regid=users --init-groups -- \
    env -i TERM=tmux-256color HOME="$stage/home/$user" LANG=C.UTF-8 "$@" "$program"
}
# as_user_run USER COMMAND...: a command as USER outside the terminal; its status.
as_user_run() {
  local user=$1
  shift
  setpriv --reuid="$user" --regid=users --init-groups -- "$@"
}

# A current directory with its own welt/ and user/, and terminal descriptions of the player's.
home1=$stage/home/morvane-t1
for u in $users; do
  h=$stage/home/$u
  mkdir -p "$h/welt" "$h/user"
  cp "$stage/usr/share/games/morvane/welt/MORVANE.wlt" "$h/welt/FALLE.wlt"
  cp "$stage/usr/share/games/morvane/welt/MORVANE.whs" "$h/welt/FALLE.whs"
  printf '\004ATTR' >"$h/user/FALLE.usr"
  : >"$h/user/FALLE.utc"
  : >"$h/user/FALLE.uin"
  chown -R "$u:users" "$h"
done

# The groups of the running game (real, effective, saved): the effective one is the account's
# own while the game waits for a key, the test group only the saved one.
expect_right_given_up() {
  local line
  line=$(grep '^Gid:' "/proc/$(term_pid)/status" | tr -s '\t ' ' ')
  [ "$line" = "Gid: $ugid $ugid $gid $ugid" ] || term_fail "groups of the waiting game: $line, expected Gid: $ugid $ugid $gid $ugid"
}
# play_first_area: from the main menu, area 1 of MORVANE won with its keys; the completion
# notice is left on the screen.
play_first_area() {
  term_keys Enter
  term_wait_for "Area 1"
  term_wait_for "chern und"
  term_keys Right Right Right Right
  term_wait_for "Glückwunsch! Sie haben diese Area"
  term_wait_for "Highscores - Benutzer:"
}
# new_user NAME PASSWORD, then the sample world: from the user selection to the main menu.
new_user_on_sample_world() {
  term_keys Down Enter
  term_wait_for "Passwort wiederholen:"
  type_fields "$1" "$2" "$2"
  term_keys Enter
  term_wait_for "Welt auswählen"
  term_wait_for "MORVANE"
  term_screen | grep -q FALLE && term_fail "a world of the current directory is listed"
  term_keys Tab Enter
  term_wait_for "Welt:     MORVANE"
}

TERM_WORK=$home1
as morvane-t1 "$games/morvane-play"
term_wait_for "Benutzer auswählen"
term_screen | grep -q FALLE && term_fail "a user of the current directory is listed"
expect_right_given_up
new_user_on_sample_world anna pw1
expect_right_given_up
play_first_area
term_screen | grep -qE "│    1  0h  0min +[0-9]+\.[0-9]{2}s +ANNA" || term_fail "no first place for ANNA"
term_keys Enter
term_wait_for "Area 2"
term_keys Escape
term_wait_for "Highscore"
term_keys Escape
term_wait_exit 0
term_expect_restored
for f in ANNA.usr ANNA.utc ANNA.uin; do expect_modes "morvane-t1:$group 660" "$dir/user/$f"; done
expect_modes "root:$group 660" "$dir/welt/MORVANE.whs"
[ "$(ls -A "$home1/user" | tr '\n' ' ')" = "FALLE.uin FALLE.usr FALLE.utc " ] || term_fail "the current directory's user/ changed"
term_pass "the first player: morvane-play starts the shared game, the current directory plays no part, new files 0660 of the group, the right given up while the game waits"

TERM_WORK=$stage/home/morvane-t2
as morvane-t2 "$games/morvane-shared"
term_wait_for "Benutzer auswählen"
term_wait_for "ANNA"
new_user_on_sample_world bert pw2
play_first_area
top_ten=$(term_screen | grep -E "│ +[12]  0h  0min +[0-9]+\.[0-9]{2}s +(ANNA|BERT)" | wc -l)
[ "$top_ten" = 2 ] || term_fail "the top-ten list does not hold both players"
term_keys Enter
term_wait_for "Area 2"
term_keys Escape
term_wait_for "Highscore"
term_keys Escape
term_wait_exit 0
term_pass "the second player sees the first one's user and one top-ten list with both"

# The installed sample world, whose password is empty: the guest can neither rename it, nor give it
# a password, nor edit it; each is refused at once with the message, and its file stays as it is.
# A world the guest makes is renamed with its password as before.
sample=$(cksum <"$dir/welt/MORVANE.wlt")
as morvane-t2 "$games/morvane-shared"
choose_guest_and_sample_world "Benutzer auswählen" "MORVANE"
term_wait_for "Welt:     MORVANE"
for item in 1 2 3; do  # in the world submenu: Area bearbeiten, Welt umbenennen, Passwort ändern
  term_keys Down Down Enter
  term_wait_for "Welt wechseln"
  for ((i = 0; i < item; i++)); do term_keys Down; done
  term_keys Enter
  term_wait_for "Diese Welt ist vom Administrator"
  term_wait_for "umbenannt, bearbeitet oder mit einem"
  term_screen | grep -q "Passwort:" && term_fail "a password was asked for the installed world"
  term_keys Enter
  term_wait_gone "Diese Welt ist vom Administrator"
  term_wait_for "Spielen"
done
term_keys Down Down Enter
term_wait_for "Welt wechseln"
term_keys Enter
term_wait_for "neue Welt erstellen"
term_keys Enter
term_wait_for "Passwort wiederholen:"
type_fields eigen pw pw
term_keys Enter
term_wait_for "Welt:     EIGEN"
term_keys Down Down Enter
term_wait_for "Welt wechseln"
term_keys Down Down Enter
term_wait_for "neuer Name:"
term_type meine
term_keys Enter
term_wait_for "Bitte Passwort eingeben."
term_type pw
term_keys Enter
term_wait_for "Welt:     MEINE"
term_keys Escape
term_wait_exit 0
[ "$(cksum <"$dir/welt/MORVANE.wlt")" = "$sample" ] || term_fail "the installed world's file changed"
expect_modes "root:$group 640" "$dir/welt/MORVANE.wlt"
[ ! -e "$dir/welt/EIGEN.wlt" ] && [ ! -e "$dir/welt/EIGEN.whs" ] || term_fail "EIGEN was not renamed"
for f in MEINE.wlt MEINE.whs; do expect_modes "morvane-t2:$group 660" "$dir/welt/$f"; done
term_pass "the installed world, played and scored above, is not renamed, edited or given a password, not even by the guest; a world a player made is renamed"

# A file-size limit of the player's own (ulimit -f) would cut the top-ten list off after its first
# place, and the entries behind the new one would be lost: a soft limit is lifted, so the guest's
# win keeps ANNA and BERT; a hard limit is refused before anything is written.
as_limited() {  # LIMIT: the second player's shared game under prlimit --fsize=LIMIT
  term_start 40 25 prlimit --fsize="$1" setpriv --reuid=morvane-t2 --regid=users --init-groups -- \
    env -i TERM=tmux-256color HOME="$stage/home/morvane-t2" LANG=C.UTF-8 "$games/morvane-shared"
}
as_limited 13:unlimited
term_wait_for "Benutzer auswählen"
term_keys Enter
term_wait_for "Welt auswählen"
term_wait_for "MORVANE"
term_keys Tab Enter
term_wait_for "Welt:     MORVANE"
term_keys Enter
term_wait_for "Area 1"
term_wait_for "neustarten"
term_keys Right Right Right Right
term_wait_for "Weiter mit Enter"
top_ten=$(term_screen | grep -E "│ +[123]  0h  0min +[0-9]+\.[0-9]{2}s +(ANNA|BERT|Gast)" | wc -l)
[ "$top_ten" = 3 ] || term_fail "the guest's win under a file-size limit left $top_ten of ANNA, BERT and Gast in the top ten"
term_signal TERM
term_wait_exit 143
as_limited 13
term_wait_exit 1
term_wait_for "(ulimit -f)"
term_pass "a file-size limit of the player's is lifted (soft) or refused (hard): the top-ten list is written whole"

# A user that another player made after this game read its list of users (CARL's files put in
# while the second player's selection screen is open): creating CARL is refused, and CARL's
# files keep their password and data.
as morvane-t2 "$games/morvane-shared"
term_wait_for "Benutzer auswählen"
for ext in usr utc uin; do install -o morvane-t1 -g "$group" -m 0660 "$dir/user/ANNA.$ext" "$dir/user/CARL.$ext"; done
before=$(cat "$dir"/user/CARL.* | cksum)
term_keys Down Enter
term_wait_for "Passwort wiederholen:"
type_fields carl pw3 pw3
term_keys Enter
term_wait_for "existiert bereits."
[ "$(cat "$dir"/user/CARL.* | cksum)" = "$before" ] || term_fail "creating CARL again overwrote the files of the CARL made meanwhile"
term_signal TERM
term_wait_exit 143
rm "$dir"/user/CARL.*
term_pass "a user made by another player after the list was read is not created again over its files"

for u in $users; do
  for path in "$dir/user/ANNA.usr" "$dir/user/BERT.usr" "$dir/welt/MORVANE.whs" "$dir/welt/MORVANE.wlt"; do
    as_user_run "$u" cat "$path" >/dev/null 2>&1 && term_fail "$u can read $path"
    as_user_run "$u" sh -c ': >>"$1"' sh "$path" 2>/dev/null && term_fail "$u can write $path"
  done
  for d in "$dir" "$dir/welt" "$dir/user"; do
    as_user_run "$u" touch "$d/NEU.wlt" 2>/dev/null && term_fail "$u can make a file in $d"
  done
  as_user_run "$u" ls "$dir/user" >/dev/null 2>&1 && term_fail "$u can list user/"
done
term_pass "neither player reaches the game's files with the account's own rights"

# morvane-import --shared: root adds an installed world (the world file 0640, its top-ten list
# 0660, the group's); a player who is not in the group is refused and writes nothing.
printf '#####\n#@$.#\n#####\n' >"$TERM_SCRATCH/levels.txt"
chmod 0644 "$TERM_SCRATCH/levels.txt"
echo "neu" >"$TERM_SCRATCH/password"
"$stage/usr/bin/morvane-import" --shared --password-file "$TERM_SCRATCH/password" NEU "$TERM_SCRATCH/levels.txt" \
  >"$TERM_SCRATCH/import.out" 2>&1 || term_fail "root's import failed: $(cat "$TERM_SCRATCH/import.out")"
expect_modes "root:$group 640" "$dir/welt/NEU.wlt"
expect_modes "root:$group 660" "$dir/welt/NEU.whs"
cp "$TERM_SCRATCH/levels.txt" "$stage/home/morvane-t1/levels.txt"
status=0
echo "neu" | as_user_run morvane-t1 "$stage/usr/bin/morvane-import" --shared NEU2 "$stage/home/morvane-t1/levels.txt" \
  >"$TERM_SCRATCH/import.out" 2>&1 || status=$?
[ "$status" = 1 ] && grep -q "welt: access denied" "$TERM_SCRATCH/import.out" ||
  term_fail "a player outside the group imported: status $status, $(cat "$TERM_SCRATCH/import.out")"
[ ! -e "$dir/welt/NEU2.wlt" ] || term_fail "the refused import wrote a world"
term_pass "morvane-import --shared: root adds an installed world of the group's, a player outside the group is refused"

# A link in user/ that someone of the group planted: the user's files point at copies of ANNA's
# outside the game directory, which the game could open with its right. The name is listed, but
# the files are not opened through the links.
outside=$stage/outside
install -d -m 0755 "$outside"
for ext in usr utc uin; do
  install -o root -g "$group" -m 0660 "$dir/user/ANNA.$ext" "$outside/ANNA.$ext"
  ln -s "$outside/ANNA.$ext" "$dir/user/LINK.$ext"
done
before=$(cat "$outside"/* | cksum)
as morvane-t2 "$games/morvane-shared"
term_wait_for "LINK"
term_keys Tab
first=$(term_screen | sed -n '/^┌/=' | sed -n 2p)
link_row=$(term_screen | grep -n "│ LINK" | cut -d: -f1)
for ((i = first + 1; i < link_row; i++)); do term_keys Down; done
term_keys Enter
term_wait_for "Bitte Passwort eingeben."
term_type "pw1"
term_keys Enter
term_wait_for "Fehler beim Öffnen der Benutzer-Datei."
term_wait_for "DOS-Fehler 5: Dateizugriff verweigert."
term_keys Enter
term_wait_for "Benutzer auswählen"
term_signal TERM
term_wait_exit 143
[ "$(cat "$outside"/* | cksum)" = "$before" ] || term_fail "a file behind a link changed"
rm "$dir"/user/LINK.*
term_pass "a link planted in user/ is listed but not followed"

# user/ swapped for a link between two operations: the list is read from the real folder, then
# user/ becomes a link to copies outside; opening ANNA's files does not go through it.
as morvane-t2 "$games/morvane-shared"
term_wait_for "ANNA"
mv "$dir/user" "$stage/real-user"
install -d -m 0755 "$outside/user"
cp -p "$stage/real-user"/ANNA.* "$outside/user/"
ln -s "$outside/user" "$dir/user"
before=$(cat "$outside"/user/* | cksum)
term_keys Tab
first=$(term_screen | sed -n '/^┌/=' | sed -n 2p)
anna_row=$(term_screen | grep -n "│ ANNA" | cut -d: -f1)
for ((i = first + 1; i < anna_row; i++)); do term_keys Down; done
term_keys Enter
term_wait_for "Bitte Passwort eingeben."
term_type "pw1"
term_keys Enter
term_wait_for "Fehler beim Öffnen der Benutzer-Datei."
term_wait_for "DOS-Fehler 3: Pfad nicht gefunden."
term_keys Enter
term_wait_for "Benutzer auswählen"
term_signal TERM
term_wait_exit 143
[ "$(cat "$outside"/user/* | cksum)" = "$before" ] || term_fail "a file behind the swapped-in link changed"
rm "$dir/user"
mv "$stage/real-user" "$dir/user"
term_pass "user/ swapped for a link while the game runs is not followed"

# Terminal descriptions of the player's: a type known only to them, in $TERMINFO, in
# $TERMINFO_DIRS and in ~/.terminfo. The shared game does not know it (it reads the system's
# descriptions only); the per-user game, started the same way, does - and lists the users of its
# current directory, which the shared game ignored above. (~/.terminfo: HOME is set by `as`.)
for d in ti ti-dirs .terminfo; do
  infocmp -x tmux-256color | sed '1,/^[^#]/s/^tmux-256color|[^,]*,/mvfalle|a description of the player,/' |
    tic -x -o "$home1/$d" - || term_fail "tic failed"
done
chown -R morvane-t1:users "$home1"
TERM_WORK=$home1
for where in "TERMINFO=$home1/ti" "TERMINFO_DIRS=$home1/ti-dirs" "HOME=$home1"; do
  as morvane-t1 "$games/morvane-shared" TERM=mvfalle "$where"
  term_wait_exit 1
  term_wait_for "Terminal bekannten Typs (TERM)"
  as morvane-t1 "$games/morvane" TERM=mvfalle "$where"
  term_wait_for "Benutzer auswählen"
  term_wait_for "FALLE"
  term_signal TERM
  term_wait_exit 143
done
term_pass "the player's own terminal descriptions are not read (the per-user game reads them)"
