#!/usr/bin/python3
"""A small OpenID Connect provider for the tests, on 127.0.0.1 only.

Discovery under any path ending in /.well-known/openid-configuration, an authorization endpoint that redirects
to the client's loopback redirect address with a code, and a token endpoint that gives the configured tokens
only for that code, that redirect address and a PKCE (S256) verifier matching the challenge. When the openid
scope was asked for, the tokens include an ID token signed with RS256 (openssl) carrying the authorization
request's nonce, its key set at /jwks; --id-token-fault makes one claim or the signature wrong. Refusals with an
error_description: --refuse-authorization in the redirect, --refuse-token at the token endpoint. Every request is
written as one JSON line to the request log; the chosen port is written to the port file once it listens.
"""

import argparse
import base64
import hashlib
import http.server
import ipaddress
import json
import secrets
import subprocess
import sys
import time
import urllib.parse


def b64url(data):
    return base64.urlsafe_b64encode(data).rstrip(b"=").decode()


class SigningKey:
    """An RSA key made with the openssl command, its public half as a JWK."""

    def __init__(self, path):
        subprocess.run(["openssl", "genpkey", "-algorithm", "RSA", "-pkeyopt", "rsa_keygen_bits:2048", "-out", path],
                       check=True, capture_output=True)
        self.path = path
        modulus = subprocess.run(["openssl", "rsa", "-in", path, "-noout", "-modulus"], check=True,
                                 capture_output=True, text=True).stdout.strip().split("=", 1)[1]
        self.jwk = {"kty": "RSA", "use": "sig", "alg": "RS256", "kid": "test-key",
                    "n": b64url(bytes.fromhex(modulus)), "e": b64url((65537).to_bytes(3, "big"))}

    def sign(self, data):
        return subprocess.run(["openssl", "dgst", "-sha256", "-sign", self.path], input=data, check=True,
                              capture_output=True).stdout


def loopback(url):
    parts = urllib.parse.urlsplit(url)
    if parts.scheme != "http" or not parts.hostname:
        return False
    try:
        return ipaddress.ip_address(parts.hostname).is_loopback
    except ValueError:
        return parts.hostname == "localhost"


