#!/usr/bin/python3
"""A small account service for the tests, on 127.0.0.1 and a port of the kernel's choosing.

Endpoints under /api/ (JSON bodies):
  POST   account-creation-request-tokens     -> 201 {"token", "validation_url"}
  GET    /validate/<request token>           the user's visit to the validation page
  POST   account-creation-tokens             {"request_token"} -> 201 {"token"}; 403 until validated
  POST   accounts                            {"username", "password", "algorithm", "token"} -> 201 {"sip_uri", ...}
  POST   accounts/me/phone/request           {"phone"}   code "sent" (see /control/outbox)
  POST   accounts/me/phone                   {"code"}
  POST   accounts/me/email/request           {"email"}
  POST   accounts/me/email                   {"code"}
  GET    accounts/me/devices                 -> [{"uuid", "name", "user_agent", "last_update"}]
  DELETE accounts/me/devices/<uuid>
The accounts/me requests need HTTP digest (realm = the SIP domain, SHA-256 or MD5) or a bearer token this
service issued. Errors: {"message", "errors": {field: [texts]}}.

POST /oauth/token (form): grant_type=refresh_token with refresh_token and client_id -> new tokens.

GET /.well-known/openid-configuration and GET /jwks: this service as an OpenID Connect provider (issuer: its URL).

For the tests: GET /control/outbox (codes sent), GET /control/requests (what came in, without secrets),
POST /control/oidc {"refresh_tokens", "jwks"}: grants and keys added once the service's URL is known.
--validation-base URL: where validation pages claim to be (default: this service), for refused addresses.
--seed FILE: {"accounts": [{"username", "password", "devices": [...], "devices_delay_ms"}],
              "access_tokens": {token: username},
              "refresh_tokens": {token: {"client_id", "username", "access_token", "expires_in", "refresh_token",
                                         "id_token"}},
              "jwks": the OpenID Connect key set served at /jwks}
  devices_delay_ms: how long the service thinks before it sends that account's device list (a slow service);
  the other requests are served meanwhile.
  "refuse_creation": a message: every account-creation request token is refused with it (503).
"""
import argparse
import hashlib
import http.server
import json
import os
import re
import secrets
import ssl
import sys
import threading
import time
import urllib.parse

ALGORITHMS = {"MD5": hashlib.md5, "SHA-256": hashlib.sha256}


def digest(algorithm, text):
    return ALGORITHMS[algorithm](text.encode()).hexdigest()


class State:
    def __init__(self, domain, seed):
        self.lock = threading.Lock()
        self.domain = domain
        self.request_tokens = {}  # token -> validated
        self.creation_tokens = set()
        self.accounts = {}  # username -> {"ha1": {alg: hex}, "devices": [...], "phone", "email", "pending"}
        self.nonces = set()
        self.access_tokens = {}  # token -> username
        self.refresh_tokens = dict(seed.get("refresh_tokens", {}))
        self.key_set = seed.get("jwks", {"keys": []})
        self.refusal = seed.get("refuse_creation", "")
        self.outbox = []
        self.requests = []
        for account in seed.get("accounts", []):
            self.add_account(account["username"], account["password"], account.get("devices", []),
                             account.get("devices_delay_ms", 0))

    def add_account(self, username, password, devices, devices_delay_ms=0):
        self.accounts[username] = {
            "ha1": {name: digest(name, f"{username}:{self.domain}:{password}") for name in ALGORITHMS},
            "devices": list(devices),
            "devices_delay_ms": devices_delay_ms,
            "phone": None,
            "email": None,
            "pending": {},
        }


def parse_digest(value):
    fields = {}
    for match in re.finditer(r'(\w+)=("((?:[^"\\]|\\.)*)"|[^,\s]+)', value):
        fields[match.group(1).lower()] = match.group(3) if match.group(3) is not None else match.group(2)
    return fields


