#!/usr/bin/env bash
# Sets up what is missing, builds, and starts the game in a window. Options are passed to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/bootstrap.sh
exec build/quibo "$@"
