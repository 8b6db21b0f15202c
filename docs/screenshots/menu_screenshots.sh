#!/bin/sh
# Draws every menu screen (first menu, play panel, customisation, cover, run, menu after a run) in
# English, Arabic and Japanese over the whole main scene, headless at 540 x 960, and writes them here
# as menu_<screen>_<language>.png. Run from anywhere: docs/screenshots/menu_screenshots.sh [BUILD-DIR]
set -eu
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-"$root/build"}
cmake -S "$root" -B "$build" -G Ninja >/dev/null
cmake --build "$build" --target tests_menus
QUIBO_MENU_SCREENSHOTS="$root/docs/screenshots" "$build/tests_menus" --gtest_filter='MenuScreens.*'
