"""The contact sheet docs/art/contact_sheet.png (every sprite on a neutral background, labelled) and
docs/art/scene_mockup.png (a run and a menu put together from the sprites, laid out by the numbers
in ASSETS.md), for judging the art as a whole."""
import os

from PIL import Image, ImageDraw, ImageFont

from geometry import (CELL_W, EYE, FLOOR_H, FLOOR_W, FRUIT, FULL_H, HERO, MOUTH_H, MOUTH_W, PIECE_W,
                      ROW_H, VIEW_H, VIEW_W, WALL_H, BOMB_H)
from palette import MOUNTAIN_TINTS, SCREENS, TINTS
from registry import SPRITES
import assets_doc

FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
BOLD = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
BG = (150, 152, 160, 255)
SHEET_W = 1800


def tinted(img, hx):
    """The renderer's tint: colour multiplied channel by channel."""
    r, g, b = (int(hx[i:i + 2], 16) for i in (1, 3, 5))
    ch = img.split()
    return Image.merge("RGBA", (ch[0].point(lambda v: v * r // 255), ch[1].point(lambda v: v * g // 255),
                                ch[2].point(lambda v: v * b // 255), ch[3]))


def _at(canvas, img, cx, cy):
    """Pastes img centred at (cx, cy) in image pixels (y down)."""
    canvas.alpha_composite(img, (int(round(cx - img.width / 2)), int(round(cy - img.height / 2))))


def dressed_hero(images, body=True, tint_body="#ffffff"):
    hero = Image.new("RGBA", (HERO, HERO))
    if body:
        hero.alpha_composite(tinted(images["assets/sprites/hero/body.png"], tint_body))
    else:
        full, half = images["assets/sprites/hero/brick_full.png"], images["assets/sprites/hero/brick_half.png"]
        for n, (x, y, q) in assets_doc.hero_bricks().items():
            _at(hero, full if q == 2 else half, HERO / 2 + x * 100, HERO / 2 - y * 100)
    eye = images["assets/sprites/hero/eye.png"]
    _at(hero, eye, HERO / 2 - 16, HERO / 2 - 5)
    _at(hero, eye.transpose(Image.FLIP_LEFT_RIGHT), HERO / 2 + 16, HERO / 2 - 5)
    _at(hero, images["assets/sprites/hero/mouth.png"], HERO / 2, HERO / 2 + 14)
    return hero


def _row(img, images, to_screen, r, lay, x_left):
    """Draws row r: two pieces side by side from x_left, with the given holes, wall and items."""
    row_y = r * ROW_H
    for piece in range(2):
        x0 = x_left + piece * PIECE_W
        for p in range(39):
            cell = p // 3 + 13 * piece
            x = x0 + FLOOR_W / 2 + FLOOR_W * p
            y = row_y - ROW_H / 2 - FLOOR_H / 2
            if cell in lay["holes"]:
                if r > 0 or p % 3:
                    _at(img, images["assets/sprites/world/hole.png"], *to_screen(x, y))
                continue
            name = "floor_burnt" if p + 39 * piece in lay["burnt"] else "floor_brick"
            _at(img, images[f"assets/sprites/world/{name}.png"], *to_screen(x, y))

    def cx(c):
        return x_left + CELL_W * (c + 0.5)
    if lay["wall"] is not None:
        _at(img, images[f"assets/sprites/world/wall_{lay['wall'][1]}.png"],
            *to_screen(cx(lay["wall"][0]), row_y - ROW_H / 2 + WALL_H / 2))
    for c, f in lay["fruit"]:
        _at(img, images[f"assets/sprites/world/fruit_{f}.png"], *to_screen(cx(c), row_y - ROW_H / 2 + FRUIT / 2 + 4))
    if lay["bomb"] is not None:
        _at(img, images["assets/sprites/world/bomb_2.png"],
            *to_screen(cx(lay["bomb"]), row_y - ROW_H / 2 + BOMB_H / 2 + 2))


def mockup(images):
    """A run at height 1 on level EASY: the camera on the hero's row, the ring's four rows in view
    and the water under the lowest one."""
    img = Image.new("RGBA", (VIEW_W, VIEW_H), tuple(int(SCREENS[0][1][i:i + 2], 16) for i in (1, 3, 5)) + (255,))
    _at(img, images["assets/sprites/world/sky.png"], VIEW_W / 2, VIEW_H / 2)
    cam_y = ROW_H * 1.0           # the camera follows the hero's row (height 1)

    def to_screen(x, y):          # world px, y up, origin at row 0's centre; x 0 at the hero
        return VIEW_W * 0.3 + x, VIEW_H / 2 - (y - cam_y)

    floor0 = -ROW_H / 2 - FLOOR_H        # bottom of the lowest floor
    for name, layer, lift in (("mountain_0", "far", 330), ("mountain_2", "middle", 220), ("mountain_1", "near", 90)):
        m = tinted(images[f"assets/sprites/world/{name}.png"], MOUNTAIN_TINTS[layer])
        _at(img, m, *to_screen(300, floor0 - 40 + lift + m.height / 2 - m.height * 0.35))
    _at(img, images["assets/sprites/world/cloud_0.png"], *to_screen(210, 820))
    _at(img, images["assets/sprites/world/cloud_1.png"], *to_screen(-40, 600))
    water = images["assets/sprites/world/water.png"]
    for k in range(2):
        _at(img, water, *to_screen(-VIEW_W * 0.3 + water.width * (k + 0.5), floor0 - water.height / 2 + 22))
    layouts = [  # holes (cells), wall (cell, picture), fruit (cell, picture), bomb cell, burnt positions
        dict(holes=[9], wall=None, fruit=[(4, 0)], bomb=None, burnt=[]),
        dict(holes=[], wall=(10, 1), fruit=[(7, 5)], bomb=None, burnt=[]),
        dict(holes=[2], wall=None, fruit=[], bomb=8, burnt=[22, 23, 27]),
        dict(holes=[5, 11], wall=(8, 0), fruit=[(3, 2), (13, 6)], bomb=None, burnt=[]),
    ]
    for r, lay in enumerate(layouts):
        _row(img, images, to_screen, r, lay, -VIEW_W * 0.3 - 60 * r)
    hero = dressed_hero(images, body=False)
    _at(img, hero, *to_screen(0, ROW_H - ROW_H / 2 + HERO / 2))
    _at(img, images["assets/sprites/world/smoke.png"], *to_screen(-VIEW_W * 0.3 - 120 + 51 * 8.5, 2 * ROW_H - ROW_H / 2 + 30))
    for k in range(3):
        _at(img, images["assets/sprites/world/life.png"], 30 + 40 * k, 40)
    plate = images["assets/sprites/ui/score_plate.png"]
    _at(img, plate, VIEW_W - plate.width / 2 - 10, 46)
    d = ImageDraw.Draw(img)
    d.text((VIEW_W - plate.width / 2 + 20, 44), "Score: 12", font=ImageFont.truetype(BOLD, 30),
           fill=(255, 255, 255, 255), anchor="mm")
    return img


def menu_mockup(images):
    img = Image.new("RGBA", (VIEW_W, VIEW_H), tuple(int(SCREENS[3][1][i:i + 2], 16) for i in (1, 3, 5)) + (255,))
    _at(img, images["assets/sprites/world/sky.png"], VIEW_W / 2, VIEW_H / 2)
    m = tinted(images["assets/sprites/world/mountain_3.png"], MOUNTAIN_TINTS["near"])
    _at(img, m, VIEW_W / 2 + 200, VIEW_H - m.height / 2 + 20)
    _at(img, images["assets/sprites/ui/logo.png"].resize((460, 156), Image.LANCZOS), VIEW_W / 2, 130)
    _at(img, images["assets/sprites/ui/panel.png"], VIEW_W / 2, 560)
    f = ImageFont.truetype(BOLD, 30)
    d = ImageDraw.Draw(img)
    d.text((VIEW_W / 2, 300), "MY SCORE: 12", font=f, fill=(255, 255, 255, 255), anchor="mm")
    slot = images["assets/sprites/ui/level_slot.png"]
    for k, name in enumerate(("STAR", "COMBATANT", "KNIGHT")):
        x = VIEW_W / 2 + (k - 1) * 150
        _at(img, tinted(slot, "#00ff00") if k == 0 else slot, x, 420)
        d.text((x, 460), name, font=ImageFont.truetype(BOLD, 17 if len(name) > 6 else 20),
               fill=(58, 46, 77, 255), anchor="mm")
    _at(img, dressed_hero(images, tint_body=TINTS[4][1]), VIEW_W / 2, 560)
    pill = images["assets/sprites/ui/pill_play.png"]
    _at(img, pill, VIEW_W / 2, 680)
    d.text((VIEW_W / 2 + 40, 675), "TAP TO PLAY", font=f, fill=(255, 255, 255, 255), anchor="mm")
    for k, name in enumerate(("sound_on", "music_on", "rate", "share", "leaderboard")):
        b = images[f"assets/sprites/ui/button_{name}.png"].resize((84, 84), Image.LANCZOS)
        _at(img, b, VIEW_W / 2 + (k - 2) * 96, 800)
    return img


def write(root, images):
    out = os.path.join(root, "docs", "art")
    os.makedirs(out, exist_ok=True)
    run = mockup(images)
    menu = menu_mockup(images)
    both = Image.new("RGBA", (2 * VIEW_W + 30, VIEW_H + 20), BG)
    both.alpha_composite(run, (10, 10))
    both.alpha_composite(menu, (VIEW_W + 20, 10))
    both.convert("RGB").save(os.path.join(out, "scene_mockup.png"), optimize=True)

    label = ImageFont.truetype(FONT, 13)
    title = ImageFont.truetype(BOLD, 22)
    sheet = Image.new("RGBA", (SHEET_W, 12000), BG)
    d = ImageDraw.Draw(sheet)
    y = 12
    d.text((12, y), "Quibo - contact sheet (sprites at 1x unless marked; 100 px = 1 world unit)",
           font=title, fill=(30, 30, 40, 255))
    y += 40
    sheet.alpha_composite(both, (12, y))
    y += both.height + 20

    def section(name, items):
        """items: (label, image, frame)"""
        nonlocal y
        d.text((12, y), name, font=title, fill=(30, 30, 40, 255))
        y += 32
        x, row_h = 12, 0
        for text, img, frame in items:
            cw = max(img.width, 100) + 10
            if x + cw > SHEET_W - 12:
                x, y, row_h = 12, y + row_h + 26, 0
            ox = x + (cw - img.width) // 2
            sheet.alpha_composite(img, (ox, y))
            if frame:
                d.rectangle([ox - 1, y - 1, ox + img.width, y + img.height], outline=(60, 60, 80, 255))
            d.text((x + cw / 2, y + img.height + 4), text, font=label, fill=(20, 20, 30, 255), anchor="ma")
            x += cw + 6
            row_h = max(row_h, img.height)
        y += row_h + 40

    for group, gtitle in assets_doc.GROUPS:
        items = []
        for s in (s for s in SPRITES if s.group == group):
            img = images[s.path]
            stem = os.path.basename(s.path)[:-4]
            k = 1
            if max(img.size) <= 40:
                k = 3
            elif max(img.size) <= 90:
                k = 2
            elif img.width > 800 or img.height > 700:
                k = 0.5 if img.width > 800 else 0.3
            shown = img.resize((max(1, int(img.width * k)), max(1, int(img.height * k))),
                               Image.LANCZOS if k < 1 else Image.NEAREST) if k != 1 else img
            if s.tint:
                shown = tinted(shown, s.tint)
            if s.backdrop:
                under = Image.new("RGBA", shown.size, s.backdrop)
                under.alpha_composite(shown)
                shown = under
            items.append((stem + (f" x{k:g}" if k != 1 else ""), shown, s.frame))
        section(gtitle, items)

    tints = []
    for i, (name, hx) in enumerate(TINTS):
        tints.append((f"body, tint {i} {name}", dressed_hero(images, tint_body=hx).resize((144, 144), Image.NEAREST), False))
    tints.append(("brick mode x2", dressed_hero(images, body=False).resize((144, 144), Image.NEAREST), False))
    section("Hero: body under the eight tints, and built of ten bricks", tints)
    sheet.crop((0, 0, SHEET_W, y)).convert("RGB").save(os.path.join(out, "contact_sheet.png"), optimize=True)
