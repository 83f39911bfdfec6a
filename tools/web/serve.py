#!/usr/bin/env python3
"""Serves the browser game (build/web) on localhost.

    tools/web/serve.py [--port PORT] [--root DIR]

Sends the cross-origin isolation headers, so that a build with threads runs too, and no cache
headers, so that a rebuilt game is what a reload gets."""

import argparse
import functools
import http.server
import pathlib


class GameHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".js": "text/javascript",
                      ".data": "application/octet-stream"}

    def end_headers(self):
        self.send_header("Cross-Origin-Opener-Policy", "same-origin")
        self.send_header("Cross-Origin-Embedder-Policy", "require-corp")
        self.send_header("Cache-Control", "no-store")
        super().end_headers()

    def log_message(self, format, *args):
        pass


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--port", type=int, default=8080)
    parser.add_argument("--root", default=str(pathlib.Path(__file__).resolve().parents[2] / "build" / "web"))
    options = parser.parse_args()
    if not (pathlib.Path(options.root) / "index.html").is_file():
        parser.error(f"{options.root}/index.html is missing: build it with ./dev web")
    handler = functools.partial(GameHandler, directory=options.root)
    with http.server.ThreadingHTTPServer(("127.0.0.1", options.port), handler) as server:
        print(f"Serving the game on http://localhost:{server.server_address[1]}/", flush=True)
        server.serve_forever()


if __name__ == "__main__":
    main()
