"""Skin sprites of the content repository (bodies, eyes, mouths, full and half bricks) and the
hero's scene defaults, which are the first sprite of each kind.

Everything here is drawn in near-white tones with grey shading: the hero's tint palette multiplies
into them, so index 0 (white) shows them as drawn and every other tint colours them cleanly. Only
pupils and mouth lines are dark, so that a face stays readable under any tint.
"""
import math

import numpy as np

from canvas import Canvas
from geometry import EYE, FULL_H, FULL_W, HALF_H, HALF_W, HERO, MOUTH_H, MOUTH_W
from palette import (INK, SKIN, SKIN_LIGHT, SKIN_LINE, SKIN_SHADE, WHITE, hexc, mix)
from registry import register

C = "content/"
H = "assets/sprites/hero/"
CHEEK = hexc("#ffc9d6")
LINE = hexc("#54456a")      # mouth strokes
TONGUE = hexc("#ff9fb4")
GLOSS = WHITE


def _body_base(c, m, brick_lines=False, stripes=False, spots=False):
    c.paint(c.dilate(m, 2.2), SKIN_LINE)
    c.paint(m, SKIN)
    inner = c.erode(m, 1.0)
    if brick_lines:
        for r, y in enumerate(range(24, 70, 12)):
            c.paint(c.rect(0, y - 0.7, HERO, y + 0.7) * inner, SKIN_SHADE, 0.8)
            off = 0 if r % 2 else 18
            for x in range(off, HERO, 36):
                c.paint(c.rect(x - 0.7, y - 12, x + 0.7, y) * inner, SKIN_SHADE, 0.8)
    if stripes:
        for y in (22, 40, 58):
            c.paint(c.rect(0, y, HERO, y + 6) * inner, hexc("#dfe2ec"))
    if spots:
        for x, y, rx, ry in ((18, 24, 8, 6), (56, 60, 9, 6), (60, 22, 5, 4), (14, 58, 5, 5)):
            c.paint(c.ellipse(x, y, rx, ry) * inner, hexc("#cfd2de"))
    c.paint(c.rim(m, 0, -5), SKIN_SHADE)
    c.paint(c.rim(m, 0, 4) * c.erode(m, 2), SKIN_LIGHT)
    c.paint(c.ellipse(17, 22, 4, 2.6) * inner, GLOSS, 0.9)


def _cheeks(c):
    for x in (15, 57):
        c.paint(c.ellipse(x, 47, 5, 3), CHEEK, 0.85)


def _ears(c, pts_list, inner_list=()):
    for pts in pts_list:
        m = c.poly(pts) if isinstance(pts, list) else pts
        c.paint(c.dilate(m, 2.2), SKIN_LINE)
        c.paint(m, SKIN)
        c.paint(c.rim(m, 0, -3), SKIN_SHADE)
    for m in inner_list:
        c.paint(m, CHEEK, 0.9)


