#!/usr/bin/env python3
"""F11 in a real window on a virtual X display with no window manager (plain Xvfb): the first F11
makes the window cover the whole screen and the game draws into all of it; the second gives the
window back its size and place. A game started full screen covers the screen at once, and F11 gives
it the size asked for, centred. Each step waits, with a bound, for the window's geometry to change.

Usage: fullscreen.py QUIBO-BINARY OUT-DIR
Exit codes: 0 passed, 1 failed, 77 skipped (no Xvfb, xdotool or xwd on this machine).
"""

import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from desktop_session import POLL, Failure, check, run_script  # noqa: E402

SCREEN = (1280, 1024)  # the virtual display's size (Session.start_display)
WINDOW = (600, 800)


def geometry(session):
    """The window's place and size, or None while X does not tell them (the window not yet mapped)."""
    shell = dict(line.split("=", 1) for line in session.xdotool("getwindowgeometry", "--shell", session.window).split())
    if not all(key in shell for key in ("X", "Y", "WIDTH", "HEIGHT")):
        return None
    return int(shell["X"]), int(shell["Y"]), int(shell["WIDTH"]), int(shell["HEIGHT"])


def wait_for_geometry(session, what, test, timeout=10):
    deadline = time.monotonic() + timeout
    while True:
        session.alive()
        now = geometry(session)
        if now is None:
            # SDL may make the window anew when it makes its renderer: look for the one there is now.
            session.find_window()
            now = geometry(session)
        if now and test(now):
            return now
        if time.monotonic() > deadline:
            raise Failure(f"{what}: the window stayed at {now} (x, y, width, height) for {timeout} s")
        time.sleep(POLL)


def press_f11(session):
    session.xdotool("windowfocus", "--sync", session.window)
    session.xdotool("key", "--window", session.window, "F11")


def run(session):
    session.start_display()
    session.start_game(["--window-size", f"{WINDOW[0]}x{WINDOW[1]}"])
    session.find_window()
    windowed = wait_for_geometry(session, "the window's first size", lambda g: (g[2], g[3]) == WINDOW)
    print(f"window {session.window}: {windowed[2]}x{windowed[3]} at {windowed[0]},{windowed[1]}")

    press_f11(session)
    full = wait_for_geometry(session, "full screen after F11", lambda g: (g[2], g[3]) == SCREEN)
    check(full[:2] == (0, 0), f"the full-screen window stands at {full[0]},{full[1]}, not the screen's corner")
    # The frame is drawn into the whole window: its bottom right corner is the game's, not black.
    image = session.wait_for("a frame over the whole screen",
                             lambda i: i.width == SCREEN[0] and sum(i.region_stats((SCREEN[0] - 200, SCREEN[1] - 200,
                                                                                    SCREEN[0], SCREEN[1]))[0]) > 30,
                             10, "fullscreen")
    check(image.height == SCREEN[1], f"the capture is {image.width}x{image.height}")

    press_f11(session)
    back = wait_for_geometry(session, "the window after the second F11", lambda g: (g[2], g[3]) == WINDOW)
    check(back == windowed, f"the window came back at {back}, it stood at {windowed}")
    print(f"{WINDOW[0]}x{WINDOW[1]} -> {full[2]}x{full[3]} -> {back[2]}x{back[3]} at {back[0]},{back[1]}")

    # Started full screen (--fullscreen): the whole screen at once, and F11 gives the asked size, centred.
    session.game.kill()
    session.game.wait()
    session.start_game(["--fullscreen", "--window-size", f"{WINDOW[0]}x{WINDOW[1]}"])
    session.find_window()
    wait_for_geometry(session, "a start in full screen", lambda g: g == (0, 0, *SCREEN))
    press_f11(session)
    centred = ((SCREEN[0] - WINDOW[0]) // 2, (SCREEN[1] - WINDOW[1]) // 2, *WINDOW)
    wait_for_geometry(session, "F11 after a start in full screen", lambda g: g == centred)
    print(f"passed; started full screen, F11 gave {WINDOW[0]}x{WINDOW[1]} at {centred[0]},{centred[1]}")


def main(argv):
    return run_script(argv, run, __doc__)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
