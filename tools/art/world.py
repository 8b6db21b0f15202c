"""Sprites of the run: floor, holes, walls, items, bombs, debris, water, scenery and life markers."""
import math

import numpy as np

from canvas import Canvas
from geometry import (BOMB_H, BOMB_W, FLOOR_H, FLOOR_W, FRUIT, PIECE_W, ROW_H, WALL_H, WALL_W,
                      VIEW_H, VIEW_W)
from palette import *  # noqa: F401,F403 (the palette is the vocabulary of this file)
from registry import sprite

W = "assets/sprites/world/"


# ---- floor ---------------------------------------------------------------------------------------
def _floor_tile(top, base, dark, mortar, mortar_dark, embers=False):
    """One floor position: three brick courses in running bond, tiling seamlessly side by side."""
    c = Canvas(FLOOR_W, FLOOR_H)
    c.paint(c.full(), mortar)
    c.paint(c.rect(0, FLOOR_H - 1.2, FLOOR_W, FLOOR_H), mortar_dark)
    j = 0.7  # half a mortar joint
    course = (FLOOR_H - 1.2) / 3
    for k in range(3):
        y0, y1 = k * course + j, (k + 1) * course - j
        spans = ([(-FLOOR_W / 2 + j, FLOOR_W / 2 - j), (FLOOR_W / 2 + j, 1.5 * FLOOR_W - j)] if k % 2 == 0
                 else [(j, FLOOR_W - j)])
        for x0, x1 in spans:
            m = c.rrect(x0, y0, x1, y1, 1.6)
            c.paint(m, base if k else top)
            c.paint(c.rim(m, 0, -2.0), dark)
            c.paint(c.rim(m, 0, 1.6) * c.erode(m, 0.6), top if k else WHITE, 1.0 if k else 0.5)
    if embers:
        for x, y, r in ((4, 6, 1.3), (12, 16, 1.1), (9, 27, 0.9)):
            c.paint(c.ellipse(x, y, r), EMBER, 0.85)
    return c.image()


@sprite(W + "floor_brick.png", group="world",
        note="`brickSprite`: one of the 39 floor positions of a row piece (3 per cell); tiles seamlessly")
def floor_brick():
    return _floor_tile(BRICK_LIGHT, BRICK, BRICK_DARK, MORTAR, MORTAR_DARK)


@sprite(W + "floor_burnt.png", group="world",
        note="`smokeSprite`: a floor brick blackened by an explosion, same size as floor_brick")
def floor_burnt():
    return _floor_tile(CHAR_LIGHT, CHAR, hexc("#221f27"), hexc("#6d6470"), hexc("#4a434e"), embers=True)


@sprite(W + "hole.png", group="world",
        note="hole marker `down`: the dark gap left where a floor brick is missing")
def hole():
    c = Canvas(FLOOR_W, FLOOR_H)
    c.paint(c.full(), c.vgrad(hexc("#1a1428"), hexc("#3d3052")), 0.93)
    c.paint(c.rect(0, 0, FLOOR_W, 3), hexc("#0e0a16"), 0.7)       # the floor's shadowed edge
    for x, y, r in ((4, FLOOR_H - 3, 2.2), (11, FLOOR_H - 2.5, 1.6), (15, FLOOR_H - 4, 1.2)):
        c.paint(c.ellipse(x, y, r, r * 0.8), BRICK_DARK, 0.55)    # crumbs of the lost brick
    return c.image()


@sprite(W + "floor_base.png", group="world",
        note="the row's base under its 39 floor bricks, as wide as a row piece: where a brick was knocked "
             "out or blasted away the floor is still walked on, and shows this bed with its cracks; "
             "tiles seamlessly side by side")
