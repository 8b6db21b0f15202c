#!/usr/bin/python3
"""Regenerates every picture and sound of the game, the sprite catalogue, assets/ASSETS.md and the
contact sheet, from the sources in this folder. Output is deterministic: running it twice gives the
same files.

Usage: tools/art/build_all.py [--no-sounds] [--no-sheet]
"""
import argparse
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.abspath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, HERE)

import registry  # noqa: E402
import world  # noqa: E402,F401  (registers its sprites)
import skins  # noqa: E402
import ui  # noqa: E402,F401
import sounds  # noqa: E402
import sheet  # noqa: E402
import assets_doc  # noqa: E402

CATALOGUE = "assets/Quibo.json"
REQUIRED_ITY, OPTIONAL_ITY = 31, 10


def catalogue():
    """The sprite catalogue: one member per skin sprite in kind order; the first sprite of each kind
    (the hero's default look) is required, the others optional."""
    cat = {}
    first = set()
    for key, typ, _, _ in skins.keys():
        cat[key] = {"TYP": typ, "ITY": OPTIONAL_ITY if typ in first else REQUIRED_ITY}
        first.add(typ)
    return cat


def main():
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("--no-sounds", action="store_true")
    ap.add_argument("--no-sheet", action="store_true")
    args = ap.parse_args()

    images = {}
    for s in registry.SPRITES:
        img = s.make()
        path = os.path.join(ROOT, s.path)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        img.save(path, optimize=True)
        images[s.path] = img
    with open(os.path.join(ROOT, CATALOGUE), "w", encoding="utf-8") as f:
        json.dump(catalogue(), f, indent=2, ensure_ascii=False)
        f.write("\n")
    if not args.no_sounds:
        sounds.build(ROOT)
    assets_doc.write(ROOT, images)
    if not args.no_sheet:
        sheet.write(ROOT, images)
    print(f"{len(images)} sprites, {len(sounds.EFFECTS) + 1} sounds, catalogue of "
          f"{len(catalogue())} entries")


if __name__ == "__main__":
    main()
