#!/usr/bin/env python3
"""A file-transfer server for the chat tests, on 127.0.0.1 and a port of its own choosing.

POST <upload path> with a multipart/form-data body stores the first part and answers 200 with the file
description (application/vnd.gsma.rcs-ft-http+xml) whose data url serves it back. The path chooses how that
url and the upload itself behave:

  /upload            stored; GET /files/<id> serves the file
  /upload/<mode>     stored; the url is /<mode>/<id>, where GET behaves as:
                       fail      500
                       gone      410
                       stall     headers and half of the file, then nothing until the client gives up
                       truncate  a complete answer holding only half of the file
                       stallonce stall the first time, serve the whole file afterwards
  /endless/<id>      headers without a length, then bytes until the client hangs up (or --stall-seconds)
  /redirect/<id>?to=<url>  302 to url (percent-encoded), wherever it points
  /fail              500 once the body is read
  /stall             the body is read, then no answer until the client gives up
  /auth/upload       as /upload, for a user of --user answering an MD5 digest challenge of --realm (else 401)

With --cert and --key it speaks HTTPS, and the urls it gives are https ones.

Bodies are streamed to disk, never held in memory. Every request is logged as one JSON object a line.
"""

import argparse
import hashlib
import http.server
import json
import mmap
import os
import re
import ssl
import tempfile
import threading
import time
from urllib.parse import parse_qs, urlsplit
from xml.sax.saxutils import escape, quoteattr

CHUNK = 64 * 1024
MODES = ("fail", "gone", "stall", "truncate", "stallonce")


def parse_arguments():
    parser = argparse.ArgumentParser()
    parser.add_argument("--port-file", required=True)
    parser.add_argument("--port", type=int, default=0, help="0: one the system picks")
    parser.add_argument("--storage", required=True)
    parser.add_argument("--request-log", required=True)
    parser.add_argument("--until", default="2099-12-31T23:59:59Z")
    parser.add_argument("--stall-seconds", type=float, default=60.0)
    parser.add_argument("--realm", default="files")
    parser.add_argument("--user", action="append", default=[], help="name:password")
    parser.add_argument("--cert")
    parser.add_argument("--key")
    return parser.parse_args()


ARGS = parse_arguments()
LOG_LOCK = threading.Lock()
# A storage kept from an earlier run goes on after its files rather than over them.
COUNTER = [max((int(name) for name in os.listdir(ARGS.storage) if name.isdigit()), default=0)
           if os.path.isdir(ARGS.storage) else 0]
STALLED = set()
SCHEME = "https" if ARGS.cert else "http"


def log_request(method, path, status, size):
    with LOG_LOCK:
        with open(ARGS.request_log, "a", encoding="utf-8") as log:
            log.write(json.dumps({"method": method, "path": path, "status": status, "size": size}) + "\n")


def md5(text):
    return hashlib.md5(text.encode("utf-8")).hexdigest()


def digest_parameters(value):
    if not value.lower().startswith("digest "):
        return {}
    return {name.lower(): quoted or plain
            for name, quoted, plain in re.findall(r'(\w+)=(?:"([^"]*)"|([^,\s]*))', value[len("digest "):])}


def authorized(value, method):
    """Whether an Authorization value answers our challenge (RFC 7616, MD5, qop auth) for a known user."""
    users = dict(entry.split(":", 1) for entry in ARGS.user)
    parameters = digest_parameters(value or "")
    user = parameters.get("username")
    if user not in users or parameters.get("realm") != ARGS.realm or parameters.get("nonce") != NONCE:
        return False
    ha1 = md5("%s:%s:%s" % (user, ARGS.realm, users[user]))
    ha2 = md5("%s:%s" % (method, parameters.get("uri", "")))
    expected = md5("%s:%s:%s:%s:auth:%s" % (ha1, NONCE, parameters.get("nc", ""), parameters.get("cnonce", ""), ha2))
    return parameters.get("qop") == "auth" and parameters.get("response") == expected


NONCE = os.urandom(16).hex()


