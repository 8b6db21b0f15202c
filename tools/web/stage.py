#!/usr/bin/env python3
"""Lays out the browser edition's site from the built program (quibo.js, quibo.wasm, quibo.data in
PROGRAM-DIR): the page (web/), the content repository (content/), the icons and screenshots of the
manifest, and the service worker with the list of files to keep and their SHA-256 digests.

The program's files, the page's script and its style sheet get names that carry their contents'
digest (quibo.0123456789abcdef.wasm), written into the files that load them, so a page can only
ever load its own program and data, and a host may keep those files forever (the headers to send
are in tools/web/headers.json). The build's name is the digest of the whole list.

Usage: stage.py SOURCE-ROOT PROGRAM-DIR SITE-DIR [--wasm-features NAME,...]
  --wasm-features: the WebAssembly features beyond the first version that the program needs (the
  page checks them before it loads anything), e.g. tail-call.
"""

import argparse
import hashlib
import json
import pathlib
import shutil
import sys

from PIL import Image

ICON_SIZES = [192, 512]
# The manifest's screenshots: phone-sized pictures of the browser edition.
SCREENSHOTS = {"menu": "docs/screenshots/web_menu_en.png", "run": "docs/screenshots/web_run.png"}
# The features the page knows how to test (web/quibo-app.js has a probe for each).
KNOWN_FEATURES = {"tail-call"}
DIGEST_CHARS = 16


def digest(data: bytes) -> str:
    return hashlib.sha256(data).hexdigest()


def write_hashed(site: pathlib.Path, stem: str, suffix: str, data: bytes) -> str:
    name = f"{stem}.{digest(data)[:DIGEST_CHARS]}{suffix}"
    (site / name).write_bytes(data)
    return name


def substitute(text: str, values: dict) -> str:
    for key, value in values.items():
        text = text.replace(f"@{key}@", value)
    if "@QUIBO_" in text:
        raise SystemExit("stage.py: a placeholder was left unfilled")
    return text


def main() -> int:
    parser = argparse.ArgumentParser()
    parser.add_argument("root", type=pathlib.Path)
    parser.add_argument("program", type=pathlib.Path)
    parser.add_argument("site", type=pathlib.Path)
    parser.add_argument("--wasm-features", default="")
    options = parser.parse_args()
    root, program, site = options.root, options.program, options.site
    features = [name for name in options.wasm_features.split(",") if name]
    unknown = set(features) - KNOWN_FEATURES
    if unknown:
        print(f"stage.py: no probe for the WebAssembly features {sorted(unknown)}", file=sys.stderr)
        return 2

    # A fresh tree: files of an earlier build never linger under names nothing loads.
    shutil.rmtree(site, ignore_errors=True)
    site.mkdir(parents=True)
    engine = {suffix: write_hashed(site, "quibo", suffix, (program / f"quibo{suffix}").read_bytes())
              for suffix in (".js", ".wasm", ".data")}
    build = digest("".join(engine.values()).encode())[:DIGEST_CHARS]

    app = substitute((root / "web/quibo-app.js").read_text(), {
        "QUIBO_BUILD": build,
        "QUIBO_ENGINE_FILES": json.dumps({"quibo.js": engine[".js"], "quibo.wasm": engine[".wasm"],
                                          "quibo.data": engine[".data"]}),
        "QUIBO_WASM_FEATURES": json.dumps(features),
        "QUIBO_GPU_WORKER": write_hashed(site, "quibo-gpu", ".js", (root / "web/quibo-gpu.js").read_bytes()),
    })
    page = {
        "QUIBO_STYLE": write_hashed(site, "quibo", ".css", (root / "web/quibo.css").read_bytes()),
        "QUIBO_SCREEN_STYLE": write_hashed(site, "quibo-screen", ".css", (root / "web/quibo-screen.css").read_bytes()),
        "QUIBO_SCREEN_SCRIPT": write_hashed(site, "quibo-screen", ".js", (root / "web/quibo-screen.js").read_bytes()),
        "QUIBO_APP_SCRIPT": write_hashed(site, "quibo-app", ".js", app.encode()),
        "QUIBO_PAGE_SCRIPT": write_hashed(site, "quibo-page", ".js", (root / "web/quibo-page.js").read_bytes()),
        "QUIBO_ENGINE_SCRIPT": engine[".js"],
        "QUIBO_ENGINE_WASM": engine[".wasm"],
        "QUIBO_ENGINE_DATA": engine[".data"],
    }
    (site / "index.html").write_text(substitute((root / "web/index.html").read_text(), page))
    shutil.copyfile(root / "web/manifest.webmanifest", site / "manifest.webmanifest")
    shutil.copytree(root / "content", site / "content")

    icons = site / "icons"
    icons.mkdir()
    with Image.open(root / "assets/sprites/ui/app_icon_256.png") as icon:
        icon = icon.convert("RGBA")
        for size in ICON_SIZES:
            icon.resize((size, size), Image.LANCZOS).save(icons / f"icon-{size}.png", optimize=True)
    shots = site / "screenshots"
    shots.mkdir()
    for name, source in SCREENSHOTS.items():
        shutil.copyfile(root / source, shots / f"{name}.png")

    # The service worker keeps every file. Those of the page are checked against their digests before
    # a new version is used; the content repository's may change on a live server between builds.
    files = sorted(p.relative_to(site).as_posix() for p in site.rglob("*") if p.is_file())
    precache = [{"url": name, "sha256": None if name.startswith("content/") else digest((site / name).read_bytes())}
                for name in files]
    version = digest(json.dumps(precache).encode())[:DIGEST_CHARS]
    worker = substitute((root / "web/sw.js").read_text(), {
        "QUIBO_VERSION": version,
        "QUIBO_PRECACHE": json.dumps(precache, indent=1),
    })
    (site / "sw.js").write_text(worker)
    return 0


if __name__ == "__main__":
    sys.exit(main())
