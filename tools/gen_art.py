#!/usr/bin/python3
"""Writes the generated part of the symbol library into assets/art/<Name>.svg.

Development tool: needs python3-gi and gir1.2-rsvg-2.0 (librsvg measures the ink bounds that
become each view box). The committed SVGs need nothing at build or run time.
Usage: tools/gen_art.py [NAME ...]   (no names: every generated symbol)"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from art import bat, digits, enemies, gear, gui, hero, icons, launch, menu, objects, scenery, shell, terrain  # noqa: E402
from art.measure import fitted_box  # noqa: E402

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "art")


def all_symbols():
    out = []
    for module in (terrain, scenery, hero, objects, launch, digits, icons, menu, gear, enemies, gui, bat, shell):
        out.extend(module.symbols())
    return out


def main(names):
    syms = all_symbols()
    seen = set()
    for s in syms:
        if s.name in seen:
            raise SystemExit(f"duplicate symbol {s.name}")
        seen.add(s.name)
    if names:
        unknown = set(names) - seen
        if unknown:
            raise SystemExit(f"unknown symbols: {' '.join(sorted(unknown))}")
        syms = [s for s in syms if s.name in names]
    os.makedirs(OUT, exist_ok=True)
    for s in syms:
        box = s.box or fitted_box(s)
        text = s.document(box)
        for banned in ("<text", "<filter", "<image", "href="):
            if banned in text:
                raise SystemExit(f"{s.name}: uses {banned}")
        with open(os.path.join(OUT, s.name + ".svg"), "w") as fh:
            fh.write(text)
    print(f"wrote {len(syms)} symbols")


if __name__ == "__main__":
    main(sys.argv[1:])