def body(variant, scale=1):
    """Body sprite `variant` (0-based), 72 x 72, the size of the hero."""
    c = Canvas(HERO, HERO, scale=scale)
    cube = c.rrect(4, 8, 68, 70, 16)
    if variant == 0:                       # brick cube: the hero built of bricks
        _body_base(c, cube, brick_lines=True)
    elif variant == 1:                     # round blob
        _body_base(c, c.rrect(4, 6, 68, 70, 30))
    elif variant == 2:                     # glossy marshmallow
        _body_base(c, c.rrect(5, 6, 67, 70, 24))
        c.paint(c.rrect(12, 12, 30, 18, 3), GLOSS, 0.9)
    elif variant == 3:                     # cat
        _ears(c, [[(8, 22), (14, 2), (30, 14)], [(64, 22), (58, 2), (42, 14)]],
              [c.poly([(13, 16), (15, 7), (24, 13)]), c.poly([(59, 16), (57, 7), (48, 13)])])
        _body_base(c, c.rrect(4, 12, 68, 70, 18))
    elif variant == 4:                     # bunny
        ears = [c.ellipse(24, 14, 6, 13), c.ellipse(48, 14, 6, 13)]
        _ears(c, ears, [c.ellipse(24, 14, 2.6, 9), c.ellipse(48, 14, 2.6, 9)])
        _body_base(c, c.rrect(5, 20, 67, 70, 20))
    elif variant == 5:                     # robot
        c.paint(c.line([(36, 14), (36, 5)], 2.4), SKIN_LINE)
        m = c.ellipse(36, 5, 4)
        c.shape(m, hexc("#ffd6de"), SKIN_LINE, 1.5)
        _body_base(c, c.rrect(5, 13, 67, 70, 8))
        for x, y in ((11, 19), (61, 19), (11, 64), (61, 64)):
            c.paint(c.ellipse(x, y, 2), SKIN_LINE)
    elif variant == 6:                     # ghost
        top = np.maximum(c.ellipse(36, 36, 30, 30), c.rect(6, 36, 66, 62))
        waves = c.empty()
        for x in (12, 28, 44, 60):
            waves = np.maximum(waves, c.ellipse(x, 62, 8.2, 7))
        _body_base(c, np.maximum(top, waves))
    elif variant == 7:                     # spotted
        _body_base(c, cube, spots=True)
    elif variant == 8:                     # striped
        _body_base(c, cube, stripes=True)
    elif variant == 9:                     # bear
        _ears(c, [c.ellipse(14, 16, 10), c.ellipse(58, 16, 10)],
              [c.ellipse(14, 16, 5), c.ellipse(58, 16, 5)])
        _body_base(c, c.rrect(4, 14, 68, 70, 20))
    elif variant == 10:                    # crowned
        _body_base(c, c.rrect(4, 16, 68, 70, 16))
        crown = c.poly([(18, 20), (20, 4), (28, 13), (36, 2), (44, 13), (52, 4), (54, 20)])
        c.shape(crown, hexc("#fff0b8"), hexc("#c9a84f"), 1.6, shade=hexc("#f0d37a"), depth=3)
        c.paint(c.ellipse(36, 14, 2.5), hexc("#ff9fb4"))
    else:                                  # sprout
        _body_base(c, c.rrect(4, 14, 68, 70, 16))
        c.paint(c.line([(36, 15), (36, 8)], 2.2), hexc("#7fbf6a"))
        for pts in ([(36, 9), (28, 2), (22, 8), (30, 11)], [(36, 9), (44, 2), (50, 8), (42, 11)]):
            m = c.poly(pts)
            c.shape(m, hexc("#c9f0b0"), hexc("#6aa65a"), 1.4)
    _cheeks(c)
    return c.image()


def eye(variant, scale=1):
    """Eye sprite `variant`, 20 x 20, drawn as a left eye (the right eye is the same mirrored)."""
    c = Canvas(EYE, EYE, scale=scale)
    cx = cy = EYE / 2
    ball = c.ellipse(cx, cy, 8.6)

    def white(m):
        c.paint(c.dilate(m, 1.4), SKIN_LINE)
        c.paint(m, WHITE)
        c.paint(c.rim(m, 0, -2), SKIN_SHADE)

    def pupil(x, y, r, hl=True):
        c.paint(c.ellipse(x, y, r), INK)
        if hl:
            c.paint(c.ellipse(x - r * 0.35, y - r * 0.4, r * 0.35), WHITE)

    if variant == 0:
        white(ball); pupil(11, 11, 4.2)
    elif variant == 1:
        white(c.ellipse(cx, cy, 6.5, 9)); pupil(10.5, 11.5, 3.6)
    elif variant == 2:                     # sleepy
        white(ball); pupil(10.5, 12.5, 4)
        lid = c.rect(0, 0, EYE, 10.5) * c.dilate(ball, 1.4)
        c.paint(lid, SKIN_SHADE)
        c.paint(c.rect(1, 9.6, 19, 11) * c.dilate(ball, 1.4), SKIN_LINE)
    elif variant == 3:                     # determined: the brow cuts the top
        white(ball); pupil(11, 12, 4)
        brow = c.poly([(0, 0), (20, 0), (20, 10), (0, 4)])   # low on the nose side
        c.erase(brow)
        c.paint(c.line([(1, 3.5), (19, 9.5)], 2.2), INK)
    elif variant == 4:                     # sparkly
        white(ball)
        c.paint(c.ellipse(10.5, 11, 6), INK)
        c.paint(c.ellipse(8, 8.5, 2.2), WHITE)
        c.paint(c.ellipse(13, 13.5, 1.1), WHITE)
    elif variant == 5:                     # small dot
        white(ball); pupil(10, 10, 2.2, hl=False)
    elif variant == 6:                     # star pupil
        white(ball)
        pts = [(10 + (5 if i % 2 == 0 else 2.2) * math.cos(-math.pi / 2 + i * math.pi / 5),
                10.5 + (5 if i % 2 == 0 else 2.2) * math.sin(-math.pi / 2 + i * math.pi / 5))
               for i in range(10)]
        c.paint(c.poly(pts), INK)
    elif variant == 7:                     # heart pupil
        white(ball)
        m = np.maximum(np.maximum(c.ellipse(8, 9, 2.8), c.ellipse(12.6, 9, 2.8)),
                       c.poly([(5.2, 10), (15.4, 10), (10.3, 15.8)]))
        c.paint(m, hexc("#e04a6a"))
    elif variant == 8:                     # happy, closed
        c.paint(c.arc(10, 13, 7, 200, 340, 3.2), INK)
    elif variant == 9:                     # dizzy spiral
        white(ball)
        pts = [(10 + 0.75 * t * math.cos(t), 10 + 0.75 * t * math.sin(t))
               for t in np.linspace(0.5, 3.3 * math.pi, 40)]
        c.paint(c.line(pts, 1.5), INK)
    elif variant == 10:                    # robot lens
        white(c.rrect(2, 3, 18, 17, 3.5))
        c.paint(c.rrect(7.5, 7, 13.5, 13, 1.5), INK)
        c.paint(c.rect(8.5, 8, 10, 9.5), WHITE)
    else:                                  # knocked out
        c.paint(c.line([(4, 4), (16, 16)], 3), INK)
        c.paint(c.line([(16, 4), (4, 16)], 3), INK)
    return c.image()


