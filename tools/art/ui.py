"""Menu and boot pictures: round icon buttons, caption buttons, panels, level slot, loading bar,
the brick-built "Quibo" logo and the application icon."""
import math

import numpy as np
from PIL import ImageFont

from canvas import Canvas
from palette import *  # noqa: F401,F403
from registry import sprite
import skins
import world

U = "assets/sprites/ui/"
BOLD = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
BTN = 112          # round icon button, px
PILL_W, PILL_H = 320, 104


# ---- icon glyphs: masks drawn in a box of half-size s around (x, y) --------------------------------
def g_play(c, x, y, s):
    return c.poly([(x - s * 0.55, y - s * 0.75), (x + s * 0.8, y), (x - s * 0.55, y + s * 0.75)])


def g_replay(c, x, y, s):
    r, end = s * 0.66, math.radians(-70)
    ring = c.arc(x, y, r, 10, 290, s * 0.3)
    ex, ey = x + r * math.cos(end), y + r * math.sin(end)
    tx, ty = -math.sin(end), math.cos(end)          # clockwise tangent at the arc's end
    nx, ny = -ty, tx
    head = c.poly([(ex + tx * s * 0.5, ey + ty * s * 0.5),
                   (ex - tx * s * 0.1 + nx * s * 0.42, ey - ty * s * 0.1 + ny * s * 0.42),
                   (ex - tx * s * 0.1 - nx * s * 0.42, ey - ty * s * 0.1 - ny * s * 0.42)])
    return np.maximum(ring, head)


def g_star(c, x, y, s, inner=0.45):
    pts = [(x + (s if i % 2 == 0 else s * inner) * math.cos(-math.pi / 2 + i * math.pi / 5),
            y + 0.06 * s + (s if i % 2 == 0 else s * inner) * math.sin(-math.pi / 2 + i * math.pi / 5))
           for i in range(10)]
    return c.poly(pts)


def g_share(c, x, y, s):
    a, b, d = (x + s * 0.55, y - s * 0.6), (x - s * 0.55, y), (x + s * 0.55, y + s * 0.6)
    m = np.maximum(c.line([a, b, d], s * 0.16), c.ellipse(*a, s * 0.3))
    return np.maximum(np.maximum(m, c.ellipse(*b, s * 0.3)), c.ellipse(*d, s * 0.3))


def g_podium(c, x, y, s):
    m = c.rrect(x - s * 0.95, y + s * 0.0, x - s * 0.33, y + s * 0.8, s * 0.08)
    m = np.maximum(m, c.rrect(x - s * 0.3, y - s * 0.4, x + s * 0.3, y + s * 0.8, s * 0.08))
    m = np.maximum(m, c.rrect(x + s * 0.33, y + s * 0.2, x + s * 0.95, y + s * 0.8, s * 0.08))
    return np.maximum(m, g_star(c, x, y - s * 0.8, s * 0.32))


def g_people(c, x, y, s):
    m = c.empty()
    for dx, k in ((-0.45, 0.8), (0.45, 0.8), (0.0, 1.0)):
        hx, r = x + dx * s, s * 0.26 * k
        m = np.maximum(m, c.ellipse(hx, y - s * 0.35 * k, r))
        m = np.maximum(m, c.pieslice(hx, y + s * 0.62, s * 0.5 * k, 180, 360))
    return m


def g_wifi(c, x, y, s):
    m = c.ellipse(x, y + s * 0.62, s * 0.16)
    for r in (0.45, 0.85, 1.25):
        m = np.maximum(m, c.arc(x, y + s * 0.62, s * r, 225, 315, s * 0.2))
    return m


def g_speaker(c, x, y, s):
    return np.maximum(c.rrect(x - s * 0.85, y - s * 0.3, x - s * 0.35, y + s * 0.3, s * 0.06),
                      c.poly([(x - s * 0.5, y - s * 0.3), (x + s * 0.05, y - s * 0.78),
                              (x + s * 0.05, y + s * 0.78), (x - s * 0.5, y + s * 0.3)]))


