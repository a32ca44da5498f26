"""Packs the plug-in as the program downloads it: the library compressed with bzip2, and the archive's SHA-256
beside it (the digest the program's build is configured with)."""
import bz2
import hashlib
import sys

library, archive = sys.argv[1], sys.argv[2]
with open(library, "rb") as source:
    packed = bz2.compress(source.read(), 9)
with open(archive, "wb") as target:
    target.write(packed)
with open(archive + ".sha256", "w", encoding="ascii") as digest:
    digest.write(hashlib.sha256(packed).hexdigest())
