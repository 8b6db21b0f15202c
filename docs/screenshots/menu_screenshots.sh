#!/bin/sh
# Draws every menu screen (first menu, play panel, customisation, cover, run, menu after a run) in
# English, Arabic and Japanese over the whole main scene, headless at 540 x 960, and writes them here
# as menu_<screen>_<language>.png; then runs the scripted session (menu_session.sh) of the game itself
# and keeps its pictures of the desktop's rating card and house ad card as menu_rating_card_en.png and
# menu_ad_card_en.png. Run from anywhere: docs/screenshots/menu_screenshots.sh [BUILD-DIR]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${1:-"$root/build"}
cmake -S "$root" -B "$build" -G Ninja >/dev/null
cmake --build "$build" --target tests_menus
QUIBO_MENU_SCREENSHOTS="$here" "$build/tests_menus" --gtest_filter='MenuScreens.*'
session=$(mktemp -d)
"$here/menu_session.sh" "$build" "$session" >/dev/null
cp "$session/rating_card.png" "$here/menu_rating_card_en.png"
cp "$session/ad_card.png" "$here/menu_ad_card_en.png"
rm -rf "$session"