def floor_base():
    c = Canvas(PIECE_W, FLOOR_H, ss=2)
    c.paint(c.full(), c.vgrad(hexc("#d3bd98"), hexc("#a98f6d")))
    c.paint(c.rect(0, 0, PIECE_W, 3.5), hexc("#7d664c"), 0.55)            # the recess the bricks sat in
    c.paint(c.rect(0, FLOOR_H - 1.2, PIECE_W, FLOOR_H), MORTAR_DARK)      # the floor's lower edge
    rng = np.random.default_rng(11)
    for k in range(39):  # one crack and a few crumbs per brick position, away from the seam
        x = k * FLOOR_W + FLOOR_W / 2 + rng.uniform(-4, 4)
        pts = [(x, 2.5)]
        for y in (9, 16, 23):
            pts.append((pts[-1][0] + rng.uniform(-3.5, 3.5), y + rng.uniform(-2, 2)))
        c.paint(c.line(pts, 1.0), hexc("#6b553e"), 0.75)
        for _ in range(2):
            cx, cy = k * FLOOR_W + rng.uniform(3, FLOOR_W - 3), FLOOR_H - rng.uniform(3.5, 7)
            c.paint(c.ellipse(cx, cy, rng.uniform(1.0, 1.8), rng.uniform(0.8, 1.3)), BRICK_DARK, 0.55)
    return c.image()


@sprite(W + "row_piece.png", group="world", frame=True,
        note="the row piece's own picture: transparent by design, it gives the piece its size "
             "(13 cells of 51 px, 240 px high); see Row layout")
def row_piece():
    return Canvas(PIECE_W, ROW_H, ss=1).image()


@sprite(W + "debris_brick.png", group="world",
        note="`wallDropLETSUP`: a falling brick knocked out of a row or a wall")
def debris_brick():
    c = Canvas(22, 14)
    m = c.rrect(2, 2, 20, 12, 2.5)
    c.shape(m, BRICK, BRICK_DARK, 1.4, shade=BRICK_DARK, light=BRICK_LIGHT, depth=2.2)
    return c.image()


# ---- walls ---------------------------------------------------------------------------------------
@sprite(W + "wall_0.png", pivot="centre (base at bottom edge)", group="world",
        note="`wallSprite[0]`: brick pillar, stands on the floor")
def wall_0():
    c = Canvas(WALL_W, WALL_H)
    body = c.rrect(3, 3, WALL_W - 3, WALL_H - 2, 4)
    c.paint(c.dilate(body, 2), hexc("#7e2f1f"))
    c.paint(body, MORTAR)
    rows = 6
    h = (WALL_H - 5) / rows
    for r in range(rows):
        y0 = 3 + r * h + 0.8
        y1 = 3 + (r + 1) * h - 0.8
        off = 0 if r % 2 == 0 else (WALL_W - 6) / 4
        xs = [3 - off + k * (WALL_W - 6) / 2 for k in range(4)]
        for x0 in xs:
            m = c.rrect(x0 + 0.8, y0, x0 + (WALL_W - 6) / 2 - 0.8, y1, 2) * body
            c.paint(m, hexc("#c9553a") if (r + int(x0)) % 3 else BRICK)
            c.paint(c.rim(m, 0, -2) * body, BRICK_DARK)
            c.paint(c.rim(m, 0, 1.5) * c.erode(m, 0.5), BRICK_LIGHT)
    c.paint(c.rrect(3, 3, WALL_W - 3, 9, 3), hexc("#f3b48f"))
    c.paint(c.rrect(3, 7, WALL_W - 3, 9, 0), hexc("#c9553a"), 0.5)
    return c.image()


@sprite(W + "wall_1.png", pivot="centre (base at bottom edge)", group="world",
        note="`wallSprite[1]`: stack of stones")
def wall_1():
    c = Canvas(WALL_W, WALL_H)
    stones = [(4, 52, 42, 78, 9), (6, 28, 40, 54, 9), (9, 4, 37, 30, 9)]
    for x0, y0, x1, y1, r in stones:
        m = c.rrect(x0, y0, x1, y1, r)
        c.shape(m, STONE, STONE_DARK, 2.0, shade=STONE_DARK, light=STONE_LIGHT, depth=4)
        c.paint(c.line([(x0 + 8, y0 + 9), (x0 + 13, y0 + 13), (x0 + 11, y0 + 18)], 1.3), STONE_DARK, 0.7)
    return c.image()


