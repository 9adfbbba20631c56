#!/usr/bin/env python3
"""Writes FILE.gz and FILE.br beside every compressible file of the web build, for servers that send the
precompressed copy the browser accepts (scripts/web-serve.sh does).

usage: precompress.py SITE_DIR

Both copies are made at the strongest setting once, at build time, instead of by the server on every request.
A copy that would not be smaller is not written (and an old one is removed).
"""
import gzip
import pathlib
import sys

import brotli

COMPRESSIBLE = {".html", ".js", ".wasm", ".svg", ".json", ".webmanifest", ".css", ".txt", ".ttf"}


def main(argv) -> int:
    if len(argv) != 2 or not pathlib.Path(argv[1]).is_dir():
        print(__doc__, file=sys.stderr)
        return 2
    site = pathlib.Path(argv[1])
    plain = packed_gz = packed_br = 0
    for path in sorted(site.rglob("*")):
        if not path.is_file() or path.suffix not in COMPRESSIBLE:
            continue
        data = path.read_bytes()
        # mtime 0: the same build gives the same bytes (and the same ETag).
        copies = {".gz": gzip.compress(data, compresslevel=9, mtime=0),
                  ".br": brotli.compress(data, quality=11,
                                         mode=brotli.MODE_TEXT if path.suffix != ".wasm" else brotli.MODE_GENERIC)}
        plain += len(data)
        for ext, packed in copies.items():
            out = path.with_name(path.name + ext)
            if len(packed) < len(data):
                out.write_bytes(packed)
                if ext == ".gz":
                    packed_gz += len(packed)
                else:
                    packed_br += len(packed)
            elif out.exists():
                out.unlink()
    print(f"precompress: {plain} bytes of text and code, {packed_gz} gzip, {packed_br} brotli")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