def g_sound_on(c, x, y, s):
    m = g_speaker(c, x - s * 0.1, y, s)
    for r in (0.42, 0.78):
        m = np.maximum(m, c.arc(x - s * 0.05, y, s * r, -50, 50, s * 0.16))
    return m


def g_cross(c, x, y, s, w=0.24):
    return np.maximum(c.line([(x - s, y - s), (x + s, y + s)], s * w * 2),
                      c.line([(x + s, y - s), (x - s, y + s)], s * w * 2))


def g_sound_off(c, x, y, s):
    return np.maximum(g_speaker(c, x - s * 0.2, y, s), g_cross(c, x + s * 0.55, y, s * 0.3, 0.3))


def g_note(c, x, y, s):
    m = np.maximum(c.ellipse(x - s * 0.5, y + s * 0.55, s * 0.3, s * 0.24),
                   c.ellipse(x + s * 0.45, y + s * 0.4, s * 0.3, s * 0.24))
    m = np.maximum(m, c.rect(x - s * 0.3, y - s * 0.65, x - s * 0.17, y + s * 0.55))
    m = np.maximum(m, c.rect(x + s * 0.62, y - s * 0.8, x + s * 0.75, y + s * 0.4))
    return np.maximum(m, c.poly([(x - s * 0.3, y - s * 0.62), (x + s * 0.75, y - s * 0.85),
                                 (x + s * 0.75, y - s * 0.55), (x - s * 0.3, y - s * 0.32)]))


def g_music_on(c, x, y, s):
    return g_note(c, x, y, s)


def g_music_off(c, x, y, s):
    slash = c.line([(x - s * 0.9, y - s * 0.9), (x + s * 0.9, y + s * 0.9)], s * 0.4)
    return np.maximum(g_note(c, x, y, s) * (1 - c.dilate(slash, s * 0.12)),
                      c.line([(x - s * 0.85, y - s * 0.85), (x + s * 0.85, y + s * 0.85)], s * 0.2))


def g_shirt(c, x, y, s):
    m = c.poly([(x - s * 0.35, y - s * 0.8), (x - s * 0.95, y - s * 0.45), (x - s * 0.7, y - s * 0.05),
                (x - s * 0.5, y - s * 0.15), (x - s * 0.5, y + s * 0.85), (x + s * 0.5, y + s * 0.85),
                (x + s * 0.5, y - s * 0.15), (x + s * 0.7, y - s * 0.05), (x + s * 0.95, y - s * 0.45),
                (x + s * 0.35, y - s * 0.8)])
    return m * (1 - c.ellipse(x, y - s * 0.82, s * 0.24, s * 0.2))


def g_next(c, x, y, s):
    return np.maximum(c.line([(x - s * 0.75, y), (x + s * 0.15, y)], s * 0.42, round_caps=True),
                      c.poly([(x - s * 0.05, y - s * 0.75), (x + s * 0.85, y), (x - s * 0.05, y + s * 0.75)]))


def g_prev(c, x, y, s):
    return np.flip(g_next(c, c.w - x, y, s), axis=1)


def g_close(c, x, y, s):
    return g_cross(c, x, y, s * 0.62, 0.28)


def g_heart_plus(c, x, y, s):
    h = world.heart_mask(c, x, y, s * 0.72)
    plus = np.maximum(c.rect(x - s * 0.1, y - s * 0.45, x + s * 0.1, y + s * 0.35),
                      c.rect(x - s * 0.4, y - s * 0.15, x + s * 0.4, y + s * 0.05))
    return h * (1 - plus)


def g_video(c, x, y, s):
    screen = c.rrect(x - s * 0.95, y - s * 0.62, x + s * 0.95, y + s * 0.62, s * 0.2)
    return screen * (1 - g_play(c, x + s * 0.05, y, s * 0.42))


def g_drop(c, x, y, s):
    d = np.maximum(c.ellipse(x, y + s * 0.25, s * 0.6),
                   c.poly([(x - s * 0.52, y + s * 0.0), (x, y - s * 0.95), (x + s * 0.52, y + s * 0.0)]))
    return d * (1 - c.ellipse(x - s * 0.22, y + s * 0.3, s * 0.14, s * 0.2))


