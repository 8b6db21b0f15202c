#!/usr/bin/env bash
# Builds the game and the benchmark table in Release (build-bench/) and prints the table: every cost
# figure beside its reference, with its aim. Then, unless --quick, measures the game itself:
#   - a windowed start (on a virtual display when there is none) to the main scene, cold (an empty data
#     directory: every sprite fetched) and warm (the same directory again), against the boot's
#     described waits + 0.3 s;
#   - a ten-minute bot session from the boot scene in a window (36000 frames at 60 Hz: boot, menu, bot
#     runs and the menus between them), as players meet it: its work per frame, its frame intervals
#     (start to start of the frames), the main scene's first frame against 50 ms and every interval
#     past 33 ms after it, listed by number;
#   - the same session headless (as fast as it goes): its work per frame against the 16.7 ms of a
#     60 Hz frame, and its frame p50 against the aim of 1.5 ms;
# and prints those rows with the machine and its load before and after.
#
#   tools/bench.sh [--quick | --starts-only] [--soak-frames N] [-- TABLE-OPTIONS]
#
#   --quick           the table only, without the windowed starts and the bot sessions
#   --starts-only     the windowed starts only, without the table and the bot sessions
#   --soak-frames N   frames of each bot session (default 36000)
#   TABLE-OPTIONS     passed to build-bench/bench_table: --frames N, --rounds N, --skin-samples N
#
# The machine's figures depend on what else runs on it: run it on an otherwise idle machine.
set -euo pipefail
cd "$(dirname "$0")/.."

table=1
starts=1
soak=1
soak_frames=36000
table_args=()
while [[ $# -gt 0 ]]; do
  case "$1" in
    --quick) starts=0; soak=0 ;;
    --starts-only) table=0; soak=0 ;;
    --soak-frames)
      [[ $# -ge 2 && "$2" =~ ^[1-9][0-9]*$ ]] || { echo "bench.sh: --soak-frames needs a positive whole number" >&2; exit 2; }
      soak_frames="$2"
      shift ;;
    --) shift; table_args=("$@"); break ;;
    *) echo "bench.sh: unknown option $1 (see the head of this script)" >&2; exit 2 ;;
  esac
  shift
done

build=build-bench
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUIBO_TESTS=OFF >/dev/null
# At most 8 compile jobs: the machine may be shared.
targets=(quibo)
[[ $table -eq 1 ]] && targets+=(bench_table)
cmake --build "$build" --target "${targets[@]}" -j "$(( $(nproc) < 8 ? $(nproc) : 8 ))"

echo
echo "machine: $(nproc) cores, $(lscpu | sed -n 's/^Model name:[[:space:]]*//p' | head -n 1); load before: $(cut -d ' ' -f 1-3 /proc/loadavg)"
echo
[[ $table -eq 1 ]] && "$build/bench_table" "${table_args[@]}"

if [[ $starts -eq 0 ]]; then
  echo "load after: $(cut -d ' ' -f 1-3 /proc/loadavg)"
  exit 0
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
windowed=("$build/quibo")
if [[ -z "${DISPLAY:-}" ]]; then windowed=(xvfb-run -a -s "-screen 0 1280x1024x24" "$build/quibo"); fi
echo
echo "windowed starts (cold, then warm)..."
# 8 s at 60 Hz: the main scene comes after about 2.4 s of described waits.
"${windowed[@]}" --frames 480 --seed 1 --data-dir "$work/start" --report "$work/cold.json" >"$work/cold.log" 2>&1 ||
  { echo "bench.sh: the cold start failed:" >&2; tail -n 20 "$work/cold.log" >&2; exit 1; }
"${windowed[@]}" --frames 480 --seed 1 --data-dir "$work/start" --report "$work/warm.json" >"$work/warm.log" 2>&1 ||
  { echo "bench.sh: the warm start failed:" >&2; tail -n 20 "$work/warm.log" >&2; exit 1; }

