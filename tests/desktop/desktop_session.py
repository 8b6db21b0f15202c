#!/usr/bin/env python3
"""A player's first session in a real window: the game starts on a virtual X display (Xvfb) with a
fresh data directory, and xdotool clicks and taps through the boot scene, the first menu, the level
NORMAL, a run and the menu after the run. Each step waits, with a bound, for the window to show it;
the captures are checked by pixel statistics and kept in OUT-DIR for a person to look at. At the end
the game is asked to quit (SIGTERM, as a desktop logout does), and its report and prefs.db must agree
with what was played.

Usage: desktop_session.py QUIBO-BINARY OUT-DIR
Exit codes: 0 passed, 1 failed, 77 skipped (no Xvfb, xdotool or xwd on this machine).
"""

import json
import os
import shutil
import signal
import sqlite3
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import x_image  # noqa: E402  (beside this script)
from layout import Layout  # noqa: E402

SKIP = 77
NEEDED = ("Xvfb", "xdotool", "xwd")
POLL = 0.2  # seconds between captures while waiting for a screen
MAX_TAPS, TAP_GAP = 24, 0.4


class Failure(Exception):
    pass


def is_green(p):
    return p[1] > 150 and p[1] > p[0] + 60 and p[1] > p[2] + 60


def is_dark_plate(p):
    return p[0] + p[1] + p[2] < 330 and p[2] >= p[1]


def is_yellow(p):
    return p[0] > 200 and p[1] > 160 and p[2] < 130


def is_purple(p):
    return p[2] > p[1] + 50 and p[0] > p[1] + 10


def is_teal(p):  # by proportions, so that a card's dimming does not hide it
    return p[1] > 1.8 * p[0] + 20 and p[2] > 1.8 * p[0] + 20


class Screens:
    """What each screen of the session looks like, in the window's own coordinates."""

    def __init__(self, layout):
        self.layout = layout
        self.slots = [layout.box((225.0 * (k - 1), 95.0), (200.0, 253.0)) for k in range(3)]
        self.skin_button = layout.box((0.0, -165.0), (540.0, 175.0))
        self.sound_switch = layout.box((-450.0, 850.0), (140.0, 140.0))   # first of the menu's top bar
        self.top = (0, 0, layout.width, layout.point((0.0, 760.0))[1])     # above the title
        self.run_plate = layout.box((0.0, 690.0), (560.0, 140.0))         # the run's score plate
        self.menu_score = layout.box((0.0, 515.0), (560.0, 140.0))        # the last score, after a run

    def level_chooser(self, image):
        return all(image.fraction(slot, is_green) > 0.4 for slot in self.slots)

    def play_panel(self, image):
        return image.fraction(self.skin_button, is_purple) > 0.3  # the customisation control

    def cover(self, image):
        """The flat purple picture that hides the menu while the run's scene is on its way."""
        (r, g, b), spread = image.region_stats(self.top)
        return spread < 3 and r + g + b < 300 and b > r + 10 > g + 10

    def run(self, image):
        """Neither the menu's top bar nor the cover: the run's scene (its score plate shows only from
        the first point on)."""
        return image.fraction(self.sound_switch, is_teal) < 0.2 and not self.cover(image)

    @staticmethod
    def _score_plate(image, box):
        return image.fraction(box, is_dark_plate) > 0.3 and image.fraction(box, is_yellow) > 0.005

    def run_score(self, image):
        """The run's score plate with its label, shown from the first point on."""
        return self._score_plate(image, self.run_plate)

    def after_run(self, image):
        return self.level_chooser(image) and self._score_plate(image, self.menu_score)