def g_cycle(c, x, y, s):
    a = c.arc(x, y, s * 0.66, 200, 340, s * 0.26)
    b = c.arc(x, y, s * 0.66, 20, 160, s * 0.26)
    ha = c.poly([(x + s * 0.3, y - s * 0.95), (x + s * 0.95, y - s * 0.45), (x + s * 0.25, y - s * 0.2)])
    hb = c.poly([(x - s * 0.3, y + s * 0.95), (x - s * 0.95, y + s * 0.45), (x - s * 0.25, y + s * 0.2)])
    return np.maximum.reduce([a, b, ha, hb])


def g_rank(c, x, y, s):
    """Trophy cup."""
    cup = c.pieslice(x, y - s * 0.55, s * 0.62, 0, 180)
    cup = np.maximum(cup, c.rect(x - s * 0.62, y - s * 0.8, x + s * 0.62, y - s * 0.5))
    handles = np.maximum(c.arc(x - s * 0.62, y - s * 0.45, s * 0.28, 90, 270, s * 0.14),
                         c.arc(x + s * 0.62, y - s * 0.45, s * 0.28, 270, 450, s * 0.14))
    stem = c.rect(x - s * 0.1, y - s * 0.0, x + s * 0.1, y + s * 0.5)
    foot = c.rrect(x - s * 0.45, y + s * 0.45, x + s * 0.45, y + s * 0.78, s * 0.08)
    return np.maximum.reduce([cup, handles, stem, foot])


# ---- button bodies ------------------------------------------------------------------------------
def _button_body(c, x0, y0, x1, y1, r, family, lip=7):
    light, base, dark = FAMILY[family]
    face = c.rrect(x0, y0, x1, y1 - lip, r)
    whole = c.rrect(x0, y0, x1, y1, r)
    c.drop_shadow(whole, 0, 3, 3, 0.28)
    c.paint(c.dilate(whole, 2.5), mix(dark, INK, 0.45))
    c.paint(whole, dark)
    c.paint(face, base)
    c.paint(c.rim(face, 0, 5) * c.erode(face, 3), light, 0.9)
    c.paint(c.rrect(x0 + r * 0.6, y0 + 5, x0 + r * 1.5, y0 + 9, 2), WHITE, 0.55)
    return face


def _glyph(c, m, family):
    dark = FAMILY[family][2]
    c.paint(c.shift(c.dilate(m, 2), 0, 2.5), mix(dark, INK, 0.5), 0.85)
    c.paint(m, WHITE)


def icon_button(glyph, family, size=BTN):
    c = Canvas(size, size)
    pad = 4
    _button_body(c, pad, pad, size - pad, size - pad, size * 0.26, family)
    _glyph(c, glyph(c, size / 2, size / 2 - 4, size * 0.27), family)
    return c.image()


ICONS = [  # file stem, glyph, colour family, the control it is for
    ("replay", g_replay, "green", "`REPLAY` play again after a run"),
    ("rate", g_star, "yellow", "`VOTE` rate the game"),
    ("share", g_share, "blue", "share a screenshot"),
    ("leaderboard", g_rank, "orange", "show the leaderboard"),
    ("community", g_people, "purple", "open the community page"),
    ("wifi", g_wifi, "teal", "network settings (`OpenSetting`)"),
    ("sound_on", g_sound_on, "teal", "`imgSOUND`: sound effects on"),
    ("sound_off", g_sound_off, "grey", "sound effects off (the menu also fades the image to alpha 0.268)"),
    ("music_on", g_music_on, "teal", "`imgMUSIC`: music on"),
    ("music_off", g_music_off, "grey", "music off"),
    ("skin", g_shirt, "pink", "open the customisation panel (`SettingGame`)"),
    ("next", g_next, "orange", "next sprite / `LEVEL` arrow (mirror with x scale -1) / boot `Next`"),
    ("prev", g_prev, "orange", "previous sprite"),
    ("close", g_close, "red", "close a panel"),
    ("part", g_cycle, "blue", "`SettingNextWallOption`: select the next part"),
    ("colour", g_drop, "pink", "`SettingNextColor`: next tint"),
    ("life", g_heart_plus, "red", "`ADSButton` extra life, icon form"),
    ("video", g_video, "purple", "watch an advertisement for lives"),
    ("play", g_play, "green", "play, icon form"),
    ("podium", g_podium, "yellow", "scores / best score badge"),
]