class Provider(http.server.BaseHTTPRequestHandler):
    options = None
    codes = {}
    refreshes = 0

    def log_message(self, format, *args):
        sys.stderr.write("%s\n" % (format % args))

    def record(self, kind, values):
        with open(self.options.request_log, "a") as log:
            log.write(json.dumps({"kind": kind, "path": self.path, "values": values}) + "\n")

    def reply(self, status, body=None, headers=()):
        data = json.dumps(body).encode() if body is not None else b""
        self.send_response(status)
        for name, value in headers:
            self.send_header(name, value)
        if body is not None:
            self.send_header("Content-Type", "application/json")
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data)

    def base(self):
        return "http://127.0.0.1:%d" % self.server.server_port

    def do_GET(self):
        url = urllib.parse.urlsplit(self.path)
        query = dict(urllib.parse.parse_qsl(url.query, keep_blank_values=True))
        if url.path.endswith("/.well-known/openid-configuration"):
            self.record("discovery", query)
            prefix = url.path[: -len("/.well-known/openid-configuration")]
            document = {
                "issuer": self.options.discovery_issuer or self.base() + prefix,
                "jwks_uri": self.base() + "/jwks",
                "authorization_endpoint": self.base() + prefix + "/authorize",
                "response_types_supported": ["code"],
                "code_challenge_methods_supported": ["S256"],
            }
            if not self.options.no_token_endpoint:
                document["token_endpoint"] = self.base() + prefix + "/token"
            self.reply(200, document)
        elif url.path == "/jwks":
            self.record("jwks", query)
            self.reply(200, {"keys": [Provider.key.jwk]})
        elif url.path.endswith("/authorize"):
            self.record("authorize", query)
            redirect = query.get("redirect_uri", "")
            valid = (
                query.get("response_type") == "code"
                and query.get("client_id") == self.options.client_id
                and query.get("code_challenge_method") == "S256"
                and query.get("code_challenge")
                and query.get("state")
                and loopback(redirect)
            )
            if not valid:
                self.reply(400, {"error": "invalid_request"})
                return
            if self.options.refuse_authorization:
                answer = {"error": "access_denied", "error_description": self.options.refuse_authorization,
                          "state": query["state"]}
            else:
                code = secrets.token_urlsafe(16)
                Provider.codes[code] = (redirect, query["code_challenge"], query.get("nonce", ""),
                                        "openid" in query.get("scope", "").split(" "))
                answer = {"code": code, "state": query["state"]}
            target = redirect + ("&" if "?" in redirect else "?") + urllib.parse.urlencode(answer)
            self.reply(302, headers=[("Location", target)])
        else:
            self.reply(404, {"error": "not_found"})

    def do_POST(self):
        url = urllib.parse.urlsplit(self.path)
        length = int(self.headers.get("Content-Length", "0"))
        form = dict(urllib.parse.parse_qsl(self.rfile.read(length).decode(), keep_blank_values=True))
        # The log keeps which fields came, never the secrets themselves.
        self.record("token", {key: ("<%d chars>" % len(value)) for key, value in form.items()})
        if not url.path.endswith("/token"):
            self.reply(404, {"error": "not_found"})
            return
        if form.get("grant_type") == "refresh_token":
            self.refresh(form)
            return
        grant = Provider.codes.pop(form.get("code", ""), None)
        verifier = form.get("code_verifier", "")
        challenge = base64.urlsafe_b64encode(hashlib.sha256(verifier.encode()).digest()).rstrip(b"=").decode()
        if (
            form.get("grant_type") != "authorization_code"
            or grant is None
            or form.get("client_id") != self.options.client_id
            or form.get("redirect_uri") != grant[0]
            or challenge != grant[1]
        ):
            self.reply(400, {"error": "invalid_grant"})
            return
        if self.options.refuse_token:
            self.reply(400, {"error": "invalid_grant", "error_description": self.options.refuse_token})
            return
        tokens = {"access_token": self.options.access_token, "token_type": "Bearer",
                  "expires_in": self.options.expires_in}
        if grant[3] and self.options.id_token_fault != "missing":
            tokens["id_token"] = self.id_token(grant[2])
        if self.options.refresh_token:
            tokens["refresh_token"] = self.options.refresh_token
            tokens["refresh_expires_in"] = self.options.refresh_expires_in
        self.reply(200, tokens, headers=[("Cache-Control", "no-store")])

    def refresh(self, form):
        if (
            not self.options.refresh_token
            or form.get("refresh_token") != self.options.refresh_token
            or form.get("client_id") != self.options.client_id
        ):
            self.reply(400, {"error": "invalid_grant"})
            return
        Provider.refreshes += 1
        tokens = {"access_token": "%s-%d" % (self.options.access_token, Provider.refreshes), "token_type": "Bearer",
                  "expires_in": self.options.expires_in, "refresh_token": self.options.refresh_token,
                  "refresh_expires_in": self.options.refresh_expires_in}
        if self.options.id_token_on_refresh:
            tokens["id_token"] = self.id_token("")
        self.reply(200, tokens, headers=[("Cache-Control", "no-store")])

    def id_token(self, nonce):
        fault = self.options.id_token_fault
        prefix = urllib.parse.urlsplit(self.path).path[: -len("/token")]
        now = int(time.time())
        claims = {
            "iss": self.base() + prefix + ("/other" if fault == "issuer" else ""),
            "sub": "alice",
            "aud": "someone-else" if fault == "audience" else self.options.client_id,
            "iat": now - (7200 if fault == "expired" else 0),
            "exp": now + (-3600 if fault == "expired" else 600),
            "nonce": "replayed-" + nonce if fault == "nonce" else nonce,
            "jti": str(Provider.refreshes),
        }
        if not nonce:
            del claims["nonce"]
        signed = b64url(json.dumps({"alg": "RS256", "typ": "JWT", "kid": "test-key"}).encode()) + "." + b64url(
            json.dumps(claims).encode())
        key = Provider.forger if fault == "signature" else Provider.key
        return signed + "." + b64url(key.sign(signed.encode()))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--port-file", required=True)
    parser.add_argument("--request-log", required=True)
    parser.add_argument("--client-id", required=True)
    parser.add_argument("--access-token", required=True)
    parser.add_argument("--refresh-token", default="")
    parser.add_argument("--key-folder", required=True)
    parser.add_argument("--id-token-fault", choices=["", "issuer", "audience", "signature", "nonce", "expired", "missing"],
                        default="")
    parser.add_argument("--discovery-issuer", default="")
    parser.add_argument("--refuse-authorization", default="")
    parser.add_argument("--refuse-token", default="")
    parser.add_argument("--expires-in", type=int, default=3600)
    parser.add_argument("--refresh-expires-in", type=int, default=86400)
    parser.add_argument("--no-token-endpoint", action="store_true")
    parser.add_argument("--id-token-on-refresh", action="store_true")
    Provider.options = parser.parse_args()
    Provider.key = SigningKey(Provider.options.key_folder + "/signing.pem")
    # The same key id under another key: what a forger would send.
    if Provider.options.id_token_fault == "signature":
        Provider.forger = SigningKey(Provider.options.key_folder + "/forger.pem")
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Provider)
    with open(Provider.options.port_file + ".part", "w") as port:
        port.write(str(server.server_port))
    import os
    os.replace(Provider.options.port_file + ".part", Provider.options.port_file)
    server.serve_forever()


if __name__ == "__main__":
    main()
