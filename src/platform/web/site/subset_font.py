#!/usr/bin/env python3
"""Cuts the web build's font down to the characters the game can show, as WOFF2.

usage: subset_font.py FONT.ttf OUT.woff2 SOURCE_DIR...

The characters are those of every string literal in the C++ sources under the given folders (the text tables of
all three languages are among them), plus printable ASCII (digits, signs, Latin letters for numbers and names
made at run time) and the typographic signs a text may use. A phone then downloads some tens of kilobytes
instead of the whole 700 KB font.
"""
import pathlib
import re
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

# Printable ASCII, the no-break space and the signs a sum, a quote or an Uzbek word may use.
ALWAYS = {chr(c) for c in range(0x20, 0x7F)} | set("\u00a0×÷−–—…‘’“”«»ʻʼ•·°№")

LITERAL = re.compile(r'"((?:[^"\\\n]|\\.)*)"')
ESCAPE = re.compile(rb"\\(u[0-9A-Fa-f]{4}|U[0-9A-Fa-f]{8}|x[0-9A-Fa-f]{1,2}|[0-7]{1,3}|.)")
SIMPLE = {b"n": b"\n", b"t": b"\t", b"r": b"\r", b"0": b"\0"}


def decode(body: str) -> str:
    """A C++ literal's text: escapes resolved, the bytes read as UTF-8 (a stray byte is skipped)."""

    def one(m: re.Match) -> bytes:
        e = m.group(1)
        if e[:1] in (b"u", b"U"):
            return chr(int(e[1:], 16)).encode("utf-8")
        if e[:1] == b"x":
            return bytes([int(e[1:], 16)])
        if e[:1].isdigit() and e != b"0":
            return bytes([int(e, 8) & 0xFF])
        return SIMPLE.get(e, e)

    return ESCAPE.sub(one, body.encode("utf-8")).decode("utf-8", errors="ignore")


def characters(folders) -> set:
    chars = set(ALWAYS)
    for folder in folders:
        for path in sorted(pathlib.Path(folder).rglob("*")):
            if path.suffix not in (".cpp", ".h"):
                continue
            for m in LITERAL.finditer(path.read_text(encoding="utf-8")):
                chars |= {c for c in decode(m.group(1)) if c.isprintable() or c == "\u00a0"}
    return chars


def main(argv) -> int:
    if len(argv) < 4:
        print(__doc__, file=sys.stderr)
        return 2
    font_path, out_path, folders = argv[1], argv[2], argv[3:]
    for folder in folders:
        if not pathlib.Path(folder).is_dir():
            print(f"subset_font: no source folder {folder}", file=sys.stderr)
            return 2
    chars = characters(folders)
    font = TTFont(font_path)
    cmap = font.getBestCmap()
    missing = sorted(c for c in chars if ord(c) not in cmap and c not in ALWAYS)
    if missing:
        # Shown as the browser's fallback glyph in every build; worth knowing, not worth failing for.
        print("subset_font: the font has no glyph for " + " ".join(f"U+{ord(c):04X}" for c in missing),
              file=sys.stderr)
    options = subset.Options()
    options.flavor = "woff2"
    options.layout_features = ["kern", "liga", "clig", "calt", "ccmp", "locl", "mark", "mkmk"]
    options.hinting = False  # canvas text on phones is drawn unhinted at these sizes anyway
    options.desubroutinize = True
    options.drop_tables += ["FFTM"]  # FontForge's timestamps: no use to a browser
    options.name_IDs = ["*"]  # the licence and the family name stay with the font
    sub = subset.Subsetter(options)
    sub.populate(unicodes=[ord(c) for c in chars])
    sub.subset(font)
    font.flavor = "woff2"
    font.save(out_path)
    print(f"subset_font: {len(chars)} characters, {pathlib.Path(out_path).stat().st_size} bytes in {out_path}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
