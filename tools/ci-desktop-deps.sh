#!/usr/bin/env bash
# Installs what the desktop session test needs when it is missing: a virtual X server (xvfb), the
# window driver (xdotool) and the window capture (xwd, from x11-apps). Does nothing when all are
# there, so CI can call it on every run before tools/test.sh.
set -euo pipefail

wanted=(xvfb xdotool x11-apps)
missing=()
for package in "${wanted[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$package")
done
((${#missing[@]})) || exit 0

echo "Installing: ${missing[*]}"
sudo=""
[[ $(id -u) -eq 0 ]] || sudo="sudo"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
