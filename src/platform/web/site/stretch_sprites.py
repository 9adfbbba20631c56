#!/usr/bin/env python3
"""Marks every sprite of the web build preserveAspectRatio="none", so it fills the rectangle it is drawn into in
every engine: Chromium and WebKit stretch an SVG drawn into a rectangle of another shape, but Firefox keeps its
proportions (a panel came out square with its text spilling over). The sources stay as they are; only the
build's copies change.

usage: stretch_sprites.py SPRITE_DIR
"""
import pathlib
import re
import sys

ROOT = re.compile(r"<svg\b[^>]*>")


def main(argv) -> int:
    if len(argv) != 2 or not pathlib.Path(argv[1]).is_dir():
        print(__doc__, file=sys.stderr)
        return 2
    for path in sorted(pathlib.Path(argv[1]).glob("*.svg")):
        text = path.read_text(encoding="utf-8")
        m = ROOT.search(text)
        if not m:
            print(f"stretch_sprites: {path} has no <svg> element", file=sys.stderr)
            return 1
        tag = m.group(0)
        if "preserveAspectRatio" in tag:
            continue
        path.write_text(text[: m.start()] + tag[:4] + ' preserveAspectRatio="none"' + tag[4:] + text[m.end():],
                        encoding="utf-8")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
