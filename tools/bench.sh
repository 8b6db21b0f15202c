#!/usr/bin/env bash
# Builds the game and the benchmark table in Release (build-bench/) and prints the table: every cost
# figure beside its reference, with its aim. Then, unless --quick, plays a ten-minute bot session
# headless (36000 frames at 60 Hz of game time) and prints the time per frame from its report against
# the aim of no frame over 16.7 ms.
#
#   tools/bench.sh [--quick] [--soak-frames N] [-- TABLE-OPTIONS]
#
#   --quick           the table only, without the bot session
#   --soak-frames N   frames of the bot session (default 36000)
#   TABLE-OPTIONS     passed to build-bench/bench_table: --frames N, --rounds N, --skin-samples N
#
# The machine's figures depend on what else runs on it: run it on an otherwise idle machine.
set -euo pipefail
cd "$(dirname "$0")/.."

soak=1
soak_frames=36000
table_args=()
while [[ $# -gt 0 ]]; do
  case "$1" in
    --quick) soak=0 ;;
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
cmake --build "$build" --target bench_table quibo

echo
echo "machine: $(nproc) cores, $(lscpu | sed -n 's/^Model name:[[:space:]]*//p' | head -n 1)"
echo
"$build/bench_table" "${table_args[@]}"

if [[ $soak -eq 0 ]]; then
  exit 0
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
echo
echo "bot session: $soak_frames frames headless at 60 Hz..."
start=$(date +%s)
"$build/quibo" --headless --start-run --bot --frames "$soak_frames" --data-dir "$work/data" --report "$work/report.json" \
  >"$work/out.log" 2>&1 || { echo "bench.sh: the bot session failed:" >&2; tail -n 20 "$work/out.log" >&2; exit 1; }
wall=$(( $(date +%s) - start ))
# Debian's python3 (already there for the art tools) reads the report.
/usr/bin/python3 - "$work/report.json" "$wall" <<'PY'
import json, sys
report = json.load(open(sys.argv[1]))
stats = report["stats"]
f = stats["frameMs"]
print("| figure | ours | aim | met? |")
print("|---|---|---|---|")
print(f"| bot session frame time p50 / p99 / max (ms), {report['frames']} frames "
      f"| {f['p50']:.2f} / {f['p99']:.2f} / {f['max']:.2f} | max ≤ 16.7 | {'yes' if f['max'] <= 16.7 else 'no'} |")
print()
print(f"runs started {stats['runsStarted']}, ended {stats['runsEnded']}; wall time {sys.argv[2]} s")
PY
