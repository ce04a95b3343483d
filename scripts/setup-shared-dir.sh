#!/bin/sh
# scripts/setup-shared-dir.sh GAME_DIR GROUP SAMPLES: lays out the shared game directory of
# morvane-shared, as `make install SHARED=1` installs it (run as root):
#   GAME_DIR        root:root 0755  (nothing of the players' in it, no one but root writes it)
#   GAME_DIR/welt   root:GROUP 2770 (the worlds; the group bit makes new files the group's)
#   GAME_DIR/user   root:GROUP 2770 (the users)
# The sample worlds in SAMPLES are copied into welt/ once, when welt/ is made, as installed worlds:
# the world file root:GROUP 0640 (the game plays it, and no player renames, edits or gives it a
# password), the top-ten file root:GROUP 0660 (every player's scores). A directory already there
# keeps what it holds, and only the owners and modes of the directories are set again.
set -eu
dir=${1:?usage: setup-shared-dir.sh GAME_DIR GROUP SAMPLES}
group=${2:?usage: setup-shared-dir.sh GAME_DIR GROUP SAMPLES}
samples=${3:?usage: setup-shared-dir.sh GAME_DIR GROUP SAMPLES}

for d in "$dir" "$dir/welt" "$dir/user"; do
  if [ -L "$d" ] || { [ -e "$d" ] && [ ! -d "$d" ]; }; then
    echo "setup-shared-dir.sh: $d is no directory" >&2
    exit 1
  fi
done
new_welt=
[ -d "$dir/welt" ] || new_welt=1
mkdir -p "$dir/welt" "$dir/user"
chown root:root "$dir"
chmod 0755 "$dir"
chown root:"$group" "$dir/welt" "$dir/user"
chmod 2770 "$dir/welt" "$dir/user"
if [ -n "$new_welt" ]; then
  for world in "$samples"/*.wlt; do
    [ -f "$world" ] || continue
    name=$(basename "$world" .wlt)
    install -o root -g "$group" -m 0640 "$world" "$dir/welt/"
    install -o root -g "$group" -m 0660 "$samples/$name.whs" "$dir/welt/"
  done
fi