for _stem, _g, _fam, _note in ICONS:
    sprite(U + f"button_{_stem}.png", group="ui", note=_note)(
        (lambda g, f: lambda: icon_button(g, f))(_g, _fam))


def pill_button(glyph, family):
    c = Canvas(PILL_W, PILL_H)
    _button_body(c, 4, 4, PILL_W - 4, PILL_H - 4, 40, family, lip=9)
    light, base, dark = FAMILY[family]
    disc = c.ellipse(56, PILL_H / 2 - 5, 34)
    c.paint(disc, dark, 0.35)
    _glyph(c, glyph(c, 56, PILL_H / 2 - 5, 22), family)
    return c.image()


PILLS = [
    ("play", g_play, "green", "`PLAY` / `txtTAP`: the play control; caption right of the icon "
                              "(text box x 100-300 px, y 16-80 px)"),
    ("skin", g_shirt, "purple", "customisation control with `txtSkin` caption"),
    ("life", g_heart_plus, "pink", "`ADSButton` with `txtAdsButton` and `txtAdsView` captions (two lines)"),
    ("live", g_heart_plus, "red", "`LIVE` control with `txtLIVE` caption"),
]
for _stem, _g, _fam, _note in PILLS:
    sprite(U + f"pill_{_stem}.png", group="ui", note=_note)((lambda g, f: lambda: pill_button(g, f))(_g, _fam))


# ---- panels, slot, plates, bar ----------------------------------------------------------------------
def _panel(w, h, title_band=True):
    c = Canvas(w, h)
    body = c.rrect(6, 6, w - 6, h - 8, 28)
    c.drop_shadow(body, 0, 5, 5, 0.3)
    c.paint(c.dilate(body, 3), INK_SOFT)
    c.paint(body, CREAM)
    c.paint(c.rim(body, 0, -7), CREAM_DARK)
    inner = c.rrect(18, 18, w - 18, h - 22, 18)
    c.paint(c.dilate(inner, 1.5) * (1 - inner), CREAM_DARK, 0.9)
    if title_band:
        band = c.rrect(18, 18, w - 18, 84, 18) * inner
        c.paint(band, BRICK)
        c.paint(c.rim(band, 0, -5), BRICK_DARK)
        for x in range(18, w - 18, 36):
            c.paint(c.rect(x, 50, x + 1.2, 84) * band, BRICK_DARK, 0.5)
            c.paint(c.rect(x + 18, 18, x + 19.2, 50) * band, BRICK_DARK, 0.5)
        c.paint(c.rect(18, 50, w - 18, 51.2) * band, BRICK_DARK, 0.5)
    return c.image()


@sprite(U + "panel.png", group="ui",
        note="large menu panel (`OptionPanel`, `GameOverPanel`, `SettingPanel`); brick title band "
             "at the top (y 18-84 px) for a heading")
def panel():
    return _panel(500, 640)


@sprite(U + "panel_small.png", group="ui", note="small panel: score box, dialogs")
def panel_small():
    return _panel(500, 260)


@sprite(U + "level_slot.png", group="ui",
        note="`spriteOptionHARDON`: a level slot, light neutral greys made for the menu's green tint")
