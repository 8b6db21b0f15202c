#!/usr/bin/env bash
# Installs the Debian packages that are missing (nothing when all are there), then configures and
# builds the project into build/. Safe to run again: each step does only what changed.
set -euo pipefail
cd "$(dirname "$0")/.."

tools/install-packages.sh @tools/debian-packages.txt

if [[ ! -f build/build.ninja ]]; then
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
cmake --build build --parallel "$(nproc)"