@sprite(W + "wall_2.png", pivot="centre (base at bottom edge)", group="world",
        note="`wallSprite[2]`: two wooden crates")
def wall_2():
    c = Canvas(WALL_W, WALL_H)
    for y0 in (41, 3):
        x0, x1, y1 = 4, WALL_W - 4, y0 + 36
        m = c.rrect(x0, y0, x1, y1, 4)
        c.shape(m, WOOD, WOOD_DARK, 2.0, shade=WOOD_DARK, light=WOOD_LIGHT, depth=3)
        inner = c.rrect(x0 + 5, y0 + 5, x1 - 5, y1 - 5, 2)
        c.paint(inner, hexc("#b67638"))
        brace = c.line([(x0 + 6, y1 - 6), (x1 - 6, y0 + 6)], 5, round_caps=False) * inner
        c.paint(brace, WOOD_LIGHT)
        c.paint(c.rim(brace, 0, -1.5), WOOD_DARK, 0.6)
        for x, y in ((x0 + 3, y0 + 3), (x1 - 3, y0 + 3), (x0 + 3, y1 - 3), (x1 - 3, y1 - 3)):
            c.paint(c.ellipse(x, y, 1.3), WOOD_DARK)
    return c.image()


# ---- fruit ---------------------------------------------------------------------------------------
def _leaf(c, x, y, angle, length=9, width=4.5):
    a = math.radians(angle)
    dx, dy = math.cos(a), math.sin(a)
    nx, ny = -dy, dx
    pts = [(x, y), (x + dx * length * 0.5 + nx * width, y + dy * length * 0.5 + ny * width),
           (x + dx * length, y + dy * length),
           (x + dx * length * 0.5 - nx * width * 0.6, y + dy * length * 0.5 - ny * width * 0.6)]
    m = c.poly(pts)
    c.shape(m, GREEN, GREEN_DARK, 1.3)
    c.paint(c.line([(x, y), (x + dx * length * 0.8, y + dy * length * 0.8)], 0.8), GREEN_DARK, 0.8)


def _shine(c, x, y, rx, ry):
    c.paint(c.ellipse(x, y, rx, ry), WHITE, 0.75)


def _stem(c, pts, w=2.2):
    c.paint(c.line(pts, w + 1.6), hexc("#5a3a22"))
    c.paint(c.line(pts, w), hexc("#8a5a33"))


@sprite(W + "fruit_0.png", group="world", note="`fruitSprite[0]`: apple")
def fruit_apple():
    c = Canvas(FRUIT, FRUIT)
    m = np.maximum(c.ellipse(16, 26, 12, 14), c.ellipse(28, 26, 12, 14))
    m = m * (1 - c.ellipse(22, 11, 4, 3))
    _stem(c, [(22, 14), (23, 7), (25, 4)])
    c.shape(m, RED, RED_DARK, 2.0, shade=RED_DARK, light=RED_LIGHT, depth=4)
    _shine(c, 13, 20, 3, 5)
    _leaf(c, 24, 8, -25)
    return c.image()


@sprite(W + "fruit_1.png", group="world", note="`fruitSprite[1]`: banana")
def fruit_banana():
    c = Canvas(FRUIT, FRUIT)
    outer = c.ellipse(22, 14, 20, 24)
    inner = c.ellipse(25, 8, 19, 23)
    m = outer * (1 - inner) * (c.rect(0, 14, FRUIT, FRUIT))
    m = np.maximum(m, c.ellipse(5, 20, 3, 4) * c.rect(0, 14, FRUIT, FRUIT))
    c.shape(m, YELLOW, YELLOW_DARK, 2.0, shade=YELLOW_DARK, light=YELLOW_LIGHT, depth=3)
    c.paint(c.ellipse(40, 22, 2.5, 3), hexc("#6b4a22"))
    c.paint(c.ellipse(4, 18, 2, 2.2), hexc("#6b4a22"))
    return c.image()


