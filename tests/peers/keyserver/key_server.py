#!/usr/bin/env python3
"""The end-to-end chat key server for the tests, on 127.0.0.1 and a port of its own choosing.

Users are "name@domain"; every /v1/users request answers an MD5 digest challenge of --realm for a --user first.
Bodies are JSON; keys are base64 texts. The contract is the one sdk/docs/e2e-keys.md describes:

  GET  /v1/status                                 {"algorithm": "c25519"}, no credentials needed
  PUT  /v1/users/<user>/devices/<device>          the owner publishes (or replaces) the device's bundle
  GET  /v1/users/<user>/devices/<device>          the owner reads what is published: keys and one-time pre-keys left
  POST /v1/users/<user>/devices/<device>/prekeys  the owner adds one-time pre-keys
  POST /v1/users/<user>/bundles                   any user: every device of <user>, and the bundle of each device
                                                  not listed in "known", each taking one one-time pre-key

The state is kept in memory. Every request is logged as one JSON object a line. --misdirect asked:listed makes it a
faulty server that answers the bundles of user "asked" with the devices of user "listed" (names without the domain).
"""

import argparse
import hashlib
import http.server
import json
import os
import re
import threading
from urllib.parse import unquote


def parse_arguments():
    parser = argparse.ArgumentParser()
    parser.add_argument("--port-file", required=True)
    parser.add_argument("--request-log", required=True)
    parser.add_argument("--realm", default="keys")
    parser.add_argument("--domain", required=True)
    parser.add_argument("--user", action="append", default=[], help="name:password")
    parser.add_argument("--misdirect", action="append", default=[], help="asked:listed")
    return parser.parse_args()


ARGS = parse_arguments()
LOCK = threading.Lock()
NONCE = os.urandom(16).hex()
# user -> device -> {"identityKey", "signingKey", "userSignature", "signedPreKey": {...}, "oneTimePreKeys": [{...}]}
DEVICES = {}
MISDIRECTED = {"%s@%s" % (asked, ARGS.domain): "%s@%s" % (listed, ARGS.domain)
               for asked, listed in (entry.split(":", 1) for entry in ARGS.misdirect)}
LARGEST_BODY = 1024 * 1024


def log_request(method, path, status, user):
    with open(ARGS.request_log, "a", encoding="utf-8") as log:
        log.write(json.dumps({"method": method, "path": path, "status": status, "user": user}) + "\n")


def md5(text):
    return hashlib.md5(text.encode("utf-8")).hexdigest()


def authenticated_user(value, method):
    """The "name@domain" whose digest answer (RFC 7616, MD5, qop auth) value is; None when it is not one."""
    users = dict(entry.split(":", 1) for entry in ARGS.user)
    if not value or not value.lower().startswith("digest "):
        return None
    parameters = {name.lower(): quoted or plain
                  for name, quoted, plain in re.findall(r'(\w+)=(?:"([^"]*)"|([^,\s]*))', value[len("digest "):])}
    name = parameters.get("username")
    if name not in users or parameters.get("realm") != ARGS.realm or parameters.get("nonce") != NONCE:
        return None
    ha1 = md5("%s:%s:%s" % (name, ARGS.realm, users[name]))
    ha2 = md5("%s:%s" % (method, parameters.get("uri", "")))
    expected = md5("%s:%s:%s:%s:auth:%s" % (ha1, NONCE, parameters.get("nc", ""), parameters.get("cnonce", ""), ha2))
    if parameters.get("qop") != "auth" or parameters.get("response") != expected:
        return None
    return "%s@%s" % (name, ARGS.domain)


def is_key(value):
    return isinstance(value, str) and 40 <= len(value) <= 100


def valid_prekeys(values):
    return isinstance(values, list) and all(
        isinstance(item, dict) and isinstance(item.get("id"), int) and is_key(item.get("key")) for item in values)


