"""The list of every picture the generators make, with what a scene needs to know to place it.

Each generator function is registered with `@sprite(path, pivot, group, note)`; `build_all.py` runs
them all, and the same records write assets/ASSETS.md and the contact sheet, so the table and the
files cannot drift apart. Paths are relative to the repository root.
"""
from dataclasses import dataclass
from typing import Callable, Optional

PPU = 100  # pixels per world unit, for every sprite of the game


@dataclass
class Sprite:
    path: str
    make: Callable
    pivot: str
    group: str
    note: str
    tint: Optional[str] = None  # renderer tint to show on the contact sheet, "#rrggbb"
    frame: bool = False         # draw a frame on the sheet (the picture is transparent by design)
    backdrop: Optional[str] = None  # colour to show it over on the sheet, "#rrggbb"


SPRITES = []


def sprite(path, pivot="centre", group="world", note="", tint=None, frame=False, backdrop=None):
    def wrap(fn):
        SPRITES.append(Sprite(path, fn, pivot, group, note, tint, frame, backdrop))
        return fn
    return wrap


def register(path, fn, **kw):
    """For generated families (content skins): registers fn under path."""
    sprite(path, **kw)(fn)