@sprite(W + "fruit_2.png", group="world", note="`fruitSprite[2]`: cherries")
def fruit_cherries():
    c = Canvas(FRUIT, FRUIT)
    _stem(c, [(13, 28), (20, 12), (26, 5)], 1.6)
    _stem(c, [(31, 30), (28, 14), (26, 5)], 1.6)
    _leaf(c, 26, 6, 10, 10, 4)
    for x, y in ((13, 31), (31, 33)):
        m = c.ellipse(x, y, 9, 9)
        c.shape(m, hexc("#d8334a"), hexc("#8e1f35"), 2.0, shade=hexc("#9e2238"), light=RED_LIGHT, depth=3)
        _shine(c, x - 3, y - 3, 2, 2.6)
    return c.image()


@sprite(W + "fruit_3.png", group="world", note="`fruitSprite[3]`: grapes")
def fruit_grapes():
    c = Canvas(FRUIT, FRUIT)
    _stem(c, [(22, 10), (23, 4)], 2)
    _leaf(c, 23, 7, -20, 10, 4.5)
    spots = [(15, 15), (22, 14), (29, 15), (12, 22), (19, 22), (26, 22), (33, 22),
             (16, 29), (23, 29), (30, 29), (19, 36), (26, 36)]
    union = c.empty()
    for x, y in spots:
        union = np.maximum(union, c.ellipse(x, y, 5.2))
    c.paint(c.dilate(union, 1.8), PURPLE_DARK)
    for x, y in spots:
        m = c.ellipse(x, y, 5.2)
        c.paint(m, PURPLE)
        c.paint(c.rim(m, 0, -1.8), PURPLE_DARK, 0.8)
        c.paint(c.ellipse(x - 1.6, y - 1.8, 1.3, 1.6), PURPLE_LIGHT)
    return c.image()


@sprite(W + "fruit_4.png", group="world", note="`fruitSprite[4]`: orange")
def fruit_orange():
    c = Canvas(FRUIT, FRUIT)
    m = c.ellipse(22, 25, 16)
    c.shape(m, ORANGE, ORANGE_DARK, 2.0, shade=ORANGE_DARK, light=ORANGE_LIGHT, depth=4)
    rng = np.random.default_rng(4)
    for _ in range(12):
        a, r = rng.uniform(0, 2 * math.pi), rng.uniform(4, 12)
        c.paint(c.ellipse(22 + r * math.cos(a), 25 + r * math.sin(a), 0.7), ORANGE_DARK, 0.5)
    _shine(c, 16, 19, 3.5, 4.5)
    c.paint(c.ellipse(22, 10, 2, 1.6), GREEN_DARK)
    _leaf(c, 22, 9, -30, 11, 4.5)
    return c.image()


@sprite(W + "fruit_5.png", group="world", note="`fruitSprite[5]`: pear")
def fruit_pear():
    c = Canvas(FRUIT, FRUIT)
    m = np.maximum(c.ellipse(22, 30, 14, 12), c.ellipse(22, 17, 8, 10))
    _stem(c, [(22, 9), (24, 3)], 2)
    c.shape(m, hexc("#b9de52"), hexc("#6f9a2b"), 2.0, shade=hexc("#86b23a"), light=hexc("#e3f6a0"), depth=4)
    _shine(c, 16, 25, 3, 5)
    _leaf(c, 23, 6, 15, 9, 4)
    return c.image()