def valid_bundle(body):
    signed = body.get("signedPreKey")
    return (is_key(body.get("identityKey")) and is_key(body.get("signingKey")) and isinstance(signed, dict)
            and isinstance(signed.get("id"), int) and is_key(signed.get("key")) and is_key(signed.get("signature"))
            and valid_prekeys(body.get("oneTimePreKeys", [])))


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, format, *args):  # noqa: A002 - the base class's name
        print(format % args, flush=True)

    def answer(self, status, document=None, user=None):
        body = json.dumps(document).encode("utf-8") if document is not None else b""
        log_request(self.command, self.path, status, user)
        self.send_response(status)
        if status == 401:
            self.send_header("WWW-Authenticate",
                             'Digest realm="%s", nonce="%s", qop="auth", algorithm=MD5' % (ARGS.realm, NONCE))
        self.send_header("Content-Type", "application/json")
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Connection", "close")
        self.end_headers()
        self.wfile.write(body)
        self.close_connection = True

    def read_json(self):
        length = int(self.headers.get("Content-Length", "0"))
        if length > LARGEST_BODY:
            return None
        data = self.rfile.read(length) if length > 0 else b""
        try:
            body = json.loads(data.decode("utf-8")) if data else {}
        except ValueError:
            return None
        return body if isinstance(body, dict) else None

    def route(self):
        """(user, device, rest) of a /v1/users path, or None."""
        match = re.fullmatch(r"/v1/users/([^/]+)(?:/devices/([^/]+))?(/prekeys|/bundles)?", self.path.split("?", 1)[0])
        if not match:
            return None
        return unquote(match.group(1)), unquote(match.group(2)) if match.group(2) else None, match.group(3) or ""

    def handle_any(self):
        if self.command == "GET" and self.path == "/v1/status":
            self.answer(200, {"algorithm": "c25519"})
            return
        route = self.route()
        if route is None:
            self.read_json()
            self.answer(404)
            return
        user = authenticated_user(self.headers.get("Authorization"), self.command)
        body = self.read_json()
        if user is None:
            self.answer(401)
            return
        if body is None:
            self.answer(400, user=user)
            return
        owner, device, rest = route
        with LOCK:
            if rest == "/bundles" and device is None and self.command == "POST":
                self.bundles(user, owner, body)
            elif device is not None and owner != user:
                self.answer(403, user=user)
            elif device is not None and rest == "" and self.command == "PUT":
                self.publish(user, device, body)
            elif device is not None and rest == "" and self.command == "GET":
                self.describe(user, device)
            elif device is not None and rest == "/prekeys" and self.command == "POST":
                self.add_prekeys(user, device, body)
            else:
                self.answer(405, user=user)

    def publish(self, user, device, body):
        if not valid_bundle(body):
            self.answer(400, user=user)
            return
        DEVICES.setdefault(user, {})[device] = {
            "identityKey": body["identityKey"], "signingKey": body["signingKey"],
            "userSignature": body.get("userSignature", ""), "signedPreKey": body["signedPreKey"],
            "oneTimePreKeys": list(body.get("oneTimePreKeys", []))}
        self.answer(200, {"oneTimePreKeys": len(DEVICES[user][device]["oneTimePreKeys"])}, user)

    def describe(self, user, device):
        record = DEVICES.get(user, {}).get(device)
        if record is None:
            self.answer(404, user=user)
            return
        self.answer(200, {"identityKey": record["identityKey"], "signingKey": record["signingKey"],
                          "userSignature": record["userSignature"], "signedPreKey": record["signedPreKey"],
                          "oneTimePreKeys": len(record["oneTimePreKeys"])}, user)

    def add_prekeys(self, user, device, body):
        record = DEVICES.get(user, {}).get(device)
        if record is None or not valid_prekeys(body.get("oneTimePreKeys")):
            self.answer(404 if record is None else 400, user=user)
            return
        record["oneTimePreKeys"].extend(body["oneTimePreKeys"])
        self.answer(200, {"oneTimePreKeys": len(record["oneTimePreKeys"])}, user)

    def bundles(self, user, owner, body):
        known = body.get("known", [])
        if not isinstance(known, list):
            self.answer(400, user=user)
            return
        devices = []
        bundles = []
        for device, record in sorted(DEVICES.get(MISDIRECTED.get(owner, owner), {}).items()):
            listed = {"device": device, "identityKey": record["identityKey"], "signingKey": record["signingKey"],
                      "userSignature": record["userSignature"]}
            devices.append(listed)
            if device in known:
                continue
            bundle = dict(listed, signedPreKey=record["signedPreKey"])
            if record["oneTimePreKeys"]:
                bundle["oneTimePreKey"] = record["oneTimePreKeys"].pop(0)
            bundles.append(bundle)
        self.answer(200, {"devices": devices, "bundles": bundles}, user)

    do_GET = handle_any
    do_PUT = handle_any
    do_POST = handle_any


def main():
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    temporary = ARGS.port_file + ".new"
    with open(temporary, "w", encoding="utf-8") as port_file:
        port_file.write(str(server.server_port))
    os.rename(temporary, ARGS.port_file)
    server.serve_forever()


if __name__ == "__main__":
    main()
