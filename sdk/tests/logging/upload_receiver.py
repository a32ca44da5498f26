#!/usr/bin/env python3
"""Takes log uploads on 127.0.0.1 for the engine's tests: a multipart/form-data POST whose file part is stored in
--directory under its file name, and answered with the stored file's address as a plain-text body; with a --status
other than 200 nothing is stored and the answer is that status. HTTPS with --cert and --key.
"""
import argparse
import email.parser
import email.policy
import http.server
import os
import ssl


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--port", type=int, required=True)
    parser.add_argument("--directory", required=True)
    parser.add_argument("--status", type=int, default=200)
    parser.add_argument("--cert")
    parser.add_argument("--key")
    args = parser.parse_args()
    scheme = "https" if args.cert else "http"

    class Handler(http.server.BaseHTTPRequestHandler):
        def do_POST(self):
            length = int(self.headers.get("Content-Length", "0"))
            body = self.rfile.read(length)
            head = ("Content-Type: " + self.headers.get("Content-Type", "") + "\r\n\r\n").encode()
            message = email.parser.BytesParser(policy=email.policy.HTTP).parsebytes(head + body)
            stored = None
            if message.is_multipart() and args.status == 200:
                for part in message.iter_parts():
                    name = part.get_filename()
                    if name:
                        stored = os.path.basename(name)
                        with open(os.path.join(args.directory, stored), "wb") as out:
                            out.write(part.get_payload(decode=True))
                        with open(os.path.join(args.directory, stored + ".type"), "w") as out:
                            out.write(part.get_content_type())
            if args.status != 200 or stored is None:
                answer = b"refused"
                self.send_response(args.status if args.status != 200 else 400)
            else:
                answer = f"{scheme}://127.0.0.1:{args.port}/uploads/{stored}\n".encode()
                self.send_response(200)
            self.send_header("Content-Type", "text/plain")
            self.send_header("Content-Length", str(len(answer)))
            self.end_headers()
            self.wfile.write(answer)

    server = http.server.ThreadingHTTPServer(("127.0.0.1", args.port), Handler)
    if args.cert:
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(args.cert, args.key)
        server.socket = context.wrap_socket(server.socket, server_side=True)
    print("taking uploads into", args.directory, "on port", args.port, flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
