#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Konchoida developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Serves the built site on 127.0.0.1 with the headers a static host should send
# (web/headers.txt): `make web-serve`.
#
#   serve-web.py SITE_DIR PORT
import functools
import http.server
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))


def read_headers(path):
    headers, types = [], {}
    with open(path, encoding='utf-8') as table:
        for line in table:
            line = line.strip()
            if not line or line.startswith('#'):
                continue
            if line.startswith('.'):
                ext, kind = line.split(' ', 1)
                types[ext] = kind
            else:
                name, value = line.split(':', 1)
                headers.append((name.strip(), value.strip()))
    return headers, types


HEADERS, TYPES = read_headers(os.path.join(HERE, '..', 'web', 'headers.txt'))


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, **TYPES}

    def end_headers(self):
        for name, value in HEADERS:
            self.send_header(name, value)
        super().end_headers()


def main():
    site, port = sys.argv[1], int(sys.argv[2])
    handler = functools.partial(Handler, directory=site)
    with http.server.ThreadingHTTPServer(('127.0.0.1', port), handler) as server:
        # Port 0 takes a free one; the line says which.
        port = server.server_address[1]
        print(f'web: serving {site} at http://127.0.0.1:{port}/ (Ctrl+C ends)', flush=True)
        try:
            server.serve_forever()
        except KeyboardInterrupt:
            pass


if __name__ == '__main__':
    main()
