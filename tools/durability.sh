#!/usr/bin/env bash
# Kills the game with SIGKILL at random moments of a scripted headless session, N times, each time in
# a fresh data directory, and checks what a crash leaves behind:
#   - prefs.db opens (a hot journal rolls back), passes SQLite's integrity check, keeps its one table,
#     holds only values that the uninterrupted session writes, and every value that was already
#     committed just before the kill (read from the file itself, so no value counts as flushed on a
#     guess); the hub's day counters, flushed in one transaction, are all there or none is;
#   - every cached sprite <key>.png is a whole PNG (each chunk's CRC holds, IEND ends it, the image
#     data inflates) and the catalogue's working copy "db" is the packaged catalogue byte for byte;
#   - the game then starts on that directory (with an unreachable content repository, so that only
#     what is cached can count): prefs.db is not moved aside, the store holds what the file holds, and
#     exactly the whole cached sprites are listed; a leftover temporary file counts for nothing.
# The session (60 frames a second): boot and the download of every sprite, the sound and music
# switches, level HARD, a body sprite and tint, a run with three taps, the menu after it, level EASY
# and replay. Prints a short summary; exits 1 when any check failed, keeping the directories.
# Usage: tools/durability.sh [KILLS [BUILD-DIR]]   (default 30 kills, build/); DURABILITY_SEED=N
# repeats a series of kill moments.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
kills=${1:-30}
build=${2:-"$root/build"}
[[ -x "$build/quibo" ]] || cmake --build "$build" --target quibo

exec python3 - "$build/quibo" "$kills" "$root" <<'PY'
import json, os, random, shutil, signal, sqlite3, struct, subprocess, sys, tempfile, time, zlib

binary, kills, root = sys.argv[1], int(sys.argv[2]), sys.argv[3]
seed = int(os.environ.get("DURABILITY_SEED", random.SystemRandom().randrange(1 << 31)))
rng = random.Random(seed)
work = tempfile.mkdtemp(prefix="quibo-durability-")
catalogue_path = os.path.join(root, "assets", "Quibo.json")
catalogue_bytes = open(catalogue_path, "rb").read()
catalogue = json.loads(catalogue_bytes)

SESSION = """\
440 click SoundSwitch
460 click MusicSwitch
480 click Slot2
500 click SkinButton
520 click NextSprite
540 click NextColor
560 click SkinButton
580 click PLAY
800 tap
840 tap
880 tap
1340 click Slot0
1360 click REPLAY
"""
# The first click comes well after the boot scene, however long its downloads take in frames.
FRAMES = 1550
DAY_COUNTERS = ("QuiboDays", "QuiboPlays", "QuiboNow")
# Store keys and the Playing property the game reads each into at start.
READ_BACK = {"bestScore": "bestScore", "SOUND": "boolSOUND", "MUSIC": "boolMUSIC", "QuiboLevel": "levelPLAY",
             "QuiboRunningLevel": "runningLevelPLAY", "spriteBodyIndex": "spriteBodyIndex",
             "spriteBodyColorIndex": "spriteBodyColorIndex"}
NAME_ARRAYS = ("spriteBody", "spriteEye", "spriteMouth", "spriteBrick0", "spriteBrick1")

script = os.path.join(work, "session.input")
with open(script, "w") as f:
    f.write(SESSION)


def start(data, log, *extra):
    with open(log, "wb") as errors:
        return subprocess.Popen([binary, "--headless", "--seed", "11", "--data-dir", data, *extra],
                                stdout=subprocess.DEVNULL, stderr=errors)


def read_prefs(data):
    """The committed content of prefs.db as {key: value}, None when there is no file yet. Opened
    read-write, as the game opens it, so that a hot journal left by a kill rolls back first."""
    path = os.path.join(data, "prefs.db")
    if not os.path.exists(path):
        return None
    db = sqlite3.connect(path, timeout=5)
    try:
        return dict(db.execute("SELECT key, value FROM prefs"))
    except sqlite3.OperationalError as error:
        if "no such table" in str(error):
            return {}  # created, table not yet made
        raise
    finally:
        db.close()


