#!/usr/bin/env python3
"""Plays the boot against a hostile content repository on 127.0.0.1 and prints what it cost.

    tools/hostile_content.py [--binary build/quibo] [SCENARIO...]

Each scenario starts the game in a real window (run it under xvfb-run on a machine without a
display) with a fresh data directory, for a fixed number of frames paced at 60 Hz, so that frames
are real time; it reads the game's --report and /usr/bin/time's peak memory. Scenarios:

  bombs         every sprite a 65 KB PNG that declares 4096 x 4096, and the same files already
                cached (as an earlier version kept them)
  large         every sprite a real 1024 x 1024 PNG: all pass the size check, the decode budget
                holds the library
  drip          the manifest dripped at 150 B/s, the sprites honest
  junk-then-honest
                a cache poisoned with HTML, empty, 204 and 302 bodies, then one start against an
                honest server
  no-version    a manifest without "Version" (and a newer one without "Android")
  file-link     a manifest whose "fGroup" is a file: address
  text-chunks   every sprite a real PNG carrying a zTXt chunk that inflates to 256 MiB, served and
                already cached
  endless       every sprite an endless body, cut by the 32 MiB cap (the byte budget of a start ends
                the pass)
  fifo          a FIFO at every cache file name
  broken-large  every cached sprite a 1024 x 1024 header over a broken stream, then one start against
                an honest server
  locked-prefs  prefs.db (best score 40) held locked by another process for the whole start
  foreign-prefs prefs.db of a later version (an extra NOT NULL column) with best score 40, and a bot
                that plays runs
  full-disk     the data directory on a 24 MiB tmpfs with 22 MiB free, every sprite 1 MiB, and a bot
                that plays runs (needs root; skipped otherwise)

Without a scenario, all run. The sprites of the honest server are the bundled content/ folder. After
the scenarios' lines, a table gives for each: the time to the Main scene, the peak memory, the
longest frame and what was kept.
"""

import argparse
import http.server
import json
import os
import shutil
import socketserver
import sqlite3
import struct
import subprocess
import sys
import tempfile
import threading
import time
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CONTENT = os.path.join(ROOT, "content")
KEYS = list(json.load(open(os.path.join(ROOT, "assets", "Quibo.json"))))


def png(width, height, level=9):
    """A real RGBA PNG of zeros: a decompression bomb when it is large."""
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    row = b"\0" * (1 + 4 * width)
    compressor = zlib.compressobj(level)
    idat = b"".join(compressor.compress(row) for _ in range(height)) + compressor.flush()
    ihdr = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr) + chunk(b"IDAT", idat) + chunk(b"IEND", b"")


def honest(path):
    name = os.path.join(CONTENT, os.path.basename(path))
    if not os.path.isfile(name):
        return 404, b"not here", 0
    return 200, open(name, "rb").read(), 0