def make_handler(state, base_url, validation_base):
    class Handler(http.server.BaseHTTPRequestHandler):
        def log_message(self, fmt, *args):
            sys.stdout.write("%s %s\n" % (self.command, self.path))
            sys.stdout.flush()

        def answer(self, status, body, headers=()):
            data = json.dumps(body).encode() if not isinstance(body, bytes) else body
            self.send_response(status)
            self.send_header("Content-Type", "application/json" if not isinstance(body, bytes) else "text/html")
            self.send_header("Content-Length", str(len(data)))
            for name, value in headers:
                self.send_header(name, value)
            self.end_headers()
            self.wfile.write(data)

        def fields_error(self, errors, status=422, message="The given data was invalid."):
            self.answer(status, {"message": message, "errors": errors})

        def read_body(self):
            length = int(self.headers.get("Content-Length") or 0)
            return self.rfile.read(length) if length else b""

        def json_body(self):
            raw = self.read_body()
            try:
                value = json.loads(raw or b"{}")
            except ValueError:
                return None
            return value if isinstance(value, dict) else None

        def record(self, **extra):
            if self.path.startswith("/control/"):
                return
            authorization = self.headers.get("Authorization") or ""
            entry = {"method": self.command, "path": self.path, "auth": authorization.split(" ", 1)[0]}
            entry.update(extra)
            state.requests.append(entry)

        def challenge(self):
            nonce = secrets.token_hex(16)
            state.nonces.add(nonce)
            headers = [("WWW-Authenticate",
                        f'Digest realm="{state.domain}", nonce="{nonce}", qop="auth", algorithm={name}')
                       for name in ("SHA-256", "MD5")]
            self.answer(401, {"message": "Authentication required"}, headers)

        def authenticated(self):
            """The account the request is signed by, or None after answering 401."""
            value = self.headers.get("Authorization") or ""
            scheme, _, rest = value.partition(" ")
            if scheme.lower() == "bearer":
                username = state.access_tokens.get(rest.strip())
                if username in state.accounts:
                    return username
            elif scheme.lower() == "digest":
                fields = parse_digest(rest)
                username = fields.get("username")
                algorithm = fields.get("algorithm", "MD5").upper().replace("SHA256", "SHA-256")
                account = state.accounts.get(username)
                if (account and algorithm in ALGORITHMS and fields.get("realm") == state.domain
                        and fields.get("nonce") in state.nonces and fields.get("uri") == self.path):
                    ha1 = account["ha1"][algorithm]
                    ha2 = digest(algorithm, f"{self.command}:{fields['uri']}")
                    if fields.get("qop") == "auth":
                        expected = digest(algorithm, ":".join(
                            [ha1, fields["nonce"], fields.get("nc", ""), fields.get("cnonce", ""), "auth", ha2]))
                    else:
                        expected = digest(algorithm, f"{ha1}:{fields['nonce']}:{ha2}")
                    if secrets.compare_digest(expected, fields.get("response", "")):
                        state.nonces.discard(fields["nonce"])
                        return username
            self.challenge()
            return None

        def do_GET(self):
            with state.lock:
                self.record()
                if self.path == "/control/outbox":
                    return self.answer(200, state.outbox)
                if self.path == "/control/requests":
                    return self.answer(200, state.requests)
                if self.path == "/.well-known/openid-configuration":
                    return self.answer(200, {"issuer": base_url, "jwks_uri": base_url + "/jwks",
                                             "token_endpoint": base_url + "/oauth/token"})
                if self.path == "/jwks":
                    return self.answer(200, state.key_set)
                if self.path.startswith("/validate/"):
                    token = self.path[len("/validate/"):]
                    if token not in state.request_tokens:
                        return self.answer(404, {"message": "Unknown request token"})
                    state.request_tokens[token] = True
                    return self.answer(200, b"<html><body>Validated</body></html>")
                if self.path == "/api/accounts/me/devices":
                    username = self.authenticated()
                    if not username:
                        return
                    devices = list(state.accounts[username]["devices"])
                    delay_ms = state.accounts[username]["devices_delay_ms"]
                else:
                    return self.answer(404, {"message": "Not found"})
            # Outside the lock, so that a slow answer holds up no other request.
            time.sleep(delay_ms / 1000)
            self.answer(200, devices)

        def do_DELETE(self):
            with state.lock:
                self.record()
                prefix = "/api/accounts/me/devices/"
                if not self.path.startswith(prefix):
                    return self.answer(404, {"message": "Not found"})
                username = self.authenticated()
                if not username:
                    return
                uuid = urllib.parse.unquote(self.path[len(prefix):])
                devices = state.accounts[username]["devices"]
                kept = [device for device in devices if device["uuid"] != uuid]
                if len(kept) == len(devices):
                    return self.answer(404, {"message": "Unknown device"})
                state.accounts[username]["devices"] = kept
                self.answer(200, {})

        def do_POST(self):
            with state.lock:
                if self.path == "/oauth/token":
                    return self.token()
                body = self.json_body()
                if self.path == "/control/oidc" and body is not None:
                    # Grants whose ID tokens name this service as their issuer, known only once it listens.
                    state.refresh_tokens.update(body.get("refresh_tokens", {}))
                    state.key_set = body.get("jwks", state.key_set)
                    return self.answer(200, {})
                self.record(fields=sorted(body.keys()) if body else [])
                if body is None:
                    return self.answer(400, {"message": "The body is not a JSON object"})
                routes = {
                    "/api/account-creation-request-tokens": self.request_token,
                    "/api/account-creation-tokens": self.creation_token,
                    "/api/accounts": self.create_account,
                    "/api/accounts/me/phone/request": lambda b: self.send_code(b, "phone"),
                    "/api/accounts/me/phone": lambda b: self.link(b, "phone"),
                    "/api/accounts/me/email/request": lambda b: self.send_code(b, "email"),
                    "/api/accounts/me/email": lambda b: self.link(b, "email"),
                }
                route = routes.get(self.path)
                if not route:
                    return self.answer(404, {"message": "Not found"})
                route(body)

        def request_token(self, _body):
            if state.refusal:
                return self.answer(503, {"message": state.refusal})
            token = secrets.token_hex(8)
            state.request_tokens[token] = False
            self.answer(201, {"token": token, "validation_url": f"{validation_base}/validate/{token}"})

        def creation_token(self, body):
            token = body.get("request_token")
            if token not in state.request_tokens:
                return self.answer(404, {"message": "Unknown request token"})
            if not state.request_tokens[token]:
                return self.answer(403, {"message": "The request token is not validated yet"})
            del state.request_tokens[token]
            creation = secrets.token_hex(8)
            state.creation_tokens.add(creation)
            self.answer(201, {"token": creation})

        def create_account(self, body):
            errors = {}
            username = body.get("username") or ""
            password = body.get("password") or ""
            if not re.fullmatch(r"[a-z0-9_.-]{3,64}", username):
                errors["username"] = ["The username is invalid."]
            elif username in state.accounts:
                errors["username"] = ["The username is already taken."]
            if len(password) < 6:
                errors["password"] = ["The password must be at least 6 characters."]
            if body.get("algorithm") not in ALGORITHMS:
                errors["algorithm"] = ["The algorithm must be MD5 or SHA-256."]
            if body.get("token") not in state.creation_tokens:
                errors["token"] = ["The account creation token is invalid."]
            if errors:
                return self.fields_error(errors)
            state.creation_tokens.discard(body["token"])
            state.add_account(username, password, [])
            self.answer(201, {"username": username, "domain": state.domain,
                              "sip_uri": f"sip:{username}@{state.domain}"})

        def send_code(self, body, kind):
            username = self.authenticated()
            if not username:
                return
            value = body.get(kind) or ""
            valid = re.fullmatch(r"\+[0-9]{6,15}", value) if kind == "phone" else re.fullmatch(r"[^@\s]+@[^@\s]+",
                                                                                              value)
            if not valid:
                return self.fields_error({kind: [f"The {kind} is invalid."]})
            code = f"{secrets.randbelow(10000):04d}"
            state.accounts[username]["pending"][kind] = (value, code)
            state.outbox.append({"account": username, "kind": kind, "to": value, "code": code})
            self.answer(200, {})

        def link(self, body, kind):
            username = self.authenticated()
            if not username:
                return
            pending = state.accounts[username]["pending"].get(kind)
            if not pending or body.get("code") != pending[1]:
                return self.fields_error({"code": ["The code is wrong."]}, message="The code is wrong.")
            state.accounts[username][kind] = pending[0]
            del state.accounts[username]["pending"][kind]
            self.answer(200, {kind: pending[0]})

        def token(self):
            form = urllib.parse.parse_qs(self.read_body().decode(), keep_blank_values=True)
            value = {key: values[0] for key, values in form.items()}
            self.record(grant_type=value.get("grant_type", ""), client_id=value.get("client_id", ""))
            if value.get("grant_type") != "refresh_token":
                return self.answer(400, {"error": "unsupported_grant_type"})
            grant = state.refresh_tokens.get(value.get("refresh_token", ""))
            if not grant or grant.get("client_id", "") != value.get("client_id", ""):
                return self.answer(400, {"error": "invalid_grant"})
            del state.refresh_tokens[value["refresh_token"]]
            state.access_tokens[grant["access_token"]] = grant.get("username", "")
            answer = {"access_token": grant["access_token"], "token_type": "Bearer",
                      "expires_in": grant.get("expires_in", 300)}
            if grant.get("id_token"):
                answer["id_token"] = grant["id_token"]
            if grant.get("refresh_token"):
                answer["refresh_token"] = grant["refresh_token"]
                state.refresh_tokens.setdefault(grant["refresh_token"], dict(grant, refresh_token=None))
            self.answer(200, answer)

    return Handler


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--port-file", required=True)
    parser.add_argument("--domain", required=True)
    parser.add_argument("--seed")
    parser.add_argument("--cert")
    parser.add_argument("--key")
    parser.add_argument("--validation-base")
    args = parser.parse_args()
    seed = {}
    if args.seed:
        with open(args.seed) as file:
            seed = json.load(file)

    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), None)
    scheme = "http"
    if args.cert:
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(args.cert, args.key)
        server.socket = context.wrap_socket(server.socket, server_side=True)
        scheme = "https"
    port = server.server_address[1]
    state = State(args.domain, seed)
    base_url = f"{scheme}://127.0.0.1:{port}"
    server.RequestHandlerClass = make_handler(state, base_url, args.validation_base or base_url)
    for name, value in seed.get("access_tokens", {}).items():
        state.access_tokens[name] = value
    temporary = args.port_file + ".tmp"
    with open(temporary, "w") as file:
        file.write(str(port))
    os.rename(temporary, args.port_file)
    print("account service on port", port, flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
