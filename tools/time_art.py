#!/usr/bin/python3
"""Times the rasterising of every symbol frame at 1x through librsvg and cairo, slowest first.
Development tool (python3-gi, gir1.2-rsvg-2.0, python3-gi-cairo). Usage: tools/time_art.py [--top 15]"""
import argparse
import glob
import os
import re
import time

import cairo
import gi

gi.require_version("Rsvg", "2.0")
from gi.repository import Rsvg  # noqa: E402

ART = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "art")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--top", type=int, default=15)
    ap.add_argument("--repeat", type=int, default=5)
    a = ap.parse_args()
    rows = []
    total = 0.0
    frames_total = 0
    for p in sorted(glob.glob(os.path.join(ART, "*.svg"))):
        name = os.path.basename(p)[:-4]
        text = open(p).read()
        frames = len(re.findall(r'<g id="f\d+"', text))
        best = None
        for _ in range(a.repeat):
            t0 = time.perf_counter()
            h = Rsvg.Handle.new_from_data(text.encode())
            _, _, _, _, _, vb = h.get_intrinsic_dimensions()
            layers = [f"#f{i}" for i in range(1, frames + 1)] or [None]
            for layer in layers:
                surf = cairo.ImageSurface(cairo.FORMAT_ARGB32, max(1, int(vb.width + 0.999)),
                                          max(1, int(vb.height + 0.999)))
                cr = cairo.Context(surf)
                vp = Rsvg.Rectangle()
                vp.x, vp.y, vp.width, vp.height = 0, 0, vb.width, vb.height
                if layer:
                    h.render_layer(cr, layer, vp)
                else:
                    h.render_document(cr, vp)
                surf.flush()
            dt = (time.perf_counter() - t0) * 1000
            best = dt if best is None else min(best, dt)
        n = max(1, frames)
        rows.append((best / n, best, n, name))
        total += best
        frames_total += n
    rows.sort(reverse=True)
    print(f"{len(rows)} symbols, {frames_total} frames, {total:.1f} ms in all, {total / frames_total:.3f} ms per frame")
    for per, whole, n, name in rows[:a.top]:
        print(f"  {name:24s} {per:7.3f} ms/frame  ({n} frames, {whole:.1f} ms)")


if __name__ == "__main__":
    main()
