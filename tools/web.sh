#!/usr/bin/env bash
# The browser edition: installs what is missing (Debian's emscripten, nodejs, chromium,
# python3-fonttools and the rest of tools/web/packages.txt, with deb-src entries for the source
# packages), builds the C libraries once into a prefix outside the checkout (tools/web/build-deps.sh,
# keyed by the package versions), builds the game into build-web/ and serves build-web/site at
# http://127.0.0.1:PORT/ until stopped, with the headers of tools/web/headers.json.
#
# Usage: tools/web.sh [--build-only] [--port N] [--jobs N]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

build_only=0
port=8080
jobs=$(nproc)
while (($#)); do
  case "$1" in
    --build-only) build_only=1; shift ;;
    --port) port="${2:?--port needs a number}"; shift 2 ;;
    --jobs) jobs="${2:?--jobs needs a number}"; shift 2 ;;
    *) echo "usage: $0 [--build-only] [--port N] [--jobs N]" >&2; exit 2 ;;
  esac
done
[[ "$port" =~ ^[0-9]+$ ]] && ((port > 0 && port < 65536)) || { echo "$0: --port wants a number from 1 to 65535" >&2; exit 2; }
[[ "$jobs" =~ ^[0-9]+$ ]] && ((jobs > 0)) || { echo "$0: --jobs wants a positive number" >&2; exit 2; }

. tools/web/env.sh
# Installs the packages and builds the libraries when needed; its last line is the prefix.
prefix=$(tools/web/build-deps.sh --jobs "$jobs" | tee /dev/stderr | tail -n 1)
[[ -f "$prefix/quibo-web-deps.cmake" ]] || { echo "$0: no browser libraries in $prefix" >&2; exit 1; }

started=$SECONDS
if [[ ! -f build-web/CMakeCache.txt ]] || ! grep -q "QUIBO_WEB_DEPS_PREFIX:PATH=$prefix\$" build-web/CMakeCache.txt; then
  rm -rf build-web
  emcmake cmake -S . -B build-web -G Ninja -DCMAKE_BUILD_TYPE=Release -C "$prefix/quibo-web-deps.cmake" \
    -DPython3_EXECUTABLE=/usr/bin/python3 --log-level=WARNING
fi
cmake --build build-web --parallel "$jobs"
echo "The browser edition is in $root/build-web/site (built in $((SECONDS - started)) s)"
((build_only)) && exit 0

echo "Serving http://127.0.0.1:$port/ (Ctrl+C stops)"
exec /usr/bin/python3 tools/web/serve.py build-web/site "$port"
