#!/usr/bin/env bash
# Builds the game (tools/bootstrap.sh: the missing Debian packages first), then its Debian package
# into build/ with CPack, and prints the package's path. Nothing is installed on this machine:
#   dpkg-deb -c <path>      lists what the package holds
#   sudo apt install <path> installs it with its dependencies
set -euo pipefail
cd "$(dirname "$0")/.."
tools/bootstrap.sh
# Configure again so that a build tree made before the install rules existed gets CPack's files.
cmake -S . -B build >/dev/null
cmake --build build --target quibo
output=$(cpack --config build/CPackConfig.cmake -B build)
package=$(sed -n 's/^CPack: - package: \(.*\) generated\.$/\1/p' <<<"$output")
if [[ -z "$package" || ! -f "$package" ]]; then
  echo "$output" >&2
  echo "package.sh: CPack made no package" >&2
  exit 1
fi
echo "$package"
