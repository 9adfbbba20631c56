#!/usr/bin/env python3
"""Writes the first screen's pictures into one JSON file, {"name": "<svg ...>", ...}, fetched from the page's
start beside the wasm: one request instead of one for each picture (on a slow line each waited for a free
connection and a round trip, and carried its own headers), and the pictures compress better together.

usage: bundle_sprites.py SPRITE_DIR OUT.json NAME...
"""
import json
import pathlib
import sys


def main(argv) -> int:
    if len(argv) < 4 or not pathlib.Path(argv[1]).is_dir():
        print(__doc__, file=sys.stderr)
        return 2
    sprites = pathlib.Path(argv[1])
    bundle = {}
    for name in argv[3:]:
        path = sprites / f"{name}.svg"
        if not path.is_file():
            print(f"bundle_sprites: the first screen's picture {path} does not exist", file=sys.stderr)
            return 1
        bundle[name] = path.read_text(encoding="utf-8")
    pathlib.Path(argv[2]).write_text(json.dumps(bundle, separators=(",", ":"), ensure_ascii=False) + "\n",
                                     encoding="utf-8")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