def mouth(variant, scale=1):
    """Mouth sprite `variant`, 30 x 16."""
    c = Canvas(MOUTH_W, MOUTH_H, scale=scale)
    w = 2.4
    if variant == 0:                       # smile
        c.paint(c.arc(15, 2, 10, 30, 150, w), LINE)
    elif variant == 1:                     # open grin
        m = c.pieslice(15, 3, 11, 0, 180)
        c.paint(c.dilate(m, 1.3), LINE)
        c.paint(m, hexc("#7a4a6a"))
        c.paint(c.ellipse(15, 13, 6, 3.5) * m, TONGUE)
    elif variant == 2:                     # surprised
        m = c.ellipse(15, 8, 4.5, 5.5)
        c.paint(c.dilate(m, 1.4), LINE)
        c.paint(m, hexc("#7a4a6a"))
    elif variant == 3:                     # flat
        c.paint(c.line([(7, 8), (23, 8)], w), LINE)
    elif variant == 4:                     # tongue out
        t = c.rrect(16, 6, 24, 15, 4)
        c.paint(c.dilate(t, 1.3), LINE)
        c.paint(t, TONGUE)
        c.paint(c.line([(19.5, 8), (19.5, 12)], 1), hexc("#e07a94"))
        c.paint(c.arc(15, 0, 10, 35, 145, w), LINE)
    elif variant == 5:                     # teeth
        m = c.rrect(5, 3, 25, 13, 4)
        c.paint(c.dilate(m, 1.4), LINE)
        c.paint(m, WHITE)
        c.paint(c.rect(5, 7.5, 25, 8.5) * m, SKIN_LINE)
        for x in (10, 15, 20):
            c.paint(c.rect(x - 0.5, 3, x + 0.5, 13) * m, SKIN_LINE)
    elif variant == 6:                     # cat
        c.paint(c.arc(10, 5, 5, 0, 180, w), LINE)
        c.paint(c.arc(20, 5, 5, 0, 180, w), LINE)
    elif variant == 7:                     # frown
        c.paint(c.arc(15, 16, 9, 210, 330, w), LINE)
    elif variant == 8:                     # fangs
        for x in (10, 20):
            f = c.poly([(x - 2.5, 7), (x + 2.5, 7), (x, 13)])
            c.paint(c.dilate(f, 1), LINE)
            c.paint(f, WHITE)
        c.paint(c.arc(15, -3, 11, 40, 140, w), LINE)
    else:                                  # smirk
        c.paint(c.line([(7, 9), (16, 10), (21, 8), (24, 5)], w), LINE)
    return c.image()


# Brick skins: a tone and a pattern each. Tones stay near white so that tints colour them.
TONES = [hexc("#f9d2bb"), hexc("#f4f4f7"), hexc("#fff4dc"), hexc("#e9ecf2"),
         hexc("#e6f5ea"), hexc("#efe7fb"), hexc("#fde8ef"), hexc("#e5f1fb")]
