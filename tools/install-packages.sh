#!/usr/bin/env bash
# Installs, with apt-get, those of the given Debian packages that are not installed yet; does
# nothing (and needs no network) when all are there. Arguments: package names, or @FILE for a list
# file with one name a line ('#' starts a comment).
set -euo pipefail

wanted=()
for argument in "$@"; do
  if [[ "$argument" == @* ]]; then
    mapfile -t -O "${#wanted[@]}" wanted < <(sed -e 's/#.*//' -e 's/[[:space:]]//g' "${argument#@}" | grep -v '^$')
  else
    wanted+=("$argument")
  fi
done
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
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