wall=0
windowed_wall=0
if [[ $soak -eq 1 ]]; then
  echo "bot session from the boot in a window: $soak_frames frames at 60 Hz..."
  start=$(date +%s)
  "${windowed[@]}" --bot --frames "$soak_frames" --data-dir "$work/window-data" --report "$work/window.json" \
    >"$work/window.log" 2>&1 || { echo "bench.sh: the windowed bot session failed:" >&2; tail -n 20 "$work/window.log" >&2; exit 1; }
  windowed_wall=$(( $(date +%s) - start ))
  echo "bot session from the boot: $soak_frames frames headless at 60 Hz of game time..."
  start=$(date +%s)
  "$build/quibo" --headless --bot --frames "$soak_frames" --data-dir "$work/data" --report "$work/report.json" \
    >"$work/out.log" 2>&1 || { echo "bench.sh: the bot session failed:" >&2; tail -n 20 "$work/out.log" >&2; exit 1; }
  wall=$(( $(date +%s) - start ))
fi
# Debian's python3 (already there for the art tools) reads the reports.
/usr/bin/python3 - "$work" "$wall" "$soak" "$windowed_wall" <<'PY'
import json, os, sys
work, wall, soak, windowed_wall = sys.argv[1], sys.argv[2], sys.argv[3] == "1", sys.argv[4]
load = lambda name: json.load(open(os.path.join(work, name)))
WAITS_S = 1.68 + 0.68  # the boot's described waits: before the version check, before leaving
START_AIM_S = WAITS_S + 0.3
ISSUE_HEADLESS_P50_MS = 5.1  # the headless frame p50 at 540x960 when issue 16 was filed
HEADLESS_P50_AIM_MS = 1.5
LONG_INTERVAL_MS = 33.0  # an interval past it shows one picture for two 30 Hz frames
MAIN_FIRST_AIM_MS = 50.0

def main_at(report):
    for entry in report["stats"].get("sceneLoadTimes", []):
        if entry["scene"] == "Main":
            return entry["atMs"] / 1000.0
    return None

rows = []
for kind in ("cold", "warm"):
    at = main_at(load(kind + ".json"))
    ours = f"{at:.2f}" if at is not None else "never"
    rows.append((f"windowed start to the main scene, {kind} (s)", ours, f"{WAITS_S:.2f} described waits",
                 f"{at / WAITS_S:.2f}" if at else "n/a", f"≤ {START_AIM_S:.2f}", "yes" if at is not None and at <= START_AIM_S else "no"))

def soak_rows(report):
    stats = report["stats"]
    work_ms = stats["workMs"]
    late = [s for s in stats["slowFrames"] if s["frame"] > 1]
    return [
        (f"bot session from the boot, {report['frames']} frames at 540×960: work p50 / p99 / max (ms)",
         f"{work_ms['p50']:.2f} / {work_ms['p99']:.2f} / {work_ms['max']:.2f}", "16.7 a 60 Hz frame",
         f"{work_ms['max'] / 16.7:.2f}", "no frame after the first over 16.7",
         "yes" if not late and stats["slowFrameCount"] <= 1 else f"no: {stats['slowFrameCount'] - (len(stats['slowFrames']) - len(late))}"),
        ("headless frame at 540×960, p50 of the bot session (ms)", f"{stats['frameMs']['p50']:.2f}",
         f"{ISSUE_HEADLESS_P50_MS} when issue 16 was filed", f"{stats['frameMs']['p50'] / ISSUE_HEADLESS_P50_MS:.2f}",
         f"≤ {HEADLESS_P50_AIM_MS}", "yes" if stats["frameMs"]["p50"] <= HEADLESS_P50_AIM_MS else "no"),
        ("peak memory of the headless bot session (MiB)", f"{stats['peakRssMiB']:.1f}", "—", "—", "—", "—"),
    ]

def first_main(report):
    for entry in report["stats"].get("sceneLoadTimes", []):
        if entry["scene"] == "Main":
            return entry
    return None

