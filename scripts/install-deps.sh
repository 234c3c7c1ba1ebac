#!/usr/bin/env bash
# Installs the Debian packages of the named lists in scripts/deps/ (default:
# base, what building and running the program needs), if missing.
#   install-deps.sh [LIST...]     e.g. install-deps.sh base windows
set -euo pipefail
here=$(dirname "$0")
lists=("$@")
[ ${#lists[@]} -eq 0 ] && lists=(base)

packages=()
for list in "${lists[@]}"; do
  file="$here/deps/$list.list"
  [ -f "$file" ] || { echo "install-deps: no package list $file" >&2; exit 1; }
  read -r -a words <<<"$(sed 's/#.*//' "$file" | tr '\n' ' ')"
  packages+=("${words[@]}")
done

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || { echo "install-deps: need root (or sudo) to install: ${missing[*]}" >&2; exit 1; }
  sudo="sudo"
fi
echo "install-deps: installing ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