class Session:
    def __init__(self, binary, out):
        self.binary, self.out = binary, out
        self.xvfb = self.game = None
        self.env = dict(os.environ)
        self.window = None

    # --- processes -------------------------------------------------------------------------------
    def start_display(self):
        read, write = os.pipe()
        with open(os.path.join(self.out, "xvfb.log"), "wb") as log:
            self.xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "1280x1024x24",
                                          "-nolisten", "tcp"], pass_fds=(write,), stdout=subprocess.DEVNULL,
                                         stderr=log)
        os.close(write)
        number = b""
        deadline = time.monotonic() + 10
        os.set_blocking(read, False)
        while not number.endswith(b"\n") and time.monotonic() < deadline:
            try:
                number += os.read(read, 16)
            except BlockingIOError:
                if self.xvfb.poll() is not None:
                    break
                time.sleep(0.05)
        os.close(read)
        if not number.strip().isdigit():
            raise Failure("Xvfb did not start (see xvfb.log)")
        self.env["DISPLAY"] = ":" + number.strip().decode()
        self.env["SDL_AUDIODRIVER"] = "dummy"  # CI machines have no sound card; the window is what is tested

    def start_game(self, options=()):
        data = os.path.join(self.out, "data")
        shutil.rmtree(data, ignore_errors=True)
        self.report = os.path.join(self.out, "report.json")
        if os.path.exists(self.report):
            os.remove(self.report)
        self.data = data
        with open(os.path.join(self.out, "game.log"), "wb") as log:
            self.game = subprocess.Popen([self.binary, "--data-dir", data, "--seed", "7", "--language", "English",
                                          "--report", self.report, *options], env=self.env, stdout=subprocess.DEVNULL,
                                         stderr=log)

    def xdotool(self, *args):
        try:
            done = subprocess.run(["xdotool", *map(str, args)], env=self.env, capture_output=True, text=True,
                                  timeout=10)
        except subprocess.TimeoutExpired as error:
            raise Failure(f"xdotool {' '.join(map(str, args))} did not finish") from error
        return done.stdout

    def alive(self):
        if self.game.poll() is not None:
            raise Failure(f"the game ended by itself with {self.game.returncode} (see game.log)")

    def find_window(self, timeout=15):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            self.alive()
            found = self.xdotool("search", "--onlyvisible", "--pid", self.game.pid, "--name", "^Quibo$").split()
            if found:
                self.window = found[0]
                geometry = dict(line.split("=", 1) for line in
                                self.xdotool("getwindowgeometry", "--shell", self.window).split())
                return int(geometry["WIDTH"]), int(geometry["HEIGHT"])
            time.sleep(POLL)
        raise Failure(f"no window named Quibo within {timeout} s")

    def quit_game(self):
        """Asks the game to quit as the desktop does, so that it flushes and writes its report."""
        self.game.send_signal(signal.SIGTERM)
        try:
            return self.game.wait(timeout=15)
        except subprocess.TimeoutExpired:
            self.game.kill()
            raise Failure("the game did not quit within 15 s of SIGTERM")

    def close(self):
        for process in (self.game, self.xvfb):
            if process and process.poll() is None:
                process.kill()
                process.wait()

    # --- the window --------------------------------------------------------------------------------
    def capture(self):
        self.alive()
        try:
            return x_image.capture(self.window, self.env)
        except x_image.CaptureError as error:
            raise Failure(f"window capture failed: {error}") from error

    def wait_for(self, what, test, timeout, name):
        deadline = time.monotonic() + timeout
        while True:
            image = self.capture()
            if test(image):
                image.save_png(os.path.join(self.out, name + ".png"))
                return image
            if time.monotonic() > deadline:
                image.save_png(os.path.join(self.out, name + "_timeout.png"))
                raise Failure(f"{what} did not show within {timeout} s (last capture: {name}_timeout.png)")
            time.sleep(POLL)

    def click(self, point):
        x, y = (int(round(v)) for v in point)
        self.xdotool("mousemove", "--window", self.window, x, y, "click", "1")

    def tap(self):
        self.xdotool("key", "--clearmodifiers", "space")


def check(condition, message):
    if not condition:
        raise Failure(message)


