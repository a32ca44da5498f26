#!/usr/bin/python3
"""Debian's glewlwyd as an OpenID Connect provider for the tests, on 127.0.0.1 only.

Makes a fresh SQLite database from the package's own schema and an RS256 signing key (openssl), writes a
configuration file, starts glewlwyd on the given port and sets it up through its administration API: an OpenID
Connect plugin instance "oidc" (code flow with PKCE, refresh tokens, issuer <base>/api/oidc), a user with a
password who has already granted the client the openid scope, and a public client with one loopback redirect
address. Writes the port file once all that is done, then runs until it is stopped.
"""

import argparse
import gzip
import http.cookiejar
import json
import os
import signal
import sqlite3
import subprocess
import sys
import time
import urllib.request

SCHEMA = "/usr/share/doc/glewlwyd/database/init.sqlite3.sql.gz"
# The package's schema makes this administrator.
ADMIN = ("admin", "password")

CONFIG = """port={port}
bind_address="127.0.0.1"
external_url="{base}"
login_url="login.html"
api_prefix="api"
allow_origin="*"
log_mode="console"
log_level="DEBUG"
cookie_secure=0
session_expiration=3600
session_key="GLEWLWYD2_SESSION_ID"
admin_session_authentication="cookie"
profile_session_authentication="cookie"
allow_multiple_user_per_session=true
login_api_enabled=true
admin_scope="g_admin"
profile_scope="g_profile"
user_module_path="/usr/lib/glewlwyd/user"
client_module_path="/usr/lib/glewlwyd/client"
user_auth_scheme_module_path="/usr/lib/glewlwyd/scheme"
plugin_module_path="/usr/lib/glewlwyd/plugin"
use_secure_connection=false
# Read even with secure connections off: files that are never opened.
secure_connection_key_file="{folder}/unused.key"
secure_connection_pem_file="{folder}/unused.pem"
hash_algorithm="SHA512"
database={{
  type="sqlite3"
  path="{folder}/glewlwyd.db"
}};
"""


class Api:
    """One session at the server: its cookie kept between requests."""

    def __init__(self, base):
        self.base = base
        self.opener = urllib.request.build_opener(urllib.request.HTTPCookieProcessor(http.cookiejar.CookieJar()))

    def call(self, method, path, body=None):
        data = json.dumps(body).encode() if body is not None else None
        request = urllib.request.Request(self.base + path, data=data, method=method,
                                         headers={"Content-Type": "application/json"})
        try:
            with self.opener.open(request, timeout=10) as reply:
                return reply.status, reply.read().decode()
        except urllib.error.HTTPError as error:
            return error.code, error.read().decode()

    def must(self, method, path, body=None):
        status, text = self.call(method, path, body)
        if status != 200:
            raise RuntimeError("%s %s answered %d: %s" % (method, path, status, text))
        return text


def run(command):
    return subprocess.run(command, check=True, capture_output=True, text=True).stdout


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--folder", required=True)
    parser.add_argument("--port", type=int, required=True)
    parser.add_argument("--port-file", required=True)
    parser.add_argument("--client-id", required=True)
    parser.add_argument("--redirect-uri", required=True)
    parser.add_argument("--user", required=True)
    parser.add_argument("--password", required=True)
    parser.add_argument("--access-token-duration", type=int, default=3600)
    options = parser.parse_args()
    folder = os.path.abspath(options.folder)
    base = "http://127.0.0.1:%d" % options.port

    database = sqlite3.connect(os.path.join(folder, "glewlwyd.db"))
    with gzip.open(SCHEMA, "rt") as schema:
        database.executescript(schema.read())
    # A scope that needs neither the password nor a scheme is never granted by a session: the password it is.
    database.execute("UPDATE g_scope SET gs_password_required=1 WHERE gs_name='openid'")
    database.commit()
    database.close()
    key = os.path.join(folder, "signing.pem")
    run(["openssl", "genpkey", "-algorithm", "RSA", "-pkeyopt", "rsa_keygen_bits:2048", "-out", key])
    public = run(["openssl", "pkey", "-in", key, "-pubout"])
    configuration = os.path.join(folder, "glewlwyd.conf")
    with open(configuration, "w") as file:
        file.write(CONFIG.format(port=options.port, base=base, folder=folder))

    server = subprocess.Popen(["/usr/bin/glewlwyd", "--config-file=" + configuration])
    signal.signal(signal.SIGTERM, lambda *_: (server.terminate(), sys.exit(0)))
    admin = Api(base)
    deadline = time.monotonic() + 20
    while True:
        if server.poll() is not None:
            sys.exit("glewlwyd ended with %d" % server.returncode)
        try:
            if admin.call("GET", "/config")[0] == 200:
                break
        except OSError:
            pass
        if time.monotonic() > deadline:
            sys.exit("glewlwyd did not answer in time")
        time.sleep(0.1)

    admin.must("POST", "/api/auth/", {"username": ADMIN[0], "password": ADMIN[1]})
    with open(key) as file:
        private = file.read()
    admin.must("POST", "/api/mod/plugin/", {
        "module": "oidc", "name": "oidc", "display_name": "OpenID Connect", "order_rank": 0, "readonly": False,
        "parameters": {
            "iss": base + "/api/oidc", "jwt-type": "rsa", "jwt-key-size": "256", "key": private, "cert": public,
            "access-token-duration": options.access_token_duration, "refresh-token-duration": 86400, "code-duration": 600,
            "refresh-token-rolling": True, "allow-non-oidc": False, "auth-type-code-enabled": True,
            "auth-type-token-enabled": False, "auth-type-id-token-enabled": False, "auth-type-none-enabled": False,
            "auth-type-password-enabled": False, "auth-type-client-enabled": False,
            "auth-type-device-enabled": False, "auth-type-refresh-enabled": True, "scope": [],
            "additional-parameters": [], "claims": [], "jwks-show": True, "subject-type": "public",
            "pkce-allowed": True, "pkce-method-plain-allowed": False, "allowed-scope": ["openid"],
            "name-claim": "on-demand", "email-claim": "no", "scope-claim": "no",
        }})
    admin.must("POST", "/api/user/", {"username": options.user, "password": options.password, "name": options.user,
                                     "scope": ["openid", "g_profile"], "enabled": True})
    admin.must("POST", "/api/client/", {"client_id": options.client_id, "name": options.client_id,
                                       "scope": ["openid"], "confidential": False, "enabled": True,
                                       "redirect_uri": [options.redirect_uri],
                                       "authorization_type": ["code", "refresh_token"]})
    # The user's consent, as given once on the provider's own pages.
    user = Api(base)
    user.must("POST", "/api/auth/", {"username": options.user, "password": options.password})
    user.must("PUT", "/api/auth/grant/" + options.client_id + "/", {"scope": "openid"})

    with open(options.port_file + ".part", "w") as file:
        file.write(str(options.port))
    os.replace(options.port_file + ".part", options.port_file)
    sys.exit(server.wait())


if __name__ == "__main__":
    main()
