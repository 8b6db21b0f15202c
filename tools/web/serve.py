#!/usr/bin/env python3
"""Serves the browser edition's site on 127.0.0.1 with the headers a host should send
(tools/web/headers.json): the content security policy, and caching by name (names with a digest
kept for a year, every other name checked again each time).

Usage: serve.py SITE-DIR PORT
"""

import functools
import http.server
import json
import pathlib
import re
import sys

HEADERS = json.loads((pathlib.Path(__file__).parent / "headers.json").read_text())
HASHED = re.compile(HEADERS["hashedName"])


class SiteHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, **HEADERS["types"]}

    def end_headers(self):
        path = self.path.split("?", 1)[0]
        for name, value in {**HEADERS["every"], **HEADERS["hashed" if HASHED.search(path) else "other"]}.items():
            self.send_header(name, value)
        super().end_headers()


def main() -> int:
    site, port = sys.argv[1], int(sys.argv[2])
    handler = functools.partial(SiteHandler, directory=site)
    with http.server.ThreadingHTTPServer(("127.0.0.1", port), handler) as server:
        server.serve_forever()
    return 0


if __name__ == "__main__":
    sys.exit(main())