def png_problem(path):
    """Why the file is not a whole PNG, or None."""
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        return "no PNG signature"
    at, idat, seen_iend = 8, b"", False
    while at < len(data):
        if at + 12 > len(data):
            return f"chunk header cut at byte {at}"
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if len(body) < length or at + 12 + length > len(data):
            return f"chunk {kind!r} cut short"
        (crc,) = struct.unpack(">I", data[at + 8 + length:at + 12 + length])
        if zlib.crc32(kind + body) != crc:
            return f"chunk {kind!r} fails its CRC"
        if kind == b"IDAT":
            idat += body
        at += 12 + length
        if kind == b"IEND":
            seen_iend = True
            break
    if not seen_iend:
        return "no IEND chunk"
    try:
        zlib.decompress(idat)
    except zlib.error as error:
        return f"image data does not inflate: {error}"
    return None


def check_prefs(data, before, after, history, problems):
    if after is None:
        if before:
            problems.append("prefs.db vanished after values were committed")
        return
    path = os.path.join(data, "prefs.db")
    db = sqlite3.connect(path, timeout=5)
    integrity = db.execute("PRAGMA integrity_check").fetchone()[0]
    tables = [row[0] for row in db.execute("SELECT name FROM sqlite_master WHERE type='table'")]
    types = dict(db.execute("SELECT key, typeof(value) FROM prefs")) if "prefs" in tables else {}
    db.close()
    if integrity != "ok":
        problems.append(f"integrity check: {integrity}")
    if tables not in ([], ["prefs"]):
        problems.append(f"tables {tables}")
    for key, value in after.items():
        if key not in history or value not in history[key]:
            problems.append(f"{key}={value!r} is never written by the session")
        elif types.get(key) != ("text" if isinstance(history[key][-1], str) else "integer"):
            problems.append(f"{key} stored as {types.get(key)}")
    for key, value in (before or {}).items():
        if key not in after:
            problems.append(f"{key}={value!r} was committed before the kill and is gone")
        elif key in history and value in history[key] and after[key] in history[key] \
                and history[key].index(after[key]) < history[key].index(value):
            problems.append(f"{key} went back from {value!r} to {after[key]!r}")
    present = [key for key in DAY_COUNTERS if key in after]
    if present and len(present) != len(DAY_COUNTERS):
        problems.append(f"day counters written in part: {present}")


def check_cache(data, problems):
    """Whole cached sprites (catalogue key -> kind); leftover temporary files."""
    whole, leftovers = {}, []
    for name in os.listdir(data):
        path = os.path.join(data, name)
        if name.startswith(".") and ".tmp-" in name:
            leftovers.append(name)
        elif name == "db":
            if open(path, "rb").read() != catalogue_bytes:
                problems.append("the catalogue's working copy db differs from the packaged catalogue")
        elif name.endswith(".png") and name[:-4] in catalogue:
            problem = png_problem(path)
            if problem:
                problems.append(f"{name}: {problem}")
            else:
                whole[name[:-4]] = catalogue[name[:-4]].get("TYP")
    return whole, leftovers


def check_restart(data, after, whole, problems):
    report_path = data + ".restart.json"
    game = start(data, data + ".restart.log", "--content-base", "file:///nonexistent-quibo-content/", "--frames", "400",
                 "--report", report_path)
    try:
        code = game.wait(timeout=120)
    except subprocess.TimeoutExpired:
        game.kill()
        problems.append("the restarted game did not finish its 400 frames within 120 s")
        return
    if code != 0 or not os.path.exists(report_path):
        problems.append(f"the restarted game exited with {code} and no report")
        return
    report = json.load(open(report_path))
    playing = report["playing"]
    if report["scene"] != "Main":
        problems.append(f"the restarted game is in scene {report['scene']}, not Main")
        return
    aside = [name for name in os.listdir(data) if name.startswith("prefs.db.unreadable")]
    if aside:
        problems.append(f"the game moved prefs.db aside: {aside}")
    for key, prop in READ_BACK.items():
        if after and key in after and playing.get(prop) != after[key]:  # False == 0 and True == 1
            problems.append(f"the game reads {prop}={playing.get(prop)!r} from {key}={after[key]!r}")
    listed = set()
    for array in NAME_ARRAYS:
        listed.update(playing[array + "Name"][:playing[array + "Count"]])
    if listed != set(whole):
        problems.append(f"listed as cached but not whole: {sorted(listed - set(whole))}; "
                        f"whole but not listed: {sorted(set(whole) - listed)}")


