#!/usr/bin/env bash
# Make DIR a ready local game: the shipped screen files and girl names, then the sysop
# utility's reset, door configuration, game settings and high-score file, answered through
# standard input. A directory that already holds a game is refused unless --force says to
# start it afresh; --update-screens refreshes only the shipped screens and names of a game
# in play. --group GROUP shares the directory with a BBS group (see corvant-make-game-dir(6)).
# Installed (as corvant-make-game-dir beside corvant) it uses the installed program and data;
# in the source tree, build/corvant and data/. $CORVANT names another program.
set -euo pipefail

me="$(basename "$0")"
usage_line="usage: $me [--force | --update-screens] [--group GROUP] DIR"
usage() {
  echo "$usage_line" >&2
  exit 2
}
mode=make group=""
while [ $# -gt 0 ]; do
  case "$1" in
    --force) mode=force ;;
    --update-screens) mode=update ;;
    --group) [ $# -ge 2 ] || usage; group="$2"; shift ;;
    --help | -h) echo "$usage_line"; exit 0 ;;
    -*) echo "$me: unknown option \"$1\"; see corvant-make-game-dir(6)" >&2; usage ;;
    *) break ;;
  esac
  shift
done
if [ $# -ne 1 ] || [ -z "$1" ]; then usage; fi

here="$(cd "$(dirname "$0")" && pwd)"
if [ -x "$here/corvant" ] && [ -d "$here/../share/games/corvanta" ]; then
  corvant="${CORVANT:-$here/corvant}"
  data="$here/../share/games/corvanta"
else
  corvant="${CORVANT:-$here/../build/corvant}"
  data="$here/../data"
fi
if [ ! -x "$corvant" ]; then
  echo "$me: $corvant is not built" >&2
  exit 1
fi

# The game's files, whatever the case of their names: the entry in DIR, or nothing.
entry() { find "$1" -maxdepth 1 -type f -iname "$2" -print -quit 2>/dev/null; }
holds_game() {
  local name
  for name in players.rec recnum.rec maint.dat corvant.cfg sysop.cfg; do
    [ -n "$(entry "$1" "$name")" ] && return 0
  done
  return 1
}

# Root's copies would be files the door's own user can no longer replace.
if [ -d "$1" ] && [ "$(id -u)" -eq 0 ] && uid="$(stat -c %u -- "$1")" && [ "$uid" -ne 0 ]; then
  if owner="$(getent passwd "$uid" | cut -d: -f1)" && [ -n "$owner" ]; then
    echo "$me: $1 belongs to $owner; run this as $owner (sudo -u $owner, or runuser -u $owner --)" >&2
  else
    echo "$me: $1 belongs to uid $uid, which has no user name; give it to the BBS's door user" >&2
  fi
  exit 1
fi

case "$mode" in
  make)
    if [ -d "$1" ] && holds_game "$1"; then
      echo "$me: $1 already holds a game; making it again would delete its players and its" \
           "settings. --update-screens refreshes only its screens and names; --force starts it afresh." >&2
      exit 1
    fi
    ;;
  update)
    if [ ! -d "$1" ] || ! holds_game "$1"; then
      echo "$me: $1 holds no game to update; make one with $me $1" >&2
      exit 1
    fi
    ;;
esac

mkdir -p -- "$1"
dir="$(cd -- "$1" && pwd)"
if [ -n "$group" ]; then
  chgrp -- "$group" "$dir"
  # Set-group-ID: what any node's door makes here takes the group, and stays group-writable.
  chmod 2775 -- "$dir"
fi

# Each shipped file replaces the game's own of that name, whatever its case, through a
# temporary copy and a rename, so that a node starting meanwhile reads the old or the new.
shopt -s nullglob
for shipped in "$data"/*.dat; do
  name="$(basename "$shipped")"
  target="$(entry "$dir" "$name")"
  target="${target:-$dir/$name}"
  cp -- "$shipped" "$target.new"
  mv -f -- "$target.new" "$target"
done
if [ "$mode" = update ]; then
  echo "Screens and names updated: $dir"
  exit 0
fi

mkdir -p -- "$dir/bulletins"
# The console ends an answer at a comma unless it is quoted, so the paths are quoted.
answers=(
  1 ""                                                    # reset from scratch, Enter
  2 "\"$dir/DOOR.SYS\"" "Corvanta Test BBS" Sys Op        # corvant.cfg
  3 25 "\"$dir/bulletins/\"" "\"$dir/bulletins/\""        # sysop.cfg: days, bulletins,
    5 999 Y N Y 4 11                                      #   visits, minutes, flags, covert, vault
  4 ""                                                    # high score, Enter
  6
)
(cd -- "$dir" && printf '%s\n' "${answers[@]}" | "$corvant" UTILITY >/dev/null)

for made in maint.dat today.dat recnum.rec palias.rec players.rec payoff.dat corvant.mon \
            corvant.cfg sysop.cfg corvant.hsc; do
  if [ -z "$(entry "$dir" "$made")" ]; then
    echo "$me: the utility did not write $made in $dir" >&2
    exit 1
  fi
done
if [ -n "$group" ]; then
  chgrp -R -- "$group" "$dir"
  chmod -R g+w -- "$dir"
fi
echo "Game directory ready: $dir"