PATTERNS = ["plain", "speckle", "crack", "stripes", "dots", "moss", "studs", "gloss",
            "grain", "chips", "star", "heart", "checker", "zigzag", "split", "gem",
            "rings", "bolts", "wave", "cross", "flower", "diamond", "drops", "arrow"]


def _brick(w, h, tone, pattern, seed, scale=1):
    c = Canvas(w, h, scale=scale)
    m = c.rrect(0.6, 0.6, w - 0.6, h - 0.6, 3.2)
    inner = c.erode(m, 1.0)
    shade = mix(tone, hexc("#8e90a8"), 0.55)
    line = mix(tone, hexc("#5e6078"), 0.75)
    c.paint(m, line)
    c.paint(inner, tone)
    rng = np.random.default_rng(seed)
    cx, cy = w / 2, h / 2

    def mark(mm, col=shade, a=1.0):
        c.paint(mm * inner, col, a)

    if pattern == "speckle":
        for _ in range(int(w * h / 40)):
            mark(c.ellipse(rng.uniform(2, w - 2), rng.uniform(2, h - 4), rng.uniform(0.5, 1.0)))
    elif pattern == "crack":
        mark(c.line([(w * 0.3, 1), (w * 0.42, h * 0.4), (w * 0.36, h * 0.6), (w * 0.5, h - 1)], 1.0), line)
    elif pattern == "stripes":
        for x in np.arange(-h, w, 7):
            mark(c.line([(x, h), (x + h, 0)], 2.0), shade, 0.7)
    elif pattern == "dots":
        for x in np.arange(4.5, w - 2, 6):
            mark(c.ellipse(x, cy, 1.4))
    elif pattern == "moss":
        moss = c.empty()
        for x in np.arange(1, w, 4):
            moss = np.maximum(moss, c.ellipse(x, 2, 2.6, 2.2 + rng.uniform(0, 1.6)))
        mark(moss, hexc("#cdebbd"))
    elif pattern == "studs":
        for x in np.arange(w / 4, w, w / 2) if w > h else [cx]:
            mark(c.ellipse(x, cy - 1, 3.2, 2.6), WHITE)
            mark(c.rim(c.ellipse(x, cy - 1, 3.2, 2.6), 0, -1.2), shade)
    elif pattern == "gloss":
        mark(c.rrect(3, 2.5, w * 0.55, 5, 1.2), WHITE)
    elif pattern == "grain":
        for y in np.arange(4, h - 2, 3.5):
            mark(c.line([(2, y), (w * 0.4, y + 0.8), (w - 2, y - 0.5)], 0.8), shade, 0.8)
    elif pattern == "chips":
        for _ in range(3):
            x, y = rng.uniform(3, w - 3), rng.uniform(3, h - 5)
            mark(c.poly([(x, y), (x + 2.5, y + 0.8), (x + 1, y + 2.6)]), line)
    elif pattern == "star":
        pts = [(cx + (5 if i % 2 == 0 else 2.2) * math.cos(-math.pi / 2 + i * math.pi / 5),
                cy - 0.5 + (5 if i % 2 == 0 else 2.2) * math.sin(-math.pi / 2 + i * math.pi / 5))
               for i in range(10)]
        mark(c.poly(pts), WHITE)
        mark(c.rim(c.poly(pts), 0, -1), shade)
    elif pattern == "heart":
        hm = np.maximum(np.maximum(c.ellipse(cx - 2, cy - 1.5, 2.5), c.ellipse(cx + 2, cy - 1.5, 2.5)),
                        c.poly([(cx - 4.4, cy - 0.8), (cx + 4.4, cy - 0.8), (cx, cy + 4.2)]))
        mark(hm, hexc("#ffc2cf"))
    elif pattern == "checker":
        for i, x in enumerate(np.arange(0, w, 4.5)):
            for j, y in enumerate(np.arange(0, h, 4.5)):
                if (i + j) % 2:
                    mark(c.rect(x, y, x + 4.5, y + 4.5), shade, 0.55)
    elif pattern == "zigzag":
        pts = [(x, cy + (2.5 if k % 2 else -2.5)) for k, x in enumerate(np.arange(1, w, 4))]
        mark(c.line(pts, 1.4), shade)
    elif pattern == "split":
        mark(c.rect(cx - 0.6, 0, cx + 0.6, h), line)
        mark(c.rect(0, cy - 0.6, w, cy + 0.6), line, 0.5)
    elif pattern == "gem":
        g = c.poly([(cx, cy - 5), (cx + 4, cy - 1), (cx, cy + 5), (cx - 4, cy - 1)])
        mark(g, hexc("#cfe9ff"))
        mark(c.poly([(cx, cy - 5), (cx + 4, cy - 1), (cx, cy - 1)]), WHITE)
    elif pattern == "rings":
        mark(c.arc(cx, cy, 4.5, 0, 360, 1.2), shade)
        mark(c.arc(cx, cy, 2, 0, 360, 1.0), shade)
    elif pattern == "bolts":
        for x in (3.5, w - 3.5):
            for y in (3.5, h - 4.5):
                mark(c.ellipse(x, y, 1.2), line)
    elif pattern == "wave":
        pts = [(x, cy + 2.2 * math.sin(x * 0.7)) for x in np.linspace(1, w - 1, 30)]
        mark(c.line(pts, 1.4), shade)
    elif pattern == "cross":
        mark(c.rect(cx - 1.2, cy - 4.5, cx + 1.2, cy + 4.5), shade)
        mark(c.rect(cx - 4.5, cy - 1.2, cx + 4.5, cy + 1.2), shade)
    elif pattern == "flower":
        for k in range(5):
            a = k * 2 * math.pi / 5
            mark(c.ellipse(cx + 2.6 * math.cos(a), cy + 2.6 * math.sin(a), 1.9), WHITE)
        mark(c.ellipse(cx, cy, 1.5), hexc("#ffe08a"))
    elif pattern == "diamond":
        for x in np.arange(4, w, 8):
            mark(c.poly([(x, cy - 3), (x + 3, cy), (x, cy + 3), (x - 3, cy)]), shade)
    elif pattern == "drops":
        for x in np.arange(5, w - 2, 8):
            mark(np.maximum(c.ellipse(x, cy + 1, 2), c.poly([(x - 2, cy + 0.5), (x + 2, cy + 0.5), (x, cy - 3.5)])),
                 hexc("#cfe3ff"))
    elif pattern == "arrow":
        mark(c.line([(cx - 5, cy + 2.5), (cx, cy - 2.5), (cx + 5, cy + 2.5)], 1.8), shade)
    c.paint(c.rim(m, 0, -2.4) * inner, shade, 0.9)
    c.paint(c.rim(m, 0, 1.8) * c.erode(m, 1.6), WHITE, 0.8)
    return c.image()


