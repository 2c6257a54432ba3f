#!/usr/bin/env bash
# The door server's systemd units as systemd itself reads them. Usage: verify_units.sh
# <folder of the configured units> <corvant>. Skipped (77) where systemd-analyze is missing.
set -euo pipefail
command -v systemd-analyze >/dev/null || exit 77
units="$1"
corvant="$2"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
cp "$units/corvanta-rlogin.socket" "$scratch/"
# The installed path need not exist here: the units are checked against the built program.
sed "s|^ExecStart=[^ ]*|ExecStart=$corvant|" "$units/corvanta-rlogin@.service" >"$scratch/corvanta-rlogin@.service"
cd "$scratch"
# Warnings about unknown keys or values fail the check too.
out="$(systemd-analyze verify ./corvanta-rlogin.socket ./corvanta-rlogin@.service 2>&1)" || {
  echo "$out"
  exit 1
}
if [ -n "$out" ]; then
  echo "$out"
  exit 1
fi
grep -q '^Accept=yes$' corvanta-rlogin.socket
grep -q '^MaxConnections=' corvanta-rlogin.socket
grep -q "^ExecStart=$corvant RLOGIN\$" corvanta-rlogin@.service
echo "units verified"