@sprite(W + "fruit_6.png", group="world", note="`fruitSprite[6]`: watermelon slice")
def fruit_melon():
    c = Canvas(FRUIT, FRUIT)
    cx, cy, r = 22, 12, 20
    rind = c.pieslice(cx, cy, r, 0, 180)
    c.paint(c.dilate(rind, 2), GREEN_DARK)
    c.paint(rind, GREEN)
    white = c.pieslice(cx, cy, r - 3.2, 0, 180)
    c.paint(white, hexc("#eaf7c9"))
    flesh = c.pieslice(cx, cy, r - 5.2, 0, 180)
    c.paint(flesh, hexc("#ff5d6c"))
    c.paint(c.rect(2, 12, 42, 14.5) * flesh, hexc("#ff8e95"))
    for x, y in ((14, 19), (22, 23), (30, 19), (18, 26), (26, 26), (22, 17)):
        c.paint(c.ellipse(x, y, 1.1, 1.8), INK)
    return c.image()


# ---- bombs ---------------------------------------------------------------------------------------
def _star(c, cx, cy, r_out, r_in, n, rot):
    pts = []
    for i in range(2 * n):
        r = r_out if i % 2 == 0 else r_in
        a = rot + i * math.pi / n
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return c.poly(pts)


def _bomb(frame):
    c = Canvas(BOMB_W, BOMB_H)
    body_c, body_d, body_l = hexc("#3c3a5a"), hexc("#22213a"), hexc("#6c6a94")
    fuse = [(26, 18), (28, 12), (33, 9), (37, 8)]
    c.paint(c.line(fuse, 3.6), hexc("#5a3a22"))
    c.paint(c.line(fuse, 2.2), hexc("#c79a5b"))
    m = c.ellipse(22, 36, 17)
    pulse = [0.0, 0.12, 0.25, 0.12, 0.0][frame]
    c.shape(m, mix(body_c, RED, pulse), INK, 2.0, shade=body_d, depth=4)
    c.paint(c.ellipse(15, 29, 4, 5.5), body_l, 0.9)
    c.paint(c.ellipse(14, 27, 1.8, 2.4), WHITE, 0.8)
    cap = c.rrect(17, 16, 29, 23, 2)
    c.shape(cap, GREY, INK, 1.6, shade=GREY_DARK, depth=2)
    # The spark flickers through five sizes and turns; the sequence loops 0..4.
    size = [5.0, 6.5, 8.0, 6.5, 5.5][frame]
    rot = frame * 0.55
    sx, sy = 38, 7.5
    c.paint(c.blur(c.ellipse(sx, sy, size * 0.9), 1.5), ORANGE, 0.55)
    c.paint(_star(c, sx, sy, size, size * 0.45, 6, rot), ORANGE)
    c.paint(_star(c, sx, sy, size * 0.6, size * 0.28, 6, rot + 0.3), YELLOW)
    c.paint(c.ellipse(sx, sy, size * 0.2), WHITE)
    return c.image()


for _f in range(5):
    sprite(W + f"bomb_{_f}.png", group="world",
           note=f"`boomSprite[{_f}]`: bomb, frame {_f} of the fuse flicker (frames loop 0-4)")(
        (lambda f: lambda: _bomb(f))(_f))


# ---- explosions and smoke --------------------------------------------------------------------------
@sprite(W + "explosion.png", group="world",
        note="`boomLETSUP` explosion piece: burst shown for 2 s where a bomb went off")
def explosion():
    c = Canvas(128, 128)
    rng = np.random.default_rng(7)

    def burst(r_out, r_in, n, rot, jitter):
        pts = []
        for i in range(2 * n):
            r = (r_out if i % 2 == 0 else r_in) * (1 + rng.uniform(-jitter, jitter))
            a = rot + i * math.pi / n
            pts.append((64 + r * math.cos(a), 64 + r * math.sin(a)))
        return c.poly(pts)

    outer = burst(60, 38, 11, 0.1, 0.12)
    c.paint(c.dilate(outer, 2.5), RED_DARK)
    c.paint(outer, RED)
    c.paint(burst(46, 28, 9, 0.4, 0.15), ORANGE)
    c.paint(burst(32, 19, 8, 0.2, 0.15), YELLOW)
    c.paint(c.ellipse(64, 64, 13), YELLOW_LIGHT)
    for _ in range(7):
        a, r = rng.uniform(0, 2 * math.pi), rng.uniform(34, 50)
        c.paint(_star(c, 64 + r * math.cos(a), 64 + r * math.sin(a), 5, 1.6, 4, a), WHITE, 0.9)
    return c.image()