def level_slot():
    # The menu tints the slot pure green, so only each grey's lightness shows: a soft body, a darker
    # star that stands out of its plate, and the lightest band under the level's name and lives, where
    # the dark text sits.
    c = Canvas(150, 190)
    m = c.rrect(6, 6, 144, 182, 22)
    c.drop_shadow(m, 0, 4, 3, 0.25)
    c.paint(c.dilate(m, 2.5), GREY)
    c.paint(m, hexc("#d2d6d2"))
    c.paint(c.rim(m, 0, -8), GREY_LIGHT)
    c.paint(c.rim(m, 0, 5) * c.erode(m, 3), hexc("#e6e9e6"))
    c.paint(c.rrect(16, 16, 134, 74, 14), hexc("#e9ece9"))
    c.paint(g_star(c, 75, 44, 20) * 1.0, hexc("#8f978f"))
    c.paint(c.rrect(11, 86, 139, 177, 14), hexc("#f4f6f4"))
    return c.image()


@sprite(U + "score_plate.png", group="ui", note="plate behind `txtScore` / `txtCurrentScore`")
def score_plate():
    c = Canvas(360, 90)
    m = c.rrect(4, 4, 356, 84, 40)
    c.paint(c.dilate(m, 2.5), INK_SOFT)
    c.paint(m, INK, 0.82)
    c.paint(c.rim(m, 0, 5) * c.erode(m, 3), INK_SOFT, 0.9)
    c.paint(g_star(c, 44, 44, 22), YELLOW)
    c.paint(c.rim(g_star(c, 44, 44, 22), 0, -3), YELLOW_DARK)
    return c.image()


@sprite(U + "cover.png", group="ui",
        note="`hidenGround`: full-view cover shown while the run's scene loads; stretch or place as is")
def cover():
    c = Canvas(600, 1000, ss=1)
    c.paint(c.full(), c.vgrad(hexc("#4c3d66"), INK))
    return c.image()


LOADING_FILL_W = 5


@sprite(U + "loading_frame.png", group="boot",
        note="loading bar frame; the fill's left end sits at x = 12 px, its window is 396 x 28 px")
def loading_frame():
    c = Canvas(420, 52)
    outer = c.rrect(2, 2, 418, 50, 24)
    window = c.rrect(12, 12, 408, 40, 14)
    c.paint(c.dilate(outer, 1.5), INK)
    c.paint(outer * (1 - window), CREAM)
    c.paint(c.rim(outer, 0, -4) * (1 - window), CREAM_DARK)
    c.paint(window, INK, 0.35)
    c.paint(c.dilate(window, 1.2) * (1 - window), INK_SOFT)
    return c.image()


@sprite(U + "loading_fill.png", pivot="left middle", group="boot",
        note="`loadingObj`: 5 px wide on purpose; the boot scene scales it by 1 + 1.1054 n for n "
             "entries, so 70 catalogue entries fill the 396 px window (5 x 78.4 = 392 px)")
def loading_fill():
    c = Canvas(LOADING_FILL_W, 28, ss=1)
    c.paint(c.full(), c.vgrad(GREEN_LIGHT, GREEN_DARK, 2, 26))
    c.paint(c.rect(0, 4, LOADING_FILL_W, 8), WHITE, 0.5)
    return c.image()


# ---- logo and icon ----------------------------------------------------------------------------------
LETTERS = {  # block letters on a grid of half-brick units; rows 0-9, x-height from row 3
    "Q": ["..######...", ".########..", "###....###.", "##......##.", "##......##.", "##......##.",
          "###....###.", ".########..", "..#########", ".........##"],
    "u": ["", "", "", "##....##", "##....##", "##....##", "##....##", "########", ".#######"],
    "i": ["##", "##", "", "##", "##", "##", "##", "##", "##"],
    "b": ["##......", "##......", "##......", "#######.", "########", "##....##", "##....##",
          "########", "#######."],
    "o": ["", "", "", ".######.", "########", "##....##", "##....##", "########", ".######."],
}


