#!/usr/bin/env bash
# corvanta-rlogin-client - connect a BBS caller on this terminal to a Corvanta! door server.
#
#   corvanta-rlogin-client HOST PORT USER [TERMINAL]
#   corvanta-rlogin-client HOST PORT --door-sys DOOR.SYS [TERMINAL]
#
# For BBS packages that run a script door on a pseudo-terminal (ENiGMA½'s abracadabra with
# io: stdio). The member's tag and secret come from the environment, CORVANTA_RLOGIN_USER
# ("TAG:secret"), never from the command line, where every local user could read them. The
# caller's name is USER, or line 10 of the DOOR.SYS the BBS wrote. The script ends as soon
# as the door server closes the connection, so the caller is back at the BBS at once.
set -u

usage() {
  echo "usage: corvanta-rlogin-client HOST PORT USER|--door-sys FILE [TERMINAL]" >&2
  exit 2
}

[ $# -ge 3 ] || usage
host=$1 port=$2
shift 2
if [ "$1" = --door-sys ]; then
  [ $# -ge 2 ] || usage
  user=$(sed -n '10{s/\r$//;p;q}' "$2") || exit 1
  shift 2
else
  user=$1
  shift
fi
terminal=${1:-ansi/38400}
client_user=${CORVANTA_RLOGIN_USER:-}
if [ -z "$client_user" ]; then
  echo "corvanta-rlogin-client: CORVANTA_RLOGIN_USER (TAG:secret) is not set" >&2
  exit 2
fi

if ! exec 3<>"/dev/tcp/$host/$port"; then
  printf 'The door server %s:%s cannot be reached; please try again later.\r\n' "$host" "$port"
  exit 1
fi

# The BBS leaves its terminal in cooked mode: keys would be echoed twice and held until
# Enter. Raw, they go to the door one at a time, as from a terminal program.
saved=$(stty -g 2>/dev/null)
stty raw -echo 2>/dev/null
printf '\0%s\0%s\0%s\0' "$client_user" "$user" "$terminal" >&3

# The caller's keys go out in the background (an explicit stdin, since a background job
# otherwise reads nothing); the door's screens come back in the foreground until it closes.
cat <&0 >&3 &
keys=$!
cat <&3
kill "$keys" 2>/dev/null
wait "$keys" 2>/dev/null
[ -n "$saved" ] && stty "$saved" 2>/dev/null
exit 0
