#!/usr/bin/env python3
"""Makes the browser edition's fonts: subsets of Debian's Noto fonts holding the characters the game
can show, one file per face of the fixed fallback chain (src/platform/web/bundled_fonts.cpp).

The characters: every character of the game's sources (the translated texts and the check scene's
lines are there) and of its JSON files (assets/, content/), plus the whole of the blocks a player's
text or a number may use (ASCII, Latin-1 and Latin Extended, Vietnamese, Greek, Cyrillic, Arabic,
Hebrew, Thai, general and CJK punctuation, full-width forms). Each face keeps only those of them it
has, with every OpenType layout feature, so HarfBuzz shapes Arabic and Thai as with the whole font.

Usage: fonts.py SOURCE-ROOT OUTPUT-DIR   (prints each file with its size; checks every character of
the texts has a face)
"""

import pathlib
import sys

from fontTools import subset
from fontTools.ttLib import TTCollection, TTFont

NOTO = pathlib.Path("/usr/share/fonts/truetype/noto")
CJK = pathlib.Path("/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc")
# (output file, source font, face number in a collection); the order is the fallback chain's.
FACES = [
    ("NotoSans-Regular.ttf", NOTO / "NotoSans-Regular.ttf", None),
    ("NotoSansArabic-Regular.ttf", NOTO / "NotoSansArabic-Regular.ttf", None),
    ("NotoSansHebrew-Regular.ttf", NOTO / "NotoSansHebrew-Regular.ttf", None),
    ("NotoSansThai-Regular.ttf", NOTO / "NotoSansThai-Regular.ttf", None),
    ("NotoSansCJKjp-Regular.otf", CJK, 0),
    ("NotoSansCJKkr-Regular.otf", CJK, 1),
    ("NotoSansCJKsc-Regular.otf", CJK, 2),
    ("NotoSansCJKtc-Regular.otf", CJK, 3),
]
BLOCKS = [(0x20, 0x7E), (0xA0, 0x24F), (0x370, 0x3FF), (0x400, 0x4FF), (0x590, 0x5FF), (0x600, 0x6FF),
          (0xE00, 0xE7F), (0x1E00, 0x1EFF), (0x2000, 0x206F), (0x20A0, 0x20BF), (0x2190, 0x21FF),
          (0x3000, 0x303F), (0xFF00, 0xFFEF)]


def text_characters(root: pathlib.Path) -> set[str]:
    chars: set[str] = set()
    files = [p for p in (root / "src").rglob("*") if p.suffix in (".cpp", ".h")]
    files += [p for folder in ("assets", "content") for p in (root / folder).rglob("*.json")]
    for path in files:
        chars.update(path.read_text(encoding="utf-8", errors="ignore"))
    return {c for c in chars if c.isprintable() and ord(c) >= 0x20}


def open_face(source: pathlib.Path, number):
    if number is None:
        return TTFont(source, lazy=False)
    return TTCollection(source).fonts[number]


def main() -> int:
    root, output = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
    output.mkdir(parents=True, exist_ok=True)
    texts = text_characters(root)
    wanted = {ord(c) for c in texts}
    for first, last in BLOCKS:
        wanted.update(range(first, last + 1))
    covered: set[int] = set()
    before_cjk: set[int] = set()  # what the faces before the CJK ones have: the CJK ones skip it
    options = subset.Options()
    options.layout_features = ["*"]
    options.name_IDs = ["*"]
    options.notdef_outline = True
    options.hinting = False
    options.desubroutinize = True
    for name, source, number in FACES:
        font = open_face(source, number)
        has = set(font.getBestCmap())
        keep = wanted & has
        if source == CJK:
            keep -= before_cjk
        else:
            before_cjk |= keep
        covered |= keep
        subsetter = subset.Subsetter(options)
        subsetter.populate(unicodes=sorted(keep))
        subsetter.subset(font)
        path = output / name
        font.save(path)
        print(f"{name}: {len(keep)} characters, {path.stat().st_size} bytes")
    missing = sorted(c for c in texts if ord(c) not in covered and not c.isspace())
    if missing:
        print("no face has: " + " ".join(f"U+{ord(c):04X}" for c in missing), file=sys.stderr)
    return 0


if __name__ == "__main__":
    sys.exit(main())
