#!/usr/bin/python3
"""Renders every symbol of assets/art into one PNG grid with its name and frame count.

Development tool for reviewing the library (python3-gi, gir1.2-rsvg-2.0, python3-gi-cairo).
Usage: tools/contact_sheet.py [--out sheet.png] [--cell 150] [--cols 10] [--frames] [PREFIX ...]
  --frames   one cell per frame of every multi-frame symbol instead of its first frame only"""
import argparse
import glob
import os
import re

import cairo
import gi

gi.require_version("Rsvg", "2.0")
from gi.repository import Rsvg  # noqa: E402

ART = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "art")


def load(path):
    h = Rsvg.Handle.new_from_file(path)
    _, _, _, _, _, vb = h.get_intrinsic_dimensions()
    text = open(path).read()
    frames = re.findall(r'<g id="f(\d+)"', text)
    return h, vb, len(frames)


def draw_cell(cr, h, vb, layer, x, y, cell, label):
    cr.save()
    cr.rectangle(x + 2, y + 2, cell - 4, cell - 4)
    cr.clip()
    for i in range(0, cell, 10):
        for j in range(0, cell, 10):
            cr.set_source_rgb(*((0.86, 0.86, 0.88) if (i + j) // 10 % 2 else (0.95, 0.95, 0.96)))
            cr.rectangle(x + i, y + j, 10, 10)
            cr.fill()
    area = cell - 22
    scale = min(area / max(vb.width, 1), area / max(vb.height, 1), 2.0)
    w, hgt = vb.width * scale, vb.height * scale
    vp = Rsvg.Rectangle()
    vp.x, vp.y, vp.width, vp.height = x + (cell - w) / 2, y + 4 + (area - hgt) / 2, w, hgt
    if layer:
        h.render_layer(cr, layer, vp)
    else:
        h.render_document(cr, vp)
    # registration point
    ox = vp.x + (0 - vb.x) * scale
    oy = vp.y + (0 - vb.y) * scale
    cr.set_source_rgba(1, 0, 0.6, 0.8)
    cr.set_line_width(1)
    cr.move_to(ox - 4, oy)
    cr.line_to(ox + 4, oy)
    cr.move_to(ox, oy - 4)
    cr.line_to(ox, oy + 4)
    cr.stroke()
    cr.restore()
    cr.set_source_rgb(0.1, 0.1, 0.1)
    cr.select_font_face("DejaVu Sans", cairo.FONT_SLANT_NORMAL, cairo.FONT_WEIGHT_NORMAL)
    cr.set_font_size(10)
    ext = cr.text_extents(label)
    cr.move_to(x + max(2, (cell - ext.width) / 2), y + cell - 6)
    cr.show_text(label)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--out", default="contact_sheet.png")
    ap.add_argument("--cell", type=int, default=150)
    ap.add_argument("--cols", type=int, default=10)
    ap.add_argument("--frames", action="store_true")
    ap.add_argument("prefix", nargs="*")
    a = ap.parse_args()
    paths = sorted(glob.glob(os.path.join(ART, "*.svg")))
    if a.prefix:
        paths = [p for p in paths if any(os.path.basename(p).startswith(x) for x in a.prefix)]
    cells = []
    for p in paths:
        name = os.path.basename(p)[:-4]
        h, vb, n = load(p)
        if n and a.frames:
            cells += [(h, vb, f"#f{i}", f"{name} {i}/{n}") for i in range(1, n + 1)]
        else:
            cells.append((h, vb, "#f1" if n else None, f"{name}" + (f" [{n}]" if n else "")))
    rows = (len(cells) + a.cols - 1) // a.cols
    surf = cairo.ImageSurface(cairo.FORMAT_ARGB32, a.cols * a.cell, max(1, rows) * a.cell)
    cr = cairo.Context(surf)
    cr.set_source_rgb(1, 1, 1)
    cr.paint()
    for i, (h, vb, layer, label) in enumerate(cells):
        draw_cell(cr, h, vb, layer, (i % a.cols) * a.cell, (i // a.cols) * a.cell, a.cell, label)
    surf.write_to_png(a.out)
    print(f"{len(cells)} cells -> {a.out}")


if __name__ == "__main__":
    main()
