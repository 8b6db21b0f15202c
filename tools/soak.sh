#!/usr/bin/env bash
# The bot plays RUNS runs (default 100) headless in one process built with AddressSanitizer and
# UndefinedBehaviorSanitizer; fails on any sanitizer report (LeakSanitizer included, at the end) and
# on memory growth between the 10th and the 100th scene load.
#
# Nothing is added to the game to watch it: a screenshot every half second of game time (--screenshot) is the
# frame clock. When one appears, the process's VmRSS is read from /proc, and the picture tells
# whether a run is on (the run's score plate at the top) or a menu is up; each change between the
# two is one scene load, counted from the boot scene and the first menu (2). Once RUNS runs have
# ended the game is asked to quit (SIGTERM), and its report must count the same scene loads.
# Frames are 1/30 s of game time, as on a slow phone, which halves the software rendering per run.
#
# Usage: tools/soak.sh [RUNS [BUILD-DIR]]   (BUILD-DIR default build-asan, configured when missing)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-100}
build=${2:-"$root/build-asan"}
if [[ ! -f "$build/build.ninja" ]]; then
  cmake -S "$root" -B "$build" -G Ninja -DQUIBO_SANITIZE=ON
fi
if ! grep -q '^QUIBO_SANITIZE:BOOL=ON' "$build/CMakeCache.txt"; then
  echo "$build is not configured with -DQUIBO_SANITIZE=ON" >&2
  exit 2
fi
cmake --build "$build" --target quibo

# A small quarantine fills within the first scene loads, so that what it keeps does not read as
# growth; errors halt the process, and leaks in system libraries are suppressed as in the tests.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:halt_on_error=1:quarantine_size_mb=16}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$root/tests/lsan.supp}

exec python3 - "$build/quibo" "$runs" <<'PY'
import json, os, queue, signal, struct, subprocess, sys, tempfile, threading, time, zlib

binary, runs = sys.argv[1], int(sys.argv[2])
CLOCK = 15                  # frames between screenshots: 0.5 s of game time; menus and runs last longer
FRAME_TIME = 1.0 / 30.0
MAX_FRAMES = runs * 1500    # a bound far above what the runs need
EARLY, LATE = 10, 100       # the scene loads compared
work = tempfile.mkdtemp(prefix="quibo-soak-")
shots = os.path.join(work, "shots")
os.makedirs(shots)


def png_size(path):
    with open(path, "rb") as file:
        head = file.read(24)
    if len(head) < 24 or head[12:16] != b"IHDR":
        raise ValueError("no PNG header yet")
    return struct.unpack(">II", head[16:24])


def top_rows(path, rows):
    """The first `rows` rows of an 8-bit RGB or RGBA PNG as lists of (r, g, b), with every filter.
    Raises ValueError when the file does not hold them (yet)."""
    data = open(path, "rb").read()
    at, idat, width, channels = 8, [], 0, 0
    while at + 8 <= len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            width, _, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            channels = {2: 3, 6: 4}.get(colour, 0)
            if depth != 8 or not channels or interlace:
                raise ValueError("screenshot is not 8-bit RGB(A)")
        elif kind == b"IDAT":
            idat.append(body)
        elif kind == b"IEND":
            break
        at += 12 + length
    stride = width * channels
    raw = zlib.decompressobj().decompress(b"".join(idat), (stride + 1) * rows)
    previous, out = bytearray(stride), []
    for y in range(min(rows, len(raw) // (stride + 1))):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = previous[i]
            c = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + a) & 0xFF
            elif kind == 2:
                line[i] = (line[i] + b) & 0xFF
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 0xFF
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 0xFF
        out.append([tuple(line[x:x + 3]) for x in range(0, stride, channels)])
        previous = line
    if len(out) < rows:
        raise ValueError("screenshot cut short")
    return out


def in_menu(path):
    """Whether the picture is of the main scene in menu mode: its top bar shows (the sound switch, a
    teal 140 x 140 button at (-450, 850) in the canvas units of the 1080 x 1920 reference, judged
    by proportions so that a card's dimming does not hide it), or the flat purple cover that hides
    the menu while a run's scene is on its way. A run's scene has neither."""
    width, height = png_size(path)
    scale = min(width / 1080.0, height / 1920.0)
    x0, y0 = width / 2 - 450 * scale, height / 2 - 850 * scale
    half = 70 * scale
    rows = top_rows(path, int(y0 + half) + 1)
    button = [p for row in rows[int(y0 - half):int(y0 + half)] for p in row[int(x0 - half):int(x0 + half)]]
    teal = sum(1 for p in button if p[1] > 1.8 * p[0] + 20 and p[2] > 1.8 * p[0] + 20) / len(button)
    if teal > 0.4:
        return True
    top = [p for row in rows for p in row]
    mean = [sum(p[c] for p in top) / len(top) for c in range(3)]
    spread = sum(abs(p[c] - mean[c]) for p in top for c in range(3)) / (3 * len(top))
    return spread < 3 and sum(mean) < 300 and mean[2] > mean[0] + 10 > mean[1] + 10


def rss_mb(pid):
    try:
        with open(f"/proc/{pid}/status") as status:
            for line in status:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1]) / 1024.0
    except OSError:
        pass
    return None


