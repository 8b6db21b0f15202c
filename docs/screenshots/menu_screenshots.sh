#!/bin/sh
# Draws every menu screen (first menu, the last level window, play panel, customisation, cover, run,
# a run held for a lost focus, menu after a run, replay panel, and the desktop's service cards: rating,
# empty and filled leaderboard, house ad) in English, Arabic, Japanese and German over the whole main
# scene, headless at 540 x 960, and writes them here as menu_<screen>_<language>.png; the same walk
# checks every label's fit in all 22 languages. Then runs the scripted session (menu_session.sh) of the
# game itself and keeps its pictures of the rating card (four stars chosen) and the rewarded ad as
# menu_session_rating_card_en.png and menu_session_ad_card_en.png.
# Run from anywhere: docs/screenshots/menu_screenshots.sh [BUILD-DIR]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${1:-"$root/build"}
cmake -S "$root" -B "$build" -G Ninja >/dev/null
cmake --build "$build" --target tests_menus
QUIBO_MENU_SCREENSHOTS="$here" "$build/tests_menus" --gtest_filter='MenuScreens.Every*'
session=$(mktemp -d)
"$here/menu_session.sh" "$build" "$session" >/dev/null
cp "$session/rating_card.png" "$here/menu_session_rating_card_en.png"
cp "$session/ad_card.png" "$here/menu_session_ad_card_en.png"
rm -rf "$session"
