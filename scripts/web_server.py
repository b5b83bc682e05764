#!/usr/bin/env python3
"""Serves the browser build from a folder, sending each file's precompressed copy (FILE.br, then FILE.gz,
written by scripts/web.sh) with its Content-Encoding when the browser accepts it.
Usage: web_server.py FOLDER [--bind ADDRESS] [--port N] (port 0: any free one, printed)."""
import argparse
import functools
import http.server
import os

ENCODINGS = (("br", ".br"), ("gzip", ".gz"))
TYPES = {".wasm": "application/wasm", ".js": "text/javascript", ".webmanifest": "application/manifest+json"}


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, **TYPES}

    def log_message(self, *args):
        pass

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            path = os.path.join(path, "index.html")
        accepted = {part.split(";")[0].strip() for part in self.headers.get("Accept-Encoding", "").split(",")}
        for encoding, suffix in ENCODINGS:
            if encoding in accepted and os.path.isfile(path + suffix):
                return self.send_encoded(path, path + suffix, encoding)
        return super().send_head()

    def send_encoded(self, path, encoded, encoding):
        stream = open(encoded, "rb")
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(path))
        self.send_header("Content-Encoding", encoding)
        self.send_header("Content-Length", str(os.fstat(stream.fileno()).st_size))
        self.send_header("Last-Modified", self.date_time_string(int(os.path.getmtime(path))))
        self.send_header("Vary", "Accept-Encoding")
        self.end_headers()
        return stream


def serve(folder, address="127.0.0.1", port=0):
    """A threading server on (address, port) for the folder; the caller runs serve_forever."""
    return http.server.ThreadingHTTPServer((address, port), functools.partial(Handler, directory=folder))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("folder")
    parser.add_argument("--bind", default="127.0.0.1")
    parser.add_argument("--port", type=int, default=0)
    args = parser.parse_args()
    server = serve(args.folder, args.bind, args.port)
    print(f"Serving http://{args.bind}:{server.server_address[1]}/", flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
