"""Ink bounds of a symbol through librsvg (development machines only: python3-gi, gir1.2-rsvg-2.0)."""
import math

import gi

gi.require_version("Rsvg", "2.0")
from gi.repository import Rsvg  # noqa: E402


def ink_box(svg_text):
    """(x, y, w, h) of everything the document draws, in its own user units."""
    h = Rsvg.Handle.new_from_data(svg_text.encode())
    _, _, _, _, _, vb = h.get_intrinsic_dimensions()
    vp = Rsvg.Rectangle()
    vp.x, vp.y, vp.width, vp.height = vb.x, vb.y, vb.width, vb.height
    ok, ink, _ = h.get_geometry_for_layer(None, vp)
    if not ok:
        raise RuntimeError("no geometry")
    return ink.x, ink.y, ink.width, ink.height


def fitted_box(symbol):
    """The view box fitted to the ink bounds, rounded out to whole pixels."""
    probe = symbol.document((-4000, -4000, 8000, 8000))
    x, y, w, h = ink_box(probe)
    x0, y0 = math.floor(x + 1e-6), math.floor(y + 1e-6)
    x1, y1 = math.ceil(x + w - 1e-6), math.ceil(y + h - 1e-6)
    return x0, y0, x1 - x0, y1 - y0
