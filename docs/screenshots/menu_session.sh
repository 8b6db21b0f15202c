#!/bin/sh
# A scripted headless session of the whole game through its menus (menu_session.input, 60 frames a
# second): the first menu, the free life (frame 300), the level arrow and slot 2 (STAR), the
# customisation panel (brick 0: next tint, next sprite), play; the run ends in the water by itself;
# in the menu after the run, the rating control (the desktop's rating card: four stars, closed), the
# extra-life control (a rewarded house ad, watched to its end), slot 0 (NORMAL) and replay. Prints
# what the report and prefs.db hold afterwards, and leaves them, with pictures of the menu after the
# run, the rating card and the ad card, in OUT-DIR (default: a fresh temporary one).
# Usage: docs/screenshots/menu_session.sh [BUILD-DIR [OUT-DIR]]
set -eu
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-"$root/build"}
out=${2:-$(mktemp -d)}
cmake -S "$root" -B "$build" -G Ninja >/dev/null
cmake --build "$build" --target quibo
rm -rf "$out/data"
"$build/quibo" --headless --seed 7 --data-dir "$out/data" --input "$root/docs/screenshots/menu_session.input" \
  --frames 1700 --report "$out/report.json" \
  --screenshot "960:$out/after_run.png" --screenshot "990:$out/rating_card.png" --screenshot "1100:$out/ad_card.png"
echo "report: $out/report.json"
python3 - "$out/report.json" <<'PY'
import json, sys
report = json.load(open(sys.argv[1]))
playing = report["playing"]
print("runs started:", report["stats"]["runsStarted"], " ended:", report["stats"]["runsEnded"])
print("ads shown:", report["services"]["adsShown"], " review launches:", report["services"]["reviewLaunches"])
for key in ("boolStart", "mainState", "intHealth", "intGamePlays", "levelPLAY", "runningLevelPLAY",
            "intWallSelect", "spriteBrick0Index", "spriteBrickColorIndex"):
    print(f"{key}: {playing[key]}")
PY
echo "prefs.db: $out/data/prefs.db"
sqlite3 "$out/data/prefs.db" 'SELECT key, value FROM prefs ORDER BY key'
