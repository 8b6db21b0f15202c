#!/usr/bin/env bash
# Builds the game and the benchmark table in Release (build-bench/) and prints the table: every cost
# figure beside its reference, with its aim. Then, unless --quick, measures the game itself:
#   - a windowed start (on a virtual display when there is none) to the main scene, cold (an empty data
#     directory: every sprite fetched) and warm (the same directory again), against the boot's
#     described waits + 0.3 s;
#   - a headless bot session from the boot scene (36000 frames at 60 Hz of game time: boot, menu, bot
#     runs and the menus between them), its work per frame against the 16.7 ms of a 60 Hz frame, every
#     slow frame after the first listed by number; its frame p50 against the figure of the issue;
# and prints those rows with the machine and its load before and after.
#
#   tools/bench.sh [--quick | --starts-only] [--soak-frames N] [-- TABLE-OPTIONS]
#
#   --quick           the table only, without the windowed starts and the bot session
#   --starts-only     the windowed starts only, without the table and the bot session
#   --soak-frames N   frames of the bot session (default 36000)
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
if [[ $soak -eq 1 ]]; then
  echo "bot session from the boot: $soak_frames frames headless at 60 Hz..."
  start=$(date +%s)
  "$build/quibo" --headless --bot --frames "$soak_frames" --data-dir "$work/data" --report "$work/report.json" \
    >"$work/out.log" 2>&1 || { echo "bench.sh: the bot session failed:" >&2; tail -n 20 "$work/out.log" >&2; exit 1; }
  wall=$(( $(date +%s) - start ))
fi
# Debian's python3 (already there for the art tools) reads the reports.
/usr/bin/python3 - "$work" "$wall" "$soak" <<'PY'
import json, os, sys
work, wall, soak = sys.argv[1], sys.argv[2], sys.argv[3] == "1"
load = lambda name: json.load(open(os.path.join(work, name)))
WAITS_S = 1.68 + 0.68  # the boot's described waits: before the version check, before leaving
START_AIM_S = WAITS_S + 0.3
ISSUE_HEADLESS_P50_MS = 5.1  # the headless frame p50 at 540x960 when the issue was filed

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
         f"{ISSUE_HEADLESS_P50_MS} when the issue was filed", f"{stats['frameMs']['p50'] / ISSUE_HEADLESS_P50_MS:.2f}", "≤ 0.50",
         "yes" if stats["frameMs"]["p50"] <= 0.5 * ISSUE_HEADLESS_P50_MS else "no"),
        ("peak memory of the bot session (MiB)", f"{stats['peakRssMiB']:.1f}", "—", "—", "—", "—"),
    ]

def soak_notes(report):
    stats = report["stats"]
    late = [s for s in stats["slowFrames"] if s["frame"] > 1]
    print(f"runs started {stats.get('runsStarted', 0)}, ended {stats.get('runsEnded', 0)}; wall time {wall} s")
    if late:
        print("slow frames after the first (frame: work ms): " + ", ".join(f"{s['frame']}: {s['workMs']:.1f}" for s in late[:20]))
        scenes = stats.get("sceneLoadTimes", [])
        print("scene loads (scene at frame): " + ", ".join(f"{l['scene']} {l['frame']}" for l in scenes[:12]))

report = load("report.json") if soak else None
if report:
    rows += soak_rows(report)

print("| figure | ours | reference | ratio | aim | met? |")
print("|---|---|---|---|---|---|")
for row in rows:
    print("| " + " | ".join(row) + " |")
print()
if report:
    soak_notes(report)
PY
echo "load after: $(cut -d ' ' -f 1-3 /proc/loadavg)"