# The uninterrupted session: how long it takes and the values each key passes through, in order,
# read from the file as the game commits them.
reference = os.path.join(work, "reference")
history, started, menus_at = {}, time.monotonic(), None
game = start(reference, reference + ".log", "--input", script, "--frames", str(FRAMES))
while game.poll() is None:
    try:
        for key, value in (read_prefs(reference) or {}).items():
            if value not in history.setdefault(key, []):
                history[key].append(value)
            if key == "QuiboNow" and menus_at is None:
                menus_at = time.monotonic() - started  # the hub's first flush: the main scene is up
    except sqlite3.Error:
        pass  # the game holds the write lock for a moment
    time.sleep(0.01)
length = time.monotonic() - started
final = read_prefs(reference) or {}
for key, value in final.items():
    if value not in history.setdefault(key, []):
        history[key].append(value)
if game.returncode != 0 or not {"SOUND", "QuiboRunningLevel"} <= final.keys() or menus_at is None:
    print(f"the uninterrupted session failed (exit {game.returncode}, prefs {final}); see {reference}.log")
    sys.exit(1)
print(f"session: {FRAMES} frames in {length:.1f} s, the main scene after {menus_at:.1f} s; seed {seed}; "
      f"work in {work}")
print("values written:", ", ".join(f"{k} {' -> '.join(map(str, v))}" for k, v in sorted(history.items())))

failures, leftovers_total, journals, phases = [], 0, 0, {"boot": 0, "menus": 0, "run and after": 0}
for i in range(kills):
    data = os.path.join(work, f"kill-{i:02d}")
    # Every other kill falls in the boot scene, where the sprites are downloaded and written.
    at = rng.uniform(0.05, menus_at if i % 2 == 0 else length * 0.98)
    game = start(data, data + ".log", "--input", script, "--frames", str(FRAMES))
    time.sleep(at)
    problems = []
    try:
        before = read_prefs(data)
    except sqlite3.Error as error:
        before = None
        problems.append(f"prefs.db unreadable while the game runs: {error}")
    game.send_signal(signal.SIGKILL)
    game.wait()
    journals += os.path.exists(os.path.join(data, "prefs.db-journal"))
    try:
        after = read_prefs(data)
        check_prefs(data, before, after, history, problems)
    except sqlite3.Error as error:
        after = None
        problems.append(f"prefs.db does not open: {error}")
    whole, leftovers = check_cache(data, problems)
    leftovers_total += len(leftovers)
    check_restart(data, after, whole, problems)
    phase = "boot" if not after or "QuiboNow" not in after else (
        "run and after" if "QuiboRunningLevel" in after else "menus")
    phases[phase] += 1
    verdict = "ok" if not problems else "FAILED: " + "; ".join(problems)
    print(f"kill {i + 1:2d} at {at:5.2f} s ({phase}; {len(whole)} sprites cached, {len(leftovers)} temporary "
          f"left, {len(after or {})} keys): {verdict}")
    if problems:
        failures.append(i)
    else:
        shutil.rmtree(data, ignore_errors=True)
        for suffix in (".log", ".restart.log", ".restart.json", ".restart.json.partial"):
            if os.path.exists(data + suffix):
                os.remove(data + suffix)

print(f"{kills} kills ({', '.join(f'{n} in the {p}' for p, n in phases.items())}); "
      f"{journals} left a journal to roll back, {leftovers_total} temporary files were left; "
      f"{len(failures)} failed")
if failures:
    print(f"failed directories kept in {work}")
    sys.exit(1)
shutil.rmtree(work, ignore_errors=True)
PY
