#!/usr/bin/env python3
"""Serves a folder over HTTP, or HTTPS with the given certificate, on 127.0.0.1 for the engine's tests.

--redirect /from=location answers GET /from with 302 to location.
"""
import argparse
import functools
import http.server
import ssl


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--port", type=int, required=True)
    parser.add_argument("--directory", required=True)
    parser.add_argument("--cert")
    parser.add_argument("--key")
    parser.add_argument("--redirect", action="append", default=[])
    args = parser.parse_args()
    redirects = dict(item.split("=", 1) for item in args.redirect)

    class Handler(http.server.SimpleHTTPRequestHandler):
        def do_GET(self):
            if self.path in redirects:
                self.send_response(302)
                self.send_header("Location", redirects[self.path])
                self.send_header("Content-Length", "0")
                self.end_headers()
                return
            super().do_GET()

    handler = functools.partial(Handler, directory=args.directory)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", args.port), handler)
    if args.cert:
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(args.cert, args.key)
        server.socket = context.wrap_socket(server.socket, server_side=True)
    print("serving", args.directory, "on port", args.port, flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
