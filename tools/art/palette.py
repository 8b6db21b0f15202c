"""The one palette every picture of the game is drawn from.

Colours are (r, g, b) floats 0..1. Each family has a light, base and dark tone: fills use the base,
the soft outline and the bottom rim use the dark tone, the top rim the light tone.
"""


def hexc(h):
    h = h.lstrip("#")
    return tuple(int(h[i:i + 2], 16) / 255.0 for i in (0, 2, 4))


def mix(a, b, t):
    return tuple(x + (y - x) * t for x, y in zip(a, b))


INK = hexc("#3a2e4d")          # darkest outline, pupils, glyph shadows
INK_SOFT = hexc("#5b4b6e")
WHITE = hexc("#ffffff")
CREAM = hexc("#fff6e4")
CREAM_DARK = hexc("#e9d6b4")

BRICK = hexc("#e0683f")
BRICK_LIGHT = hexc("#f59a6b")
BRICK_DARK = hexc("#a94427")
MORTAR = hexc("#f4dfbf")
MORTAR_DARK = hexc("#c9ab86")

CHAR = hexc("#3b3640")         # blackened brick
CHAR_LIGHT = hexc("#5e5560")
EMBER = hexc("#ff8a3d")

STONE = hexc("#a9b0c2")
STONE_LIGHT = hexc("#d3d8e4")
STONE_DARK = hexc("#6f7690")

WOOD = hexc("#c98a4b")
WOOD_LIGHT = hexc("#e6b179")
WOOD_DARK = hexc("#8a5628")

GRASS = hexc("#7ccf6b")
GRASS_LIGHT = hexc("#b2ec8f")
GRASS_DARK = hexc("#3f9152")

SKY = hexc("#8fd6ff")
SKY_DEEP = hexc("#4fa6e8")
WATER = hexc("#3aa7e3")
WATER_LIGHT = hexc("#a6ecff")
WATER_DARK = hexc("#24679f")

RED = hexc("#ef4b4b")
RED_LIGHT = hexc("#ff8f86")
RED_DARK = hexc("#b02f3e")
ORANGE = hexc("#ff9a35")
ORANGE_LIGHT = hexc("#ffc477")
ORANGE_DARK = hexc("#c8651d")
YELLOW = hexc("#ffd646")
YELLOW_LIGHT = hexc("#fff09a")
YELLOW_DARK = hexc("#d49a1c")
GREEN = hexc("#5cc65a")
GREEN_LIGHT = hexc("#a3ea8a")
GREEN_DARK = hexc("#2f8a45")
TEAL = hexc("#33c2b5")
TEAL_LIGHT = hexc("#8ff0e2")
TEAL_DARK = hexc("#1d847f")
BLUE = hexc("#4a8df0")
BLUE_LIGHT = hexc("#9cc4ff")
BLUE_DARK = hexc("#2c58ad")
PURPLE = hexc("#9a6ade")
PURPLE_LIGHT = hexc("#c9a9ff")
PURPLE_DARK = hexc("#6242a6")
PINK = hexc("#ff75a8")
PINK_LIGHT = hexc("#ffb3cf")
PINK_DARK = hexc("#c8467a")
GREY = hexc("#8c90a6")
GREY_LIGHT = hexc("#c8ccdb")
GREY_DARK = hexc("#5a5e74")

# Families by name: (light, base, dark).
FAMILY = {
    "red": (RED_LIGHT, RED, RED_DARK),
    "orange": (ORANGE_LIGHT, ORANGE, ORANGE_DARK),
    "yellow": (YELLOW_LIGHT, YELLOW, YELLOW_DARK),
    "green": (GREEN_LIGHT, GREEN, GREEN_DARK),
    "teal": (TEAL_LIGHT, TEAL, TEAL_DARK),
    "blue": (BLUE_LIGHT, BLUE, BLUE_DARK),
    "purple": (PURPLE_LIGHT, PURPLE, PURPLE_DARK),
    "pink": (PINK_LIGHT, PINK, PINK_DARK),
    "grey": (GREY_LIGHT, GREY, GREY_DARK),
    "brick": (BRICK_LIGHT, BRICK, BRICK_DARK),
    "stone": (STONE_LIGHT, STONE, STONE_DARK),
    "wood": (WOOD_LIGHT, WOOD, WOOD_DARK),
    "cream": (WHITE, CREAM, CREAM_DARK),
}

# Skin sprites are drawn in these near-white tones so that any tint of the hero's palette
# (multiplied in by the renderer) comes out clean and the shading survives it.
SKIN_LIGHT = hexc("#ffffff")
SKIN = hexc("#f1f1f4")
SKIN_SHADE = hexc("#c9cad6")
SKIN_LINE = hexc("#8d8fa3")

# Suggested scene tables (the scene owns the values; these match the art).
TINTS = [  # colorArray, index 0 leaves the sprite as drawn
    ("white", "#ffffff"), ("coral", "#ff8f7a"), ("sun", "#ffd35c"), ("leaf", "#8fe07a"),
    ("sky", "#7fd0ff"), ("ocean", "#7a93ff"), ("grape", "#c49bff"), ("rose", "#ff9ccc"),
]
SCREENS = [  # colorScreen by difficulty level 0..6, then three spare entries
    ("EASY", "#8fd6ff"), ("NORMAL", "#7cc7f2"), ("HARD", "#9fb8f5"), ("STAR", "#b9a2ef"),
    ("COMBATANT", "#f3a88a"), ("KNIGHT", "#e0798a"), ("SUPERMAN", "#5a5fa8"),
    ("spare 7", "#8fd6ff"), ("spare 8", "#8fd6ff"), ("spare 9", "#8fd6ff"),
]
# Renderer tints for the three mountain layers (the mountain pictures are near-white).
MOUNTAIN_TINTS = {"far": "#c9dcf7", "middle": "#9fc6e6", "near": "#86c98a"}
