#!/usr/bin/env bash
# Make DIR a ready local game: the shipped screen files and girl names, then the sysop
# utility's reset, door configuration, game settings and high-score file, answered through
# standard input. Running it on a game in play resets that game.
#   usage: make-game-dir.sh DIR
# Installed (as corvant-make-game-dir beside corvant) it uses the installed program and data;
# in the source tree, build/corvant and data/. $CORVANT names another program.
set -euo pipefail

if [ $# -ne 1 ] || [ -z "$1" ]; then
  echo "usage: $0 DIR" >&2
  exit 2
fi
here="$(cd "$(dirname "$0")" && pwd)"
if [ -x "$here/corvant" ] && [ -d "$here/../share/games/corvanta" ]; then
  corvant="${CORVANT:-$here/corvant}"
  data="$here/../share/games/corvanta"
else
  corvant="${CORVANT:-$here/../build/corvant}"
  data="$here/../data"
fi
if [ ! -x "$corvant" ]; then
  echo "$0: $corvant is not built" >&2
  exit 1
fi

mkdir -p -- "$1"
dir="$(cd -- "$1" && pwd)"
mkdir -p -- "$dir/bulletins"
shopt -s nullglob
shipped=("$data"/*)
if [ ${#shipped[@]} -gt 0 ]; then cp -R -- "${shipped[@]}" "$dir/"; fi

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
  if [ -z "$(find "$dir" -maxdepth 1 -type f -iname "$made" -print -quit)" ]; then
    echo "$0: the utility did not write $made in $dir" >&2
    exit 1
  fi
done
echo "Game directory ready: $dir"