def next_id():
    with LOG_LOCK:
        COUNTER[0] += 1
        return str(COUNTER[0])


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, format, *args):  # noqa: A002 - the base class's name
        print(format % args, flush=True)

    def answer(self, status, body=b"", content_type="text/plain"):
        self.send_response(status)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Connection", "close")
        self.end_headers()
        self.wfile.write(body)
        self.close_connection = True

    def stall(self):
        # Until the client hangs up, or the bound is reached.
        deadline = time.monotonic() + ARGS.stall_seconds
        while time.monotonic() < deadline:
            try:
                self.wfile.flush()
                time.sleep(0.1)
            except OSError:
                break
        self.close_connection = True

    def read_body_to(self, out):
        length = int(self.headers.get("Content-Length", "0"))
        left = length
        while left > 0:
            data = self.rfile.read(min(CHUNK, left))
            if not data:
                break
            if out is not None:
                out.write(data)
            left -= len(data)
        return length

    def do_POST(self):
        path = self.path.split("?", 1)[0]
        if path in ("/fail", "/stall"):
            size = self.read_body_to(None)
            log_request("POST", path, 500 if path == "/fail" else 0, size)
            if path == "/fail":
                self.answer(500, b"failed on purpose")
            else:
                self.stall()
            return
        if path == "/auth/upload":
            if not authorized(self.headers.get("Authorization"), "POST"):
                size = self.read_body_to(None)
                log_request("POST", path, 401, size)
                self.send_response(401)
                self.send_header("WWW-Authenticate",
                                 'Digest realm="%s", nonce="%s", qop="auth", algorithm=MD5' % (ARGS.realm, NONCE))
                self.send_header("Content-Length", "0")
                self.send_header("Connection", "close")
                self.end_headers()
                self.close_connection = True
                return
            path = "/upload"
        mode = path[len("/upload/"):] if path.startswith("/upload/") else ""
        if path != "/upload" and mode not in MODES:
            self.read_body_to(None)
            log_request("POST", path, 404, 0)
            self.answer(404)
            return
        match = re.search(r'boundary="?([^";]+)"?', self.headers.get("Content-Type", ""))
        if not match:
            self.read_body_to(None)
            log_request("POST", path, 400, 0)
            self.answer(400)
            return
        boundary = match.group(1).encode()
        with tempfile.TemporaryFile(dir=ARGS.storage) as body:
            self.read_body_to(body)
            body.flush()
            stored = self.store_first_part(body, boundary)
        if stored is None:
            log_request("POST", path, 400, 0)
            self.answer(400)
            return
        identifier, name, content_type, size = stored
        url = "%s://127.0.0.1:%d/%s/%s" % (SCHEME, self.server.server_port, mode or "files", identifier)
        xml = ('<?xml version="1.0" encoding="UTF-8"?>\r\n'
               '<file xmlns="urn:gsma:params:xml:ns:rcs:rcs:fthttp">\r\n<file-info type="file">\r\n'
               "<file-size>%d</file-size>\r\n<file-name>%s</file-name>\r\n<content-type>%s</content-type>\r\n"
               "<data url=%s until=%s/>\r\n</file-info>\r\n</file>\r\n"
               % (size, escape(name), escape(content_type), quoteattr(url), quoteattr(ARGS.until)))
        log_request("POST", path, 200, size)
        self.answer(200, xml.encode("utf-8"), "application/vnd.gsma.rcs-ft-http+xml")

    @staticmethod
    def store_first_part(body, boundary):
        if os.fstat(body.fileno()).st_size == 0:
            return None
        with mmap.mmap(body.fileno(), 0, access=mmap.ACCESS_READ) as view:
            start = view.find(b"--" + boundary)
            headers_end = view.find(b"\r\n\r\n", start) if start >= 0 else -1
            end = view.find(b"\r\n--" + boundary, headers_end) if headers_end >= 0 else -1
            if end < 0:
                return None
            headers = view[start:headers_end].decode("utf-8", "replace")
            name_match = re.search(r'filename="([^"]*)"', headers)
            type_match = re.search(r"(?im)^content-type:\s*(\S+)", headers)
            identifier = next_id()
            with open(os.path.join(ARGS.storage, identifier), "wb") as out:
                position = headers_end + 4
                while position < end:
                    out.write(view[position:min(end, position + CHUNK)])
                    position += CHUNK
            return (identifier, name_match.group(1) if name_match else "file",
                    type_match.group(1) if type_match else "application/octet-stream", end - headers_end - 4)

    def endless(self):
        self.send_response(200)
        self.send_header("Content-Type", "application/octet-stream")
        self.send_header("Connection", "close")
        self.end_headers()
        chunk = b"x" * CHUNK
        deadline = time.monotonic() + ARGS.stall_seconds
        sent = 0
        try:
            while time.monotonic() < deadline:
                self.wfile.write(chunk)
                sent += len(chunk)
                # Some megabytes a second: a client that never stops fills no disk while a test runs.
                time.sleep(0.01)
        except OSError:
            pass
        log_request("GET", "/endless", 200, sent)
        self.close_connection = True

    def do_GET(self):
        path, _, query = self.path.partition("?")
        parts = path.strip("/").split("/")
        if len(parts) == 2 and parts[0] == "redirect":
            target = parse_qs(query).get("to", [""])[0]
            log_request("GET", path, 302, 0)
            self.send_response(302)
            self.send_header("Location", target)
            self.send_header("Content-Length", "0")
            self.send_header("Connection", "close")
            self.end_headers()
            self.close_connection = True
            return
        if len(parts) == 2 and parts[0] == "endless":
            self.endless()
            return
        if len(parts) != 2 or parts[0] not in ("files",) + MODES or not parts[1].isdigit():
            log_request("GET", path, 404, 0)
            self.answer(404)
            return
        mode, identifier = parts
        stored = os.path.join(ARGS.storage, identifier)
        if not os.path.isfile(stored):
            log_request("GET", path, 404, 0)
            self.answer(404)
            return
        if mode in ("fail", "gone"):
            status = 500 if mode == "fail" else 410
            log_request("GET", path, status, 0)
            self.answer(status)
            return
        if mode == "stallonce":
            with LOG_LOCK:
                mode = "files" if identifier in STALLED else "stall"
                STALLED.add(identifier)
        size = os.path.getsize(stored)
        sent = size if mode == "files" else size // 2
        log_request("GET", path, 200, sent)
        self.send_response(200)
        self.send_header("Content-Type", "application/octet-stream")
        self.send_header("Content-Length", str(size if mode == "stall" else sent))
        self.send_header("Connection", "close")
        self.end_headers()
        with open(stored, "rb") as source:
            left = sent
            while left > 0:
                data = source.read(min(CHUNK, left))
                if not data:
                    break
                self.wfile.write(data)
                left -= len(data)
        self.wfile.flush()
        if mode == "stall":
            self.stall()
        self.close_connection = True


def main():
    os.makedirs(ARGS.storage, exist_ok=True)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", ARGS.port), Handler)
    server.daemon_threads = True
    if ARGS.cert:
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(ARGS.cert, ARGS.key)
        server.socket = context.wrap_socket(server.socket, server_side=True)
    temporary = ARGS.port_file + ".new"
    with open(temporary, "w", encoding="utf-8") as port_file:
        port_file.write(str(server.server_port))
    os.rename(temporary, ARGS.port_file)
    server.serve_forever()


if __name__ == "__main__":
    main()