def _puff(c, blobs, fill, outline, shade, light):
    union = c.empty()
    for x, y, r in blobs:
        union = np.maximum(union, c.ellipse(x, y, r))
    c.shape(union, fill, outline, 2.0, shade=shade, light=light, depth=max(3, c.h * 0.1))
    return union


@sprite(W + "smoke.png", group="world", note="smoke puff over a blackened brick or a crash")
def smoke():
    c = Canvas(64, 48)
    _puff(c, [(20, 30, 13), (34, 22, 15), (47, 30, 12), (32, 34, 12)],
          hexc("#b7b4c2"), hexc("#6e6a7e"), hexc("#8e8a9e"), hexc("#e2e0ea"))
    return c.image()


# ---- water -----------------------------------------------------------------------------------------
@sprite(W + "water.png", pivot="centre (surface near the top edge)", group="world",
        note="water under the lowest row; tiles seamlessly side by side (wave period 60 px)")
def water():
    w, h = 600, 140
    c = Canvas(w, h, ss=2)
    xs = np.arange(c.W, dtype=np.float32) / c.ss
    ys = np.arange(c.H, dtype=np.float32)[:, None] / c.ss
    surface = 14 + 4 * np.sin(xs * 2 * math.pi / 60)
    m = (ys >= surface[None, :]).astype(np.float32)
    c.paint(m, c.vgrad(WATER, WATER_DARK, 10, h))
    foam = ((ys >= surface[None, :] - 1.5) & (ys < surface[None, :] + 3.5)).astype(np.float32)
    c.paint(foam, WATER_LIGHT)
    for y, a in ((48, 0.35), (86, 0.25), (118, 0.18)):
        band = np.abs(ys - (y + 3 * np.sin(xs * 2 * math.pi / 60 + y))) < 1.2
        dash = (np.sin(xs * 2 * math.pi / 100 + y) > 0.4)[None, :]
        c.paint((band & dash).astype(np.float32), WATER_LIGHT, a)
    return c.image()


@sprite(W + "splash.png", pivot="centre (base at bottom edge)", group="world",
        note="`upWater`: splash shown where the hero fell into the water")
def splash():
    c = Canvas(150, 120)
    jets = c.empty()
    bx, by = 75, 108
    for ang, dist, r in ((-62, 62, 8), (-32, 80, 10), (0, 90, 12), (32, 80, 10), (62, 62, 8)):
        a = math.radians(ang)
        hx, hy = bx + dist * math.sin(a), by - dist * math.cos(a)
        nx, ny = math.cos(a), math.sin(a)
        jets = np.maximum(jets, c.ellipse(hx, hy, r))
        jets = np.maximum(jets, c.poly([(bx - 5 * nx, by - 5 * ny), (hx - r * nx, hy - r * ny),
                                        (hx + r * nx, hy + r * ny), (bx + 5 * nx, by + 5 * ny)]))
    m = np.maximum(jets, c.ellipse(bx, 110, 62, 10))
    c.shape(m, WATER, WATER_DARK, 2.5, shade=WATER_DARK, light=WATER_LIGHT, depth=5)
    c.paint(c.erode(jets, 4) * c.rect(0, 0, 150, 96), WATER_LIGHT, 0.5)
    for x, y, r in ((14, 44, 4.5), (136, 44, 4.5), (48, 10, 4), (102, 10, 4), (75, 3, 2.5)):
        c.shape(c.ellipse(x, y, r), WATER_LIGHT, WATER_DARK, 1.5)
    return c.image()


