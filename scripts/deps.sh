#!/usr/bin/env bash
# deps.sh [--stage SUITE] | --list SUITE
#
# Installs the Debian packages the project needs (listed in .ci/packages.txt), only those missing.
# --stage SUITE also makes (or keeps, when current) the SUITE root the CI's second stage runs the
# suite in (scripts/stage-root.sh, under /var/cache/quintor/roots). --list SUITE prints the
# packages a SUITE root needs: the list without the lines marked "# host", which serve only the
# builds that run on the machine itself (the fuzz build, the making of roots).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)

# The list's package names, one a line; $1 = "host" keeps the lines marked "# host".
packages() {
    if [ "$1" = host ]; then
        sed 's/#.*//' "$here/.ci/packages.txt"
    else
        grep -v '#[[:space:]]*host[[:space:]]*$' "$here/.ci/packages.txt" | sed 's/#.*//'
    fi | tr -s ' \t' '\n' | sed '/^$/d'
}

stage=""
case ${1:-} in
    --list) packages "${2:?--list needs a suite}"; exit 0 ;;
    --stage) stage=${2:?--stage needs a suite} ;;
    "") ;;
    *) sed -n '2,9s/^# \{0,1\}//p' "$0" >&2; exit 2 ;;
esac

mapfile -t wanted < <(packages host)
missing=()
for pkg in "${wanted[@]}"; do
  dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || missing+=("$pkg")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
if [ -n "$stage" ]; then
  "$here/scripts/stage-root.sh" "$stage"
fi
