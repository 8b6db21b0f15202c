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

Without a scenario, all run. The sprites of the honest server are the bundled content/ folder.
"""

import argparse
import http.server
import json
import os
import shutil
import socketserver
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
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            if not drip:
                self.wfile.write(body)
                return
            for at in range(0, len(body), 10):
                self.wfile.write(body[at:at + 10])
                self.wfile.flush()
                time.sleep(10.0 / drip)
        except (BrokenPipeError, ConnectionResetError):
            pass


def play(binary, base, data, frames):
    """One start: returns the report and the peak memory in MiB."""
    report = os.path.join(data, "report.json")
    timing = os.path.join(data, "time.txt")
    subprocess.run(["/usr/bin/time", "-v", "-o", timing, binary, "--data-dir", data, "--content-base", base,
                    "--frames", str(frames), "--seed", "1", "--ads", "off", "--report", report],
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    peak_kib = next(int(line.split(":")[1]) for line in open(timing) if "Maximum resident" in line)
    return json.load(open(report)), peak_kib / 1024.0


def cached_pngs(data):
    return sorted(f for f in os.listdir(data) if f.endswith(".png") and f != "Quibo_highscore.png")


def listed(report):
    playing = report["playing"]
    return sum(playing[k] for k in ("spriteBodyCount", "spriteEyeCount", "spriteMouthCount", "spriteBrick0Count",
                                    "spriteBrick1Count"))


def summary(report, peak):
    stats = report["stats"]
    return "scene %s, peak %.0f MiB, frame max %.0f ms, skin placeholders %s of %s listed" % (
        report["scene"], peak, stats["frameMs"]["max"], report["hub"].get("skinPlaceholders"), listed(report))


def scenario_bombs(binary, data):
    bomb = png(4096, 4096)
    for key in KEYS:
        open(os.path.join(data, key + ".png"), "wb").write(bomb)
    repo = Repository(lambda path: (200, bomb, 0) if path.endswith(".png") else honest(path))
    report, peak = play(binary, repo.base, data, 600)
    print("bombs: %d sprites of %d KB declaring 4096 x 4096, served and cached: %s; cached now %d" % (
        len(KEYS), len(bomb) // 1024, summary(report, peak), len(cached_pngs(data))))


def scenario_large(binary, data):
    large = png(1024, 1024)
    repo = Repository(lambda path: (200, large, 0) if path.endswith(".png") else honest(path))
    report, peak = play(binary, repo.base, data, 600)
    print("large: %d real 1024 x 1024 sprites of %d KB: %s; cached %d" % (
        len(KEYS), len(large) // 1024, summary(report, peak), len(cached_pngs(data))))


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


def manifest_scenario(name, manifest):
    def run(binary, data):
        body = json.dumps(manifest).encode()
        repo = Repository(lambda path: (200, body, 0) if path == "Update.json" else honest(path))
        report, _ = play(binary, repo.base, data, 400)
        print("%s: %s -> openedUrls %s, facebook %r" % (
            name, body.decode(), report["services"]["openedUrls"], report["playing"]["facebook"]))
    return run


SCENARIOS = {
    "bombs": scenario_bombs,
    "large": scenario_large,
    "drip": scenario_drip,
    "junk-then-honest": scenario_junk_then_honest,
    "no-version": lambda b, d: (manifest_scenario("no-version", {"Android": {"fGroup": "https://example.org/g"}})(b, d),
                                manifest_scenario("no-android", {"iOS": {"Version": "99.0"}})(b, d)),
    "file-link": manifest_scenario("file-link", {"Android": {"Version": "1.0.0", "fGroup": "file:///etc/passwd"}}),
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
    return 0


if __name__ == "__main__":
    sys.exit(main())