# ---- scenery -----------------------------------------------------------------------------------------
@sprite(W + "sky.png", pivot="centre", group="scenery", backdrop=SCREENS[0][1],
        note="`Sky`: haze and sun over the level colour (camera background); covers the view with "
             "margin and follows the camera vertically")
def sky():
    w, h = VIEW_W + 60, VIEW_H + 40
    c = Canvas(w, h, ss=1)
    ys = (np.arange(h, dtype=np.float32) + 0.5)[:, None] * np.ones((1, w), np.float32)
    c.paint(np.clip((ys / h - 0.25) / 0.75, 0, 1) ** 1.6, WHITE, 0.7)
    glow = c.radial((1.0, 0.98, 0.85), (1, 1, 1), 440, 190, 200)
    d = np.sqrt((np.arange(w)[None, :] - 440.0) ** 2 + (np.arange(h)[:, None] - 190.0) ** 2)
    c.paint(np.clip(1 - d / 200, 0, 1) ** 2, glow, 0.55)
    c2 = Canvas(w, h)
    sun = c2.ellipse(440, 190, 46)
    c2.shape(sun, hexc("#fff3b0"), None, shade=hexc("#ffe27a"), depth=6)
    img = c.image()
    img.alpha_composite(c2.image())
    return img


@sprite(W + "cloud_0.png", group="scenery", note="`Cloud1`: the large cloud")
def cloud_0():
    c = Canvas(260, 110)
    _puff(c, [(50, 72, 32), (100, 50, 42), (160, 46, 38), (210, 70, 32), (130, 78, 30), (80, 82, 24)],
          WHITE, hexc("#b9cde6"), hexc("#dde8f6"), None)
    return c.image()


@sprite(W + "cloud_1.png", group="scenery", note="`Cloud2`: the small cloud")
def cloud_1():
    c = Canvas(190, 86)
    _puff(c, [(40, 56, 25), (82, 38, 32), (128, 44, 28), (156, 58, 22), (100, 62, 22)],
          WHITE, hexc("#b9cde6"), hexc("#dde8f6"), None)
    return c.image()


