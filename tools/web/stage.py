#!/usr/bin/env python3
"""Lays out the browser edition's site beside the built program (quibo.js, quibo.wasm, quibo.data):
the page (web/), the content repository (content/), the icons of the manifest, and the service
worker with the list of every file and a version made from their contents, so that a new build
replaces the cached copy.

Usage: stage.py SOURCE-ROOT SITE-DIR
"""

import hashlib
import json
import pathlib
import shutil
import sys

from PIL import Image

PAGE_FILES = ["index.html", "quibo-page.js", "quibo-screen.js", "quibo-screen.css", "manifest.webmanifest"]
ICON_SIZES = [192, 512]


def main() -> int:
    root, site = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
    for name in PAGE_FILES:
        shutil.copyfile(root / "web" / name, site / name)
    shutil.rmtree(site / "content", ignore_errors=True)
    shutil.copytree(root / "content", site / "content")

    icons = site / "icons"
    icons.mkdir(exist_ok=True)
    with Image.open(root / "assets/sprites/ui/app_icon_256.png") as icon:
        icon = icon.convert("RGBA")
        for size in ICON_SIZES:
            icon.resize((size, size), Image.LANCZOS).save(icons / f"icon-{size}.png", optimize=True)

    files = sorted(p.relative_to(site).as_posix() for p in site.rglob("*") if p.is_file() and p.name != "sw.js")
    digest = hashlib.sha256()
    for name in files:
        digest.update(name.encode() + b"\0" + (site / name).read_bytes())
    worker = (root / "web/sw.js").read_text()
    worker = worker.replace("@VERSION@", digest.hexdigest()[:16])
    worker = worker.replace("@FILES@", json.dumps(["./"] + files, indent=2))
    (site / "sw.js").write_text(worker)
    return 0


if __name__ == "__main__":
    sys.exit(main())
