#!/usr/bin/env bash
# Sets up what is missing, builds, and runs every test. Without a display the tests run on a virtual
# one (Xvfb), so that the window tests run too. The browser edition is built first (its libraries once,
# into a cache outside the checkout), so that the browser tests run in a real browser too.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/bootstrap.sh
tools/web.sh --build-only
run=(ctest --test-dir build --output-on-failure --parallel "$(nproc)")
if [[ -z "${DISPLAY:-}" ]] && command -v xvfb-run >/dev/null; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "${run[@]}"
fi
exec "${run[@]}"
