"""Checks of the committed assets that the game relies on and a regeneration could break.

Run: /usr/bin/python3 -m unittest discover -s tools/art -p 'test_*.py'
"""
import json
import os
import sys
import unittest
import wave

import numpy as np
from PIL import Image

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.abspath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, HERE)

import registry  # noqa: E402
import world  # noqa: E402,F401
import skins  # noqa: E402,F401
import ui  # noqa: E402,F401
import sounds  # noqa: E402

KINDS = {"B": 12, "E": 12, "M": 10, "_": 24, "|": 12}   # minimum sprites per kind


def load_png(rel):
    return Image.open(os.path.join(ROOT, rel)).convert("RGBA")


class CatalogueTest(unittest.TestCase):
    def setUp(self):
        with open(os.path.join(ROOT, "assets", "Quibo.json"), encoding="utf-8") as f:
            self.text = f.read()
        self.cat = json.loads(self.text, object_pairs_hook=lambda pairs: pairs)

    def test_members_are_well_formed_and_unique(self):
        keys = [k for k, _ in self.cat]
        self.assertEqual(len(keys), len(set(keys)), "duplicate keys would collapse in a JSON object")
        for key, value in self.cat:
            fields = dict(value)
            # Keys become file names and are appended to the repository URL unescaped.
            self.assertRegex(key, r"^[a-z0-9_]+$")
            self.assertIn(fields["TYP"], KINDS)
            self.assertIsInstance(fields["ITY"], int)

    def test_each_kind_has_enough_sprites_and_a_required_first(self):
        by_kind = {}
        for key, value in self.cat:
            by_kind.setdefault(dict(value)["TYP"], []).append(dict(value)["ITY"])
        for typ, minimum in KINDS.items():
            self.assertGreaterEqual(len(by_kind.get(typ, [])), minimum, typ)
            self.assertGreaterEqual(by_kind[typ][0], 31, f"first {typ} sprite should be required")

    def test_catalogue_and_content_folder_match(self):
        keys = {k for k, _ in self.cat}
        files = {f[:-4] for f in os.listdir(os.path.join(ROOT, "content")) if f.endswith(".png")}
        self.assertEqual(keys, files)

    def test_skin_sprites_have_their_kind_size_and_take_a_tint(self):
        sizes = {"B": (72, 72), "E": (20, 20), "M": (30, 16), "_": (36, 18), "|": (18, 18)}
        for key, value in self.cat:
            typ = dict(value)["TYP"]
            img = load_png(f"content/{key}.png")
            self.assertEqual(img.size, sizes[typ], key)
            a = np.asarray(img, np.float32) / 255
            opaque = a[:, :, 3] > 0.9
            self.assertGreater(opaque.sum(), 0, key)
            if typ in "B_|":
                # Multiplied tints need light sprites: dark ones would swallow the colour.
                self.assertGreater(a[opaque][:, :3].mean(), 0.72, key)


class SpriteFilesTest(unittest.TestCase):
    def test_every_generated_file_exists_and_none_is_stale(self):
        registered = {s.path for s in registry.SPRITES}
        for path in registered:
            self.assertTrue(os.path.exists(os.path.join(ROOT, path)), path)
        for sub in ("assets/sprites",):
            for dirpath, _, names in os.walk(os.path.join(ROOT, sub)):
                for n in names:
                    rel = os.path.relpath(os.path.join(dirpath, n), ROOT)
                    self.assertIn(rel, registered, "file no generator makes")

    def test_tiling_pictures_join_seamlessly(self):
        for rel in ["assets/sprites/world/floor_brick.png", "assets/sprites/world/floor_base.png",
                    "assets/sprites/world/water.png"] + \
                   [f"assets/sprites/world/mountain_{v}.png" for v in range(5)]:
            a = np.asarray(load_png(rel), np.float32)
            seam = np.abs(a[:, 0] - a[:, -1]).mean()
            inner = np.abs(a[:, 1:] - a[:, :-1]).mean()
            self.assertLess(seam, 3 * inner + 2, rel)


class SoundTest(unittest.TestCase):
    def test_effects_are_clean_mono_pcm_without_clipping_or_clicks(self):
        for name, _, _ in sounds.EFFECTS:
            with wave.open(os.path.join(ROOT, sounds.S, name)) as w:
                self.assertEqual((w.getnchannels(), w.getsampwidth(), w.getframerate()), (1, 2, 44100))
                x = np.frombuffer(w.readframes(w.getnframes()), "<i2").astype(np.int32)
            self.assertLess(np.abs(x).max(), 32000, name)
            self.assertLess(abs(x[0]) + abs(x[-1]), 200, name)
            self.assertLess(len(x), 2 * 44100, name)

    def test_music_loop_has_no_seam(self):
        x = sounds.music()
        self.assertEqual(len(x), sounds.LOOP_SAMPLES)
        self.assertLess(np.abs(x).max(), 0.99)
        # Across the join the wave must bend no more than it does around it: a tail cut at the end
        # instead of folded onto the start shows as a kink (a click) in the second difference.
        around = np.concatenate([x[-200:], x[:200]])
        bend = np.abs(np.diff(around, 2))
        self.assertLess(bend[198], 10 * np.median(bend))
        self.assertTrue(os.path.getsize(os.path.join(ROOT, sounds.S, "music.ogg")) > 10000)


if __name__ == "__main__":
    unittest.main()