def windowed_rows(report):
    stats = report["stats"]
    work_ms, interval_ms = stats["workMs"], stats["frameIntervalMs"]
    main = first_main(report)
    first_frame = main["frame"] + 1 if main else None
    first_ms = main.get("firstFrameMs", -1.0) if main else -1.0
    late = [l for l in stats["longIntervals"] if first_frame is not None and l["frame"] > first_frame]
    # Every long interval not kept by number came after the kept ones, so after Main's first frame too.
    late_count = len(late) + stats["longIntervalCount"] - len(stats["longIntervals"])
    return [
        (f"windowed bot session from the boot, {report['frames']} frames: work p50 / p99 / max (ms)",
         f"{work_ms['p50']:.2f} / {work_ms['p99']:.2f} / {work_ms['max']:.2f}", "16.7 a 60 Hz frame", f"{work_ms['p99'] / 16.7:.2f}", "—", "—"),
        ("windowed bot session: frame interval p50 / p99 / max (ms)",
         f"{interval_ms['p50']:.2f} / {interval_ms['p99']:.2f} / {interval_ms['max']:.2f}", "16.7 a 60 Hz frame",
         f"{interval_ms['p99'] / 16.7:.2f}", "—", "—"),
        ("windowed bot session: the main scene's first frame (ms)", f"{first_ms:.1f}" if first_ms >= 0 else "never",
         f"{MAIN_FIRST_AIM_MS:.0f} the aim", f"{first_ms / MAIN_FIRST_AIM_MS:.2f}" if first_ms >= 0 else "n/a", f"< {MAIN_FIRST_AIM_MS:.0f}",
         "yes" if 0 <= first_ms < MAIN_FIRST_AIM_MS else "no"),
        ("windowed bot session: intervals over 33 ms after the main scene's first frame", str(late_count), "0 the aim", "—", "0",
         "yes: none" if late_count == 0 else f"no: {late_count}"),
        ("peak memory of the windowed bot session (MiB)", f"{stats['peakRssMiB']:.1f}", "—", "—", "—", "—"),
    ], late

def windowed_notes(report, late):
    stats = report["stats"]
    print(f"windowed session: runs started {stats.get('runsStarted', 0)}, ended {stats.get('runsEnded', 0)}; wall time {windowed_wall} s")
    if late:
        print("windowed intervals over 33 ms after the main scene's first frame (frame: ms): " +
              ", ".join(f"{l['frame']}: {l['ms']:.1f}" for l in late[:20]))
        scenes = stats.get("sceneLoadTimes", [])
        print("windowed scene loads (scene at frame, its first frame ms): " +
              ", ".join(f"{l['scene']} {l['frame']} {l.get('firstFrameMs', -1):.1f}" for l in scenes[:12]))

def soak_notes(report):
    stats = report["stats"]
    late = [s for s in stats["slowFrames"] if s["frame"] > 1]
    print(f"headless session: runs started {stats.get('runsStarted', 0)}, ended {stats.get('runsEnded', 0)}; wall time {wall} s")
    if late:
        print("slow frames after the first (frame: work ms): " + ", ".join(f"{s['frame']}: {s['workMs']:.1f}" for s in late[:20]))
        scenes = stats.get("sceneLoadTimes", [])
        print("scene loads (scene at frame): " + ", ".join(f"{l['scene']} {l['frame']}" for l in scenes[:12]))

report = load("report.json") if soak else None
windowed = load("window.json") if soak else None
late_windowed = []
if windowed:
    windowed_extra, late_windowed = windowed_rows(windowed)
    rows += windowed_extra
if report:
    rows += soak_rows(report)

print("| figure | ours | reference | ratio | aim | met? |")
print("|---|---|---|---|---|---|")
for row in rows:
    print("| " + " | ".join(row) + " |")
print()
if windowed:
    windowed_notes(windowed, late_windowed)
if report:
    soak_notes(report)
PY
echo "load after: $(cut -d ' ' -f 1-3 /proc/loadavg)"
