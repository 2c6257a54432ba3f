#!/usr/bin/env bash
# The door server's systemd units as systemd itself reads them. Usage: verify_units.sh
# <dist folder of the source> <corvant>. Skipped (77) where systemd-analyze is missing.
# Also rates the service's confinement.
set -euo pipefail
command -v systemd-analyze >/dev/null || exit 77
dist="$1"
corvant="$2"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
cp "$dist/corvanta-rlogin.socket" "$scratch/"
# The service names the program as the install does; here the built one, which exists.
sed "s|@CORVANT_PATH@|$corvant|" "$dist/corvanta-rlogin@.service.in" >"$scratch/corvanta-rlogin@.service"
if grep -q '@[A-Z_]*@' "$scratch/corvanta-rlogin@.service"; then
  echo "a placeholder is left in the service unit" >&2
  exit 1
fi
cd "$scratch"
# Warnings about unknown keys or values fail the check too; the manual page is checked
# by the package test, installed.
if ! out="$(systemd-analyze verify --man=no ./corvanta-rlogin.socket ./corvanta-rlogin@.service 2>&1)" || [ -n "$out" ]; then
  echo "$out"
  exit 1
fi
grep -q '^Accept=yes$' corvanta-rlogin.socket
grep -q '^MaxConnections=' corvanta-rlogin.socket
# A flood must never put the socket in failure mode, and screens go out without delay.
grep -q '^TriggerLimitIntervalSec=0$' corvanta-rlogin.socket
grep -q '^NoDelay=yes$' corvanta-rlogin.socket
grep -q "^ExecStart=$corvant RLOGIN\$" corvanta-rlogin@.service
# The door server faces the network: its visits run confined, 3.0 or better ("OK") on
# systemd's exposure scale (the threshold counts tenths).
if ! systemd-analyze security --offline=yes --threshold=30 ./corvanta-rlogin@.service >security.txt 2>&1; then
  cat security.txt
  echo "the service is exposed above 3.0" >&2
  exit 1
fi
grep -o 'Overall exposure level.*' security.txt
echo "units verified"