def brick_full(i, scale=1):
    return _brick(FULL_W, FULL_H, TONES[i % len(TONES)], PATTERNS[i], 500 + i, scale)


def brick_half(i, scale=1):
    # Half bricks pick every other pattern and a shifted tone, so each half has a full partner look.
    return _brick(HALF_W, HALF_H, TONES[i % len(TONES)], PATTERNS[(2 * i) % len(PATTERNS)],
                  700 + i, scale)


KINDS = [  # (key prefix, catalogue "TYP", count, maker, what)
    ("body", "B", 12, body, "body"),
    ("eye", "E", 12, eye, "eye"),
    ("mouth", "M", 10, mouth, "mouth"),
    ("brick_full", "_", 24, brick_full, "full brick (kind 0)"),
    ("brick_half", "|", 12, brick_half, "half brick (kind 1)"),
]


def keys():
    """Catalogue keys in catalogue order, with their kind code and maker."""
    for prefix, typ, n, maker, what in KINDS:
        for i in range(n):
            yield f"{prefix}_{i + 1:02d}", typ, (lambda m, k: lambda: m(k))(maker, i), what


for _key, _typ, _make, _what in keys():
    register(C + _key + ".png", _make, group="content", note=f"skin: {_what}")

register(H + "body.png", lambda: body(0), group="hero",
         note="`QuiboBody` default (= body_01); its width is the hero's size. Eyes centred at "
              "(-0.16, +0.05) and (+0.16, +0.05) units, mouth at (0, -0.14) from the hero's centre")
register(H + "eye.png", lambda: eye(0), group="hero",
         note="`QuiboEye` default (= eye_01), drawn as the left eye; mirror it (x scale -1) for the right")
register(H + "mouth.png", lambda: mouth(0), group="hero", note="`QuiboMouth` default (= mouth_01)")
register(H + "brick_full.png", lambda: brick_full(0), group="hero",
         note="`QuiboBrick` 0,1,3,5,6,8 default (= brick_full_01); see the running-bond layout below")
register(H + "brick_half.png", lambda: brick_half(0), group="hero",
         note="`QuiboBrick` 2,4,7,9 default (= brick_half_01)")