class Repository(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True

    def __init__(self, answer):
        self.answer = answer  # path -> (status, body, drip bytes per second or 0)
        super().__init__(("127.0.0.1", 0), Handler)
        threading.Thread(target=self.serve_forever, daemon=True).start()

    @property
    def base(self):
        return "http://127.0.0.1:%d/" % self.server_address[1]


class Handler(http.server.BaseHTTPRequestHandler):
    def log_message(self, *args):
        pass

    def do_GET(self):
        status, body, drip = self.server.answer(self.path.lstrip("/"))
        try:
            self.send_response(status)
            if status in (301, 302):
                self.send_header("Content-Length", "0")
                self.end_headers()
                return
            if drip >= 0:  # -1: no length announced, the body ends when the connection does
                self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            if drip <= 0:
                self.wfile.write(body)
                return
            for at in range(0, len(body), 10):
                self.wfile.write(body[at:at + 10])
                self.wfile.flush()
                time.sleep(10.0 / drip)
        except (BrokenPipeError, ConnectionResetError):
            pass


ROWS = []  # (scenario, time to Main, peak MiB, longest frame ms, what was kept)


def play(binary, base, data, frames, extra=()):
    """One start: returns the report and the peak memory in MiB. The report and timing files go beside
    the data directory, so that they take none of its room."""
    report = data.rstrip("/") + ".report.json"
    timing = data.rstrip("/") + ".time.txt"
    subprocess.run(["/usr/bin/time", "-v", "-o", timing, binary, "--data-dir", data, "--content-base", base,
                    "--frames", str(frames), "--seed", "1", "--ads", "off", "--report", report] + list(extra),
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    peak_kib = next(int(line.split(":")[1]) for line in open(timing) if "Maximum resident" in line)
    result = json.load(open(report))
    os.remove(report)
    os.remove(timing)
    return result, peak_kib / 1024.0


def main_at(report):
    """Seconds from the process start to the Main scene's first load, or None."""
    loads = [l for l in report["stats"].get("sceneLoadTimes", []) if l["scene"] == "Main"]
    return loads[0]["atMs"] / 1000.0 if loads else None


def row(name, report, peak, kept):
    at = main_at(report)
    ROWS.append((name, "%.2f s" % at if at is not None else "never", "%.0f MiB" % peak,
                 "%.0f ms (work %.1f ms)" % (report["stats"]["frameMs"]["max"], report["stats"]["workMs"]["max"]), kept))


def stored_best(data):
    try:
        db = sqlite3.connect("file:%s?mode=ro" % os.path.join(data, "prefs.db"), uri=True)
        value = db.execute("SELECT value FROM prefs WHERE key = 'bestScore'").fetchone()
        db.close()
        return value[0] if value else None
    except sqlite3.Error as error:
        return "unreadable (%s)" % error


def cached_pngs(data):
    return sorted(f for f in os.listdir(data) if f.endswith(".png") and f != "Quibo_highscore.png"
                  and os.path.isfile(os.path.join(data, f)) and not os.path.islink(os.path.join(data, f)))


def listed(report):
    playing = report["playing"]
    return sum(playing[k] for k in ("spriteBodyCount", "spriteEyeCount", "spriteMouthCount", "spriteBrick0Count",
                                    "spriteBrick1Count"))


def summary(report, peak):
    stats = report["stats"]
    return "scene %s, peak %.0f MiB, frame max %.0f ms, skin placeholders %s of %s listed" % (
        report["scene"], peak, stats["frameMs"]["max"], report["hub"].get("skinPlaceholders"), listed(report))


def served_and_cached(binary, data, name, sprite, what):
    """Every sprite is `sprite`, already in the cache and served so: none of it may stay cached."""
    for key in KEYS:
        open(os.path.join(data, key + ".png"), "wb").write(sprite)
    repo = Repository(lambda path: (200, sprite, 0) if path.endswith(".png") else honest(path))
    report, peak = play(binary, repo.base, data, 600)
    print("%s: %d sprites of %d KB %s, served and cached: %s; cached now %d" % (
        name, len(KEYS), len(sprite) // 1024, what, summary(report, peak), len(cached_pngs(data))))
    row(name, report, peak, "%d of %d sprites cached" % (len(cached_pngs(data)), len(KEYS)))


def scenario_bombs(binary, data):
    served_and_cached(binary, data, "bombs", png(4096, 4096), "declaring 4096 x 4096")


def scenario_large(binary, data):
    large = png(1024, 1024)
    repo = Repository(lambda path: (200, large, 0) if path.endswith(".png") else honest(path))
    report, peak = play(binary, repo.base, data, 600)
    print("large: %d real 1024 x 1024 sprites of %d KB: %s; cached %d" % (
        len(KEYS), len(large) // 1024, summary(report, peak), len(cached_pngs(data))))
    row("large", report, peak, "%d of %d sprites cached" % (len(cached_pngs(data)), len(KEYS)))


def scenario_drip(binary, data):
    manifest = honest("Update.json")[1] + b" " * 9000

    def answer(path):
        if path == "Update.json":
            return 200, manifest, 150
        return honest(path)
    repo = Repository(answer)
    frames = 45 * 60
    started = time.monotonic()
    report, peak = play(binary, repo.base, data, frames)
    seconds = time.monotonic() - started
    ended = [r for r in report["http"] if r["url"].endswith("Update.json")]
    print("drip: manifest of %d bytes at 150 B/s: after %d frames at 60 Hz (%.1f s of process) %s, "
          "the manifest request ended %s, %d sprites cached" % (
              len(manifest), frames, seconds, summary(report, peak),
              ended[0].get("failure", ended[0]["outcome"]) if ended else "never", len(cached_pngs(data))))
    row("drip", report, peak, "%d of %d sprites cached" % (len(cached_pngs(data)), len(KEYS)))


def scenario_junk_then_honest(binary, data):
    junk = [(200, b"<html><body>Sign in to the hotel network</body></html>", 0), (200, b"", 0), (204, b"", 0),
            (302, b"", 0)]
    # What an earlier version wrote for such answers: the bodies themselves.
    for i, key in enumerate(KEYS):
        open(os.path.join(data, key + ".png"), "wb").write(junk[i % len(junk)][1])
    hostile = Repository(lambda path: junk[KEYS.index(path[:-4]) % len(junk)] if path[:-4] in KEYS else honest(path))
    first, _ = play(binary, hostile.base, data, 600)
    after_junk = len(cached_pngs(data))
    repo = Repository(honest)
    report, peak = play(binary, repo.base, data, 600)
    print("junk then honest: after a start against junk %d files cached (were %d poisoned, skin placeholders %s); "
          "after one honest start: %s, cached %d" % (
              after_junk, len(KEYS), first["hub"].get("skinPlaceholders"), summary(report, peak),
              len(cached_pngs(data))))
    row("junk-then-honest (the honest start)", report, peak, "%d of %d sprites cached" % (len(cached_pngs(data)), len(KEYS)))


def manifest_scenario(name, manifest):
    def run(binary, data):
        body = json.dumps(manifest).encode()
        repo = Repository(lambda path: (200, body, 0) if path == "Update.json" else honest(path))
        report, peak = play(binary, repo.base, data, 400)
        print("%s: %s -> openedUrls %s, facebook %r" % (
            name, body.decode(), report["services"]["openedUrls"], report["playing"]["facebook"]))
        link = report["playing"]["facebook"]
        row(name, report, peak, "community link %s" % (link if len(link) < 80 else "%s... (%d bytes)" % (link[:40], len(link))))
    return run


def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))


def png_with_text_bomb(inflated_mib):
    """A real 36 x 18 PNG whose zTXt chunk inflates to `inflated_mib` MiB."""
    compressor = zlib.compressobj(9)
    block = b"\0" * (1 << 20)
    text = b"".join(compressor.compress(block) for _ in range(inflated_mib)) + compressor.flush()
    plain = png(36, 18)
    return plain[:33] + chunk(b"zTXt", b"Comment\0\0" + text) + plain[33:]


def scenario_text_chunks(binary, data):
    served_and_cached(binary, data, "text-chunks", png_with_text_bomb(256), "whose zTXt inflates to 256 MiB")


def scenario_endless(binary, data):
    huge = png(36, 18)[:33] + b"\0" * (40 << 20)
    repo = Repository(lambda path: (200, huge, -1) if path.endswith(".png") else honest(path))
    report, peak = play(binary, repo.base, data, 900)
    sprites = [r for r in report["http"] if r["url"].endswith(".png")]
    print("endless: every sprite a 40 MiB body of no announced length: %d sprite requests (%s), %.0f MiB received in all: %s" % (
        len(sprites), ", ".join(sorted(set(r.get("failure", r["outcome"]) for r in sprites))),
        sum(r.get("bytes", 0) for r in report["http"]) / 1048576.0, summary(report, peak)))
    row("endless", report, peak, "%d sprite requests, then the byte budget; %d cached" % (
        len(sprites), len(cached_pngs(data))))


def scenario_fifo(binary, data):
    for key in KEYS:
        os.mkfifo(os.path.join(data, key + ".png"))
    repo = Repository(honest)
    report, peak = play(binary, repo.base, data, 600)
    print("fifo: a FIFO at each of %d cache names: %s; regular sprites cached now %d" % (
        len(KEYS), summary(report, peak), len(cached_pngs(data))))
    row("fifo", report, peak, "%d of %d sprites cached, FIFOs replaced" % (len(cached_pngs(data)), len(KEYS)))


def scenario_broken_large(binary, data):
    ihdr = struct.pack(">IIBBBBB", 1024, 1024, 8, 6, 0, 0, 0)
    broken = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr) + chunk(b"IDAT", b"\x78\x9c" + b"\xff" * 4000) + chunk(b"IEND", b"")
    for key in KEYS:
        open(os.path.join(data, key + ".png"), "wb").write(broken)
    repo = Repository(honest)
    report, peak = play(binary, repo.base, data, 600)
    healed = sum(1 for f in cached_pngs(data) if open(os.path.join(data, f), "rb").read() != broken)
    print("broken-large: %d cached 1024 x 1024 headers over a broken stream, one honest start: %s; healed %d" % (
        len(KEYS), summary(report, peak), healed))
    row("broken-large (one honest start)", report, peak, "%d of %d healed" % (healed, len(KEYS)))


def seed_prefs(data, schema, best):
    db = sqlite3.connect(os.path.join(data, "prefs.db"))
    db.executescript(schema)
    db.execute("INSERT INTO prefs(key, value%s) VALUES('bestScore', ?%s)" % (
        ", changed" if "changed" in schema else "", ", 1" if "changed" in schema else ""), (best,))
    db.commit()
    db.close()


OUR_PREFS = "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value NOT NULL);"


def scenario_locked_prefs(binary, data):
    seed_prefs(data, OUR_PREFS, 40)
    holder = sqlite3.connect(os.path.join(data, "prefs.db"), isolation_level=None)
    holder.execute("BEGIN EXCLUSIVE")
    repo = Repository(honest)
    try:
        report, peak = play(binary, repo.base, data, 600, ["--bot"])
    finally:
        holder.execute("ROLLBACK")
        holder.close()
    aside = [f for f in os.listdir(data) if f.startswith("prefs.db.")]
    print("locked-prefs: prefs.db locked for the whole start: %s; moved aside %s, best score stored %s" % (
        summary(report, peak), aside or "nothing", stored_best(data)))
    row("locked-prefs", report, peak, "prefs.db untouched, best score %s; moved aside: %s" % (
        stored_best(data), ", ".join(aside) or "nothing"))


def scenario_foreign_prefs(binary, data):
    seed_prefs(data, "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value NOT NULL, changed INTEGER NOT NULL);", 0)
    repo = Repository(honest)
    report, peak = play(binary, repo.base, data, 1800, ["--bot"])
    aside = [f for f in os.listdir(data) if f.startswith("prefs.db.")]
    print("foreign-prefs: a later version's prefs.db, a bot playing: %s; best score in memory %s, stored %s; kept %s" % (
        summary(report, peak), report["playing"]["bestScore"], stored_best(data), aside))
    row("foreign-prefs", report, peak, "best score %s played, %s stored; old file kept as %s" % (
        report["playing"]["bestScore"], stored_best(data), ", ".join(aside) or "nothing"))


def scenario_full_disk(binary, data):
    if os.geteuid() != 0 or subprocess.run(["mount", "-t", "tmpfs", "-o", "size=24m", "tmpfs", data],
                                           stderr=subprocess.DEVNULL).returncode != 0:
        print("full-disk: skipped (mounting a tmpfs needs root)")
        return
    try:
        seed_prefs(data, OUR_PREFS, 0)
        filler = os.path.join(data, "filler")
        with open(filler, "wb") as out:
            out.write(b"\0" * (2 << 20))  # about 22 MiB left: room for a few sprites above the 16 MiB kept free
        large = png(512, 512, level=0)  # 1 MiB each, so that the cache would fill the disk
        repo = Repository(lambda path: (200, large, 0) if path.endswith(".png") else honest(path))
        report, peak = play(binary, repo.base, data, 1800, ["--bot"])
        free = os.statvfs(data).f_bavail * os.statvfs(data).f_frsize / 1048576.0
        print("full-disk: %s; cached %d, %.1f MiB left free, best score in memory %s, stored %s" % (
            summary(report, peak), len(cached_pngs(data)), free, report["playing"]["bestScore"], stored_best(data)))
        row("full-disk (24 MiB, 22 free)", report, peak, "%d sprites cached, %.1f MiB left free; best score %s played, %s stored" % (
            len(cached_pngs(data)), free, report["playing"]["bestScore"], stored_best(data)))
    finally:
        subprocess.run(["umount", data])


SCENARIOS = {
    "bombs": scenario_bombs,
    "large": scenario_large,
    "drip": scenario_drip,
    "junk-then-honest": scenario_junk_then_honest,
    "no-version": lambda b, d: (manifest_scenario("no-version", {"Android": {"fGroup": "https://example.org/g"}})(b, d),
                                manifest_scenario("no-android", {"iOS": {"Version": "99.0"}})(b, d)),
    "file-link": manifest_scenario("file-link", {"Android": {"Version": "1.0.0", "fGroup": "file:///etc/passwd"}}),
    "control-link": manifest_scenario("control-link", {"Android": {"Version": "1.0.0",
                                                                   "fGroup": "https://example.org/g\r\nX: y"}}),
    "long-link": manifest_scenario("long-link", {"Android": {"Version": "1.0.0",
                                                             "fGroup": "https://example.org/" + "a" * 60000}}),
    "text-chunks": scenario_text_chunks,
    "endless": scenario_endless,
    "fifo": scenario_fifo,
    "broken-large": scenario_broken_large,
    "locked-prefs": scenario_locked_prefs,
    "foreign-prefs": scenario_foreign_prefs,
    "full-disk": scenario_full_disk,
}


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--binary", default=os.path.join(ROOT, "build", "quibo"))
    parser.add_argument("scenarios", nargs="*", metavar="SCENARIO")
    args = parser.parse_args()
    unknown = [name for name in args.scenarios if name not in SCENARIOS]
    if unknown:
        parser.error("unknown scenario %s (known: %s)" % (", ".join(unknown), ", ".join(SCENARIOS)))
    for name in args.scenarios or list(SCENARIOS):
        data = tempfile.mkdtemp(prefix="quibo-hostile-")
        try:
            SCENARIOS[name](args.binary, data)
        finally:
            shutil.rmtree(data, ignore_errors=True)
    print()
    print("| scenario | time to Main | peak memory | longest frame | what was kept |")
    print("|---|---|---|---|---|")
    for cells in ROWS:
        print("| %s |" % " | ".join(cells))
    return 0


if __name__ == "__main__":
    sys.exit(main())