def play(session):
    session.start_display()
    session.start_game()
    width, height = session.find_window()
    layout = Layout(width, height)
    screens = Screens(layout)
    print(f"window {session.window}: {width}x{height} on {session.env['DISPLAY']}")

    boot = session.wait_for("the boot scene", lambda image: image.region_stats((0, 0, width, height))[1] > 10,
                            10, "boot")

    first_menu = session.wait_for("the first menu's level chooser", screens.level_chooser, 30, "menu_first")
    check(x_image.changed_fraction(boot, first_menu) > 0.2, "the first menu looks like the boot scene")

    session.click(layout.point((0.0, 95.0)))  # Slot1: NORMAL
    session.wait_for("the play panel after choosing NORMAL", screens.play_panel, 5, "menu_play")

    session.click(layout.point((0.0, 125.0)))  # PLAY
    run_start = session.wait_for("the run's scene", screens.run, 10, "run_start")
    check(x_image.changed_fraction(first_menu, run_start) > 0.3, "the run's scene looks like the menu")

    # Taps climb the rows (fruit counts from the third height on) until the score shows, or up to
    # MAX_TAPS; then the run is left to end by itself.
    session.xdotool("windowfocus", "--sync", session.window)
    check(not screens.run_score(run_start), "the run starts with a score on show")
    score_shown, taps, last_tap = False, 0, 0.0
    last_run = run_start
    deadline = time.monotonic() + 45
    while True:
        if not score_shown and taps < MAX_TAPS and time.monotonic() - last_tap > TAP_GAP:
            session.tap()
            taps, last_tap = taps + 1, time.monotonic()
        image = session.capture()
        if screens.after_run(image):
            image.save_png(os.path.join(session.out, "menu_after_run.png"))
            after_run = image
            break
        if screens.run(image):
            last_run = image
            score_shown = score_shown or screens.run_score(image)
        if time.monotonic() > deadline:
            image.save_png(os.path.join(session.out, "menu_after_run_timeout.png"))
            raise Failure("the menu after the run did not show within 45 s (see menu_after_run_timeout.png)")
        time.sleep(POLL)
    last_run.save_png(os.path.join(session.out, "run_last.png"))
    check(x_image.changed_fraction(first_menu, after_run, screens.menu_score) > 0.3,
          "the menu after the run shows no score where the first menu had none")

    check(session.quit_game() == 0, f"the game exited with {session.game.returncode} after SIGTERM")
    check(os.path.exists(session.report), "the game wrote no report")
    with open(session.report) as file:
        report = json.load(file)
    stats, playing = report["stats"], report["playing"]
    check(report["scene"] == "Main", f"the session ended in scene {report['scene']}")
    check(stats.get("runsStarted", 0) == 1 and stats.get("runsEnded", 0) == 1,
          f"one run expected, report has {stats.get('runsStarted', 0)} started, {stats.get('runsEnded', 0)} ended")
    check(playing["runningLevelPLAY"] == 1, f"level NORMAL (1) expected, report has {playing['runningLevelPLAY']}")
    score = playing["myScore"]
    check(playing["bestScore"] == score, f"best score {playing['bestScore']} after one run of {score}")
    check(score_shown == (score > 0),
          f"the run's score plate {'showed' if score_shown else 'never showed'} with a final score of {score}")

    with sqlite3.connect(f"file:{os.path.join(session.data, 'prefs.db')}?mode=ro", uri=True) as db:
        prefs = dict(db.execute("SELECT key, value FROM prefs"))
    check(prefs.get("QuiboRunningLevel") == 1, f"prefs.db holds QuiboRunningLevel={prefs.get('QuiboRunningLevel')}")
    check(prefs.get("bestScore", 0) == score, f"prefs.db holds bestScore={prefs.get('bestScore')}, the run scored {score}")
    print(f"passed: one run at NORMAL scored {score} with {taps} taps; {stats['sceneLoads']} scene loads; "
          f"captures in {session.out}")


def run_script(argv, play_session, doc, clear_captures=False):
    """The command line of a desktop script (BINARY OUT): skips without the tools, plays
    `play_session(session)` in a fresh session and gives the exit code (0 passed, 1 failed)."""
    if len(argv) != 3:
        print(doc.strip().splitlines()[-2], file=sys.stderr)
        return 2
    missing = [tool for tool in NEEDED if not shutil.which(tool)]
    if missing:
        print(f"skipped: {', '.join(missing)} not installed (tools/bootstrap.sh installs them)")
        return SKIP
    binary, out = os.path.abspath(argv[1]), os.path.abspath(argv[2])
    os.makedirs(out, exist_ok=True)
    if clear_captures:
        for name in os.listdir(out):
            if name.endswith(".png"):
                os.remove(os.path.join(out, name))  # captures of an earlier session
    session = Session(binary, out)
    started = time.monotonic()
    try:
        play_session(session)
        return 0
    except Failure as failure:
        print(f"FAILED: {failure}", file=sys.stderr)
        return 1
    finally:
        session.close()
        print(f"{time.monotonic() - started:.1f} s")


def main(argv):
    return run_script(argv, play, __doc__, clear_captures=True)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