report_path = os.path.join(work, "report.json")
log_path = os.path.join(work, "game.log")
arguments = [binary, "--headless", "--bot", "--seed", "1", "--data-dir", os.path.join(work, "data"),
             "--frame-time", repr(FRAME_TIME), "--frames", str(MAX_FRAMES), "--report", report_path]
for frame in range(CLOCK, MAX_FRAMES, CLOCK):
    arguments += ["--screenshot", f"{frame}:{os.path.join(shots, f'{frame:07d}.png')}"]
started = time.monotonic()
with open(log_path, "wb") as log:
    game = subprocess.Popen(arguments, stdout=subprocess.DEVNULL, stderr=log)

# The clock: a thread notes the RSS the moment each screenshot appears, however far behind the
# reading of the pictures is.
appeared = queue.Queue()


def watch():
    frame = CLOCK
    while True:
        path = os.path.join(shots, f"{frame:07d}.png")
        if os.path.exists(path):
            appeared.put((frame, path, time.monotonic() - started, rss_mb(game.pid)))
            frame += CLOCK
        elif game.poll() is not None:
            appeared.put(None)
            return
        else:
            time.sleep(0.005)


threading.Thread(target=watch, daemon=True).start()
samples = []            # (frame, seconds, RSS in MB, scene loads so far)
# Scene loads: 1 while the boot scene shows, 2 from the first menu on, then one more at every change
# between the menu and a run.
loads, menu, ended, quitting = 1, None, 0, False
while (item := appeared.get()) is not None:
    frame, path, seconds, rss = item
    for attempt in range(50):  # the file appears before it is whole
        try:
            now_menu = in_menu(path)
            break
        except (OSError, ValueError, zlib.error, struct.error):
            time.sleep(0.05)
    else:
        print(f"FAILED: screenshot {path} cannot be read")
        game.kill()
        sys.exit(1)
    os.remove(path)
    if menu is None:
        if now_menu:
            loads, menu = 2, True
    elif now_menu != menu:
        loads += 1
        ended += now_menu
        menu = now_menu
    if rss is not None:
        samples.append((frame, seconds, rss, loads))
    if frame % (CLOCK * 200) == 0:
        print(f"  frame {frame}: {ended} runs ended, {loads} scene loads, RSS {rss or 0:.0f} MB", flush=True)
    if ended >= runs and menu and not quitting:
        game.send_signal(signal.SIGTERM)  # quits at the end of the frame, writing the report
        quitting = True
code = game.wait()
wall = time.monotonic() - started
log = open(log_path, errors="replace").read()

failures = []
markers = ("ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:", "SUMMARY: ")
reports = [line for line in log.splitlines() if any(m in line for m in markers)]
if reports:
    failures.append("sanitizer reports:\n    " + "\n    ".join(reports[:20]))
if code != 0:
    failures.append(f"the game exited with {code}")
report = json.load(open(report_path)) if os.path.exists(report_path) else None
if report is None:
    failures.append("no report was written")
else:
    stats = report["stats"]
    if stats.get("runsEnded", 0) < runs:
        failures.append(f"only {stats.get('runsEnded', 0)} runs ended in {report['frames']} frames")
    # A load in the frames after the last screenshot is the one difference the clock allows.
    if not 0 <= stats["sceneLoads"] - loads <= 1:
        failures.append(f"the screenshots counted {loads} scene loads, the report {stats['sceneLoads']}")


def at_load(k):
    return next((s for s in samples if s[3] >= k), None)


early, late = at_load(EARLY), at_load(LATE)
frames = report["frames"] if report else (samples[-1][0] if samples else 0)
print(f"{binary}: {frames} frames, {ended} runs, {loads} scene loads in {wall:.0f} s "
      f"({1000.0 * wall / max(frames, 1):.1f} ms a frame, screenshots included); log {log_path}")
if early and late:
    growth = late[2] - early[2]
    allowed = max(8.0, 0.05 * early[2])
    peak = max(s[2] for s in samples)
    print(f"RSS at scene load {EARLY} (frame {early[0]}): {early[2]:.1f} MB; at scene load {LATE} "
          f"(frame {late[0]}): {late[2]:.1f} MB; growth {growth:+.1f} MB (allowed {allowed:.1f}); peak {peak:.1f} MB")
    if growth > allowed:
        failures.append(f"memory grew by {growth:.1f} MB between scene loads {EARLY} and {LATE}")
else:
    failures.append(f"fewer than {LATE} scene loads were seen")
with open(os.path.join(work, "rss.tsv"), "w") as table:
    table.write("frame\tseconds\trss_mb\tscene_loads\n")
    for s in samples:
        table.write(f"{s[0]}\t{s[1]:.1f}\t{s[2]:.1f}\t{s[3]}\n")
if failures:
    print("FAILED:\n  " + "\n  ".join(failures))
    print(f"kept {work}")
    sys.exit(1)
print(f"passed: no sanitizer report; RSS samples in {work}/rss.tsv")
PY