def _mountain(variant):
    """A tintable mountain range: near-white fill, grey shadow faces, white snow; the ridge is a sum
    of whole-period waves so that the picture tiles seamlessly side by side."""
    w, h = 1600, 420
    c = Canvas(w, h, ss=2)
    xs = (np.arange(c.W, dtype=np.float32) + 0.5) / c.ss
    t = xs / w * 2 * math.pi
    if variant == 0:      # rolling hills
        ridge = 0.55 + 0.14 * np.sin(3 * t + 0.5) + 0.06 * np.sin(7 * t + 1.3)
    elif variant == 1:    # soft peaks
        ridge = 0.45 + 0.2 * np.sin(5 * t + 0.2) + 0.07 * np.sin(9 * t + 2.0)
    elif variant == 2:    # tall snowy peaks
        base = np.abs(np.sin(4 * t + 0.3))
        ridge = 0.18 + 0.5 * (1 - base ** 0.6) + 0.05 * np.sin(17 * t)
    elif variant == 3:    # mesas
        s = np.sin(5 * t + 0.7) + 0.35 * np.sin(13 * t)
        ridge = 0.5 - 0.22 * np.tanh(3 * s)
    else:                 # sharp snowy triangles
        saw = np.abs(((6 * t / (2 * math.pi) + 0.25) % 1.0) - 0.5) * 2
        ridge = 0.2 + 0.55 * saw + 0.05 * np.sin(3 * t) + 0.03 * np.sin(17 * t)
    ridge = np.clip(ridge, 0.05, 0.95) * h   # y of the ridge, from the top
    ys = (np.arange(c.H, dtype=np.float32) + 0.5)[:, None] / c.ss
    body = (ys >= ridge[None, :]).astype(np.float32)
    c.paint(body, hexc("#e4e8f1"))
    # Shadow faces: right of every peak, under the ridge, bounded by a steep line from the peak.
    dr = np.gradient(ridge)
    shade = np.zeros_like(body)
    peaks = np.where((dr[:-1] < 0) & (dr[1:] >= 0))[0]
    valleys = np.where((dr[:-1] > 0) & (dr[1:] <= 0))[0]
    for p in peaks:
        later = valleys[valleys > p]
        v = later[0] if len(later) else len(xs) - 1
        px, py = xs[p], ridge[p]
        if ridge[v] - py < 0.12 * h:
            continue  # a bump on a slope, not a peak of its own
        span = (xs >= px) & (xs <= xs[v])
        face = (ys >= ridge[None, :]) & span[None, :] & ((xs[None, :] - px) > (ys - py) * 0.35)
        fade = np.clip((ridge[v] + 0.2 * (h - ridge[v]) - ys) / (0.6 * (ridge[v] - py) + 1), 0, 1)
        shade = np.maximum(shade, face * fade)
    c.paint(shade, hexc("#c6cddd"))
    if variant in (2, 4):
        wob = 10 * np.sin(xs * 0.09) + 6 * np.sin(xs * 0.23 + 1)
        snow_line = np.minimum(ridge + 50 + wob, ridge + 70)
        near_top = ridge < h * 0.42
        snow = (ys >= ridge[None, :]) & (ys < snow_line[None, :]) & near_top[None, :]
        c.paint(snow.astype(np.float32), WHITE)
    # A soft lighter rim along the ridge reads as the sunlit edge.
    rim = (ys >= ridge[None, :]) & (ys < ridge[None, :] + 3)
    c.paint(rim.astype(np.float32), WHITE, 0.8)
    return c.image()


for _v in range(5):
    sprite(W + f"mountain_{_v}.png", pivot="centre (base at bottom edge)", group="scenery",
           tint=MOUNTAIN_TINTS[["far", "middle", "near"][_v % 3]],
           note=f"mountain range {_v}; near-white, tinted per layer (see Palettes); "
                "tiles seamlessly side by side")((lambda v: lambda: _mountain(v))(_v))


# ---- life marker -----------------------------------------------------------------------------------
def heart_mask(c, cx, cy, s):
    m = np.maximum(c.ellipse(cx - s * 0.5, cy - s * 0.2, s * 0.55), c.ellipse(cx + s * 0.5, cy - s * 0.2, s * 0.55))
    tri = c.poly([(cx - s * 1.03, cy - s * 0.05), (cx + s * 1.03, cy - s * 0.05), (cx, cy + s * 1.05)])
    return np.maximum(m, tri)


@sprite(W + "life.png", group="hud", note="`BOOM` life marker: one spare life")
def life():
    c = Canvas(36, 34)
    m = heart_mask(c, 18, 16, 14)
    c.shape(m, RED, RED_DARK, 2.0, shade=RED_DARK, light=RED_LIGHT, depth=3.5)
    c.paint(c.ellipse(11, 11, 2.5, 3), WHITE, 0.8)
    return c.image()


@sprite(W + "ending_vignette.png", group="hud",
        note="`animateHide`: dark vignette over the view that fades in when a run is lost "
             "(animate its alpha 0 -> 1 over about 0.5 s); covers the view with margin")
def ending_vignette():
    w, h = VIEW_W + 60, VIEW_H + 40
    c = Canvas(w, h, ss=1)
    ys = (np.arange(h, dtype=np.float32) + 0.5)[:, None] / h - 0.5
    xs = (np.arange(w, dtype=np.float32) + 0.5)[None, :] / w - 0.5
    d = np.sqrt((xs * 1.25) ** 2 + (ys * 0.95) ** 2)
    c.paint(np.clip((d - 0.12) / 0.5, 0, 1) ** 0.9, INK, 0.88)
    return c.image()
