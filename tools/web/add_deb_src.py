#!/usr/bin/env python3
"""Writes deb-src entries mirroring the Debian release's binary entries, so `apt-get source` works.

Reads the enabled `deb` entries of the apt sources (one-line `.list` files and deb822 `.sources`
files) whose suite belongs to this Debian release (the codename, or codename-updates/-security),
and writes the matching `deb-src` entries to one file of ours. Entries of other repositories are
left alone: they need not carry source packages. Prints what it wrote; writes nothing when the
release already has deb-src entries.

Usage: add_deb_src.py [--apt-dir /etc/apt] [--codename bookworm]
"""

import argparse
import pathlib
import sys

OUR_FILE = "quibo-deb-src.sources"
# One-line option names and their deb822 field names.
ONE_LINE_OPTIONS = {"arch": "Architectures", "signed-by": "Signed-By", "trusted": "Trusted",
                    "lang": "Languages", "target": "Targets"}


def read_codename(os_release: pathlib.Path) -> str:
    for line in os_release.read_text().splitlines():
        key, _, value = line.partition("=")
        if key == "VERSION_CODENAME":
            return value.strip().strip('"')
    raise SystemExit(f"no VERSION_CODENAME in {os_release}")


def parse_stanzas(text: str) -> list[dict[str, str]]:
    stanzas, fields, last = [], {}, None
    for line in text.splitlines() + [""]:
        if not line.strip():
            if fields:
                stanzas.append(fields)
            fields, last = {}, None
        elif line.startswith("#"):
            continue
        elif line[0] in " \t" and last:
            fields[last] += "\n" + line
        else:
            key, _, value = line.partition(":")
            last = key.strip()
            fields[last] = value.strip()
    return stanzas


def one_line_entries(text: str) -> list[dict[str, str]]:
    """`deb [options] URI suite components...` lines, as deb822 fields."""
    entries = []
    for line in text.splitlines():
        words = line.split("#", 1)[0].split()
        if not words or words[0] not in ("deb", "deb-src"):
            continue
        kind, rest = words[0], words[1:]
        options = {}
        if rest and rest[0].startswith("["):
            option_words = []
            while rest:
                word = rest.pop(0)
                option_words.append(word.strip("[]"))
                if word.endswith("]"):
                    break
            for option in filter(None, option_words):
                key, _, value = option.partition("=")
                options[ONE_LINE_OPTIONS.get(key, key)] = value
        if len(rest) < 2:
            continue
        entries.append({"Types": kind, "URIs": rest[0], "Suites": rest[1],
                        "Components": " ".join(rest[2:]), **options})
    return entries


def belongs_to_release(entry: dict[str, str], codename: str) -> bool:
    suites = entry.get("Suites", "").split()
    return any(suite == codename or suite.startswith(codename + "-") for suite in suites)


def source_entries(entries: list[dict[str, str]], codename: str) -> list[dict[str, str]]:
    release = [e for e in entries
               if e.get("Enabled", "yes").lower() != "no" and belongs_to_release(e, codename)]
    if any("deb-src" in e.get("Types", "").split() for e in release):
        return []
    wanted = []
    for entry in release:
        if "deb" in entry.get("Types", "").split():
            wanted.append({**entry, "Types": "deb-src"})
    return wanted


def render(entries: list[dict[str, str]]) -> str:
    return "\n".join("".join(f"{key}: {value}\n" for key, value in e.items()) for e in entries)


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--apt-dir", type=pathlib.Path, default=pathlib.Path("/etc/apt"))
    parser.add_argument("--codename")
    args = parser.parse_args()
    codename = args.codename or read_codename(pathlib.Path("/etc/os-release"))

    entries = []
    legacy = args.apt_dir / "sources.list"
    if legacy.is_file():
        entries += one_line_entries(legacy.read_text())
    parts = args.apt_dir / "sources.list.d"
    for path in sorted(parts.glob("*.list")) if parts.is_dir() else []:
        entries += one_line_entries(path.read_text())
    for path in sorted(parts.glob("*.sources")) if parts.is_dir() else []:
        entries += parse_stanzas(path.read_text())

    wanted = source_entries(entries, codename)
    if not wanted:
        return 0
    text = render(wanted)
    (parts / OUR_FILE).write_text(text)
    sys.stdout.write(f"wrote {parts / OUR_FILE}:\n{text}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