@sprite(U + "logo.png", group="ui", note="title logo \"Quibo\" built of bricks in running bond")
def logo():
    unit, row_h, gap, rows = 12, 15, 2, 10
    grid = []
    for ch in "Quibo":
        rows_ = LETTERS[ch]
        width = max(len(r) for r in rows_)
        grid.append([r.ljust(width, ".") for r in rows_ + [""] * (rows - len(rows_))])
    cols = sum(len(g[0]) for g in grid) + gap * (len(grid) - 1)
    bitmap = np.zeros((rows, cols), bool)
    x = 0
    for g in grid:
        for r, line in enumerate(g):
            for k, ch in enumerate(line):
                bitmap[r, x + k] = ch == "#"
        x += len(g[0]) + gap
    w, h = cols * unit + 24, rows * row_h + 30
    ox, oy = 12, 10
    c = Canvas(w, h)
    rng = np.random.default_rng(3)
    bricks = []
    for r in range(rows):
        k = -(r % 2)   # odd courses start half a brick to the left: running bond
        while k < cols:
            units = [u for u in (k, k + 1) if 0 <= u < cols and bitmap[r, u]]
            if units:
                bricks.append((ox + units[0] * unit, oy + r * row_h, ox + (units[-1] + 1) * unit, oy + (r + 1) * row_h))
            k += 2
    union = c.empty()
    for x0, y0, x1, y1 in bricks:
        union = np.maximum(union, c.rect(x0, y0, x1, y1))
    c.drop_shadow(union, 0, 7, 4, 0.35)
    c.paint(c.dilate(union, 4), INK)
    c.paint(union, MORTAR_DARK)
    for x0, y0, x1, y1 in bricks:
        m = c.rrect(x0 + 1.2, y0 + 1.2, x1 - 1.2, y1 - 1.2, 3)
        c.paint(m, [BRICK, hexc("#e87a4a"), hexc("#d85d3a"), hexc("#f08a55")][rng.integers(0, 4)])
        c.paint(c.rim(m, 0, -3), BRICK_DARK)
        c.paint(c.rim(m, 0, 2.2) * c.erode(m, 0.8), BRICK_LIGHT)
    return c.image()


def hero_face(k, body_i=0, eye_i=0, mouth_i=0):
    """A dressed hero (body, two eyes, mouth) drawn k times the sprite size, as placed in the
    scene (see the hero's notes in ASSETS.md); used by the icon and the contact sheet."""
    from geometry import EYE as E, HERO as S, MOUTH_W as MW, MOUTH_H as MH
    parts = Canvas(S, S, scale=k)
    eye = skins.eye(eye_i, k)
    for img, x, y in ((skins.body(body_i, k), 0, 0),
                      (eye, S / 2 - 16 - E / 2, S / 2 - 5 - E / 2),
                      (eye.transpose(0), S / 2 + 16 - E / 2, S / 2 - 5 - E / 2),
                      (skins.mouth(mouth_i, k), S / 2 - MW / 2, S / 2 + 14 - MH / 2)):
        parts.paste(Canvas.layer(img, scale=k), x, y)
    return parts.image()


@sprite(U + "app_icon_256.png", group="icon", note="application icon for the .desktop entry, 256 px")
def app_icon():
    c = Canvas(256, 256)
    bg = c.rrect(0, 0, 256, 256, 56)
    c.paint(bg, c.vgrad(SKY, SKY_DEEP))
    c.paint(c.ellipse(196, 62, 26) * bg, hexc("#fff3b0"))
    for x, y, r in ((40, 70, 18), (62, 60, 22), (86, 72, 16)):
        c.paint(c.ellipse(x, y, r) * bg, WHITE, 0.9)
    floor = c.rect(0, 196, 256, 256) * bg
    c.paint(floor, MORTAR)
    for r, y in enumerate((198, 226)):
        off = 0 if r % 2 else 24
        for x in range(-off, 256, 48):
            m = c.rrect(x + 2, y + 2, x + 46, y + 26, 4) * bg
            c.paint(m, BRICK)
            c.paint(c.rim(m, 0, -4), BRICK_DARK)
            c.paint(c.rim(m, 0, 3) * c.erode(m, 1.5), BRICK_LIGHT)
    hero = hero_face(2.2)
    c.paint(c.ellipse(128, 199, 74, 9), INK, 0.3)
    c.paste(Canvas.layer(hero), 128 - hero.width / 2, 200 - hero.height)
    return c.image()
