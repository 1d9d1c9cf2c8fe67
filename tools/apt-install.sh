#!/usr/bin/env bash
# Installs with apt-get those packages of tools/packages.txt that are missing
# (Debian 12, as root): all of them, or with a word only the lines that name
# it ("package": what building the Debian package needs). Needs nothing but
# Debian's minimal system, so it can be the first step on a fresh machine.
set -euo pipefail
cd "$(dirname "$0")/.."
want=${1:-}
missing=()
while read -r name work _; do
  case "$name" in '' | '#'*) continue ;; esac
  [ -z "$want" ] || [ "$work" = "$want" ] || continue
  dpkg-query -W -f='${Status}' "$name" 2>/dev/null | grep -q "install ok installed" || missing+=("$name")
done <tools/packages.txt
if [ ${#missing[@]} -gt 0 ]; then
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
