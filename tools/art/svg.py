"""Small SVG writer for the symbol library: numbers, shapes, gradients, frames."""
import math


def num(v):
    """A compact decimal: at most two places, no trailing zeros."""
    s = f"{v:.2f}".rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


def _attrs(kw):
    out = []
    for k, v in kw.items():
        if v is None:
            continue
        k = k.rstrip("_").replace("_", "-")
        if isinstance(v, float):
            v = num(v)
        out.append(f' {k}="{v}"')
    return "".join(out)


def pts(points):
    return " ".join(f"{num(x)},{num(y)}" for x, y in points)


def path_d(points, closed=True):
    d = "M" + " L".join(f"{num(x)},{num(y)}" for x, y in points)
    return d + ("Z" if closed else "")


def path(d, **kw):
    return f'<path d="{d}"{_attrs(kw)}/>'


def poly(points, **kw):
    return f'<polygon points="{pts(points)}"{_attrs(kw)}/>'


def polyline(points, **kw):
    return f'<polyline points="{pts(points)}"{_attrs(kw)}/>'


def circle(cx, cy, r, **kw):
    return f'<circle cx="{num(cx)}" cy="{num(cy)}" r="{num(r)}"{_attrs(kw)}/>'


def ellipse(cx, cy, rx, ry, **kw):
    return f'<ellipse cx="{num(cx)}" cy="{num(cy)}" rx="{num(rx)}" ry="{num(ry)}"{_attrs(kw)}/>'


def rect(x, y, w, h, **kw):
    return f'<rect x="{num(x)}" y="{num(y)}" width="{num(w)}" height="{num(h)}"{_attrs(kw)}/>'


def g(children, **kw):
    if isinstance(children, str):
        children = [children]
    return f"<g{_attrs(kw)}>" + "".join(children) + "</g>"


def line(x1, y1, x2, y2, **kw):
    return path(f"M{num(x1)},{num(y1)} L{num(x2)},{num(y2)}", **kw)


def rot(deg, cx=0, cy=0):
    return f"rotate({num(deg)} {num(cx)} {num(cy)})"


def tr(x, y):
    return f"translate({num(x)} {num(y)})"


def star_points(cx, cy, r_out, r_in, n=5, start=-90):
    out = []
    for i in range(2 * n):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(start + i * 180 / n)
        out.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return out


def ellipse_points(cx, cy, rx, ry, a0, a1, n):
    """Points along an ellipse from angle a0 to a1 (degrees, y down), both ends included."""
    return [(cx + rx * math.cos(math.radians(a0 + (a1 - a0) * i / n)),
             cy + ry * math.sin(math.radians(a0 + (a1 - a0) * i / n))) for i in range(n + 1)]


def lerp(a, b, t):
    return a + (b - a) * t


def mix(c1, c2, t):
    """Blend two #rrggbb colours."""
    a = [int(c1[i:i + 2], 16) for i in (1, 3, 5)]
    b = [int(c2[i:i + 2], 16) for i in (1, 3, 5)]
    return "#" + "".join(f"{round(lerp(x, y, t)):02x}" for x, y in zip(a, b))


class Symbol:
    """One library symbol. Top-level elements go to `items`, or to frames via `frames`.

    The view box is either fixed (box=(x, y, w, h)) or fitted to the ink bounds when the
    library is written (tools/art/measure.py)."""

    def __init__(self, name, box=None):
        self.name = name
        self.box = box
        self.defs = []
        self.items = []
        self.frame_list = None
        self._ids = 0

    def add(self, *els):
        for e in els:
            if isinstance(e, (list, tuple)):
                self.items.extend(e)
            else:
                self.items.append(e)
        return self

    def frames(self, frame_items):
        """frame_items: one list of top-level elements per frame."""
        self.frame_list = [list(f) for f in frame_items]
        return self

    def _gid(self):
        self._ids += 1
        return f"{self.name}_{self._ids}"

    def embed(self, other, x=0, y=0, scale=1, extra=""):
        """Draws another single-frame symbol into this one at (x, y): its gradients come along."""
        self.defs.extend(d for d in other.defs if d not in self.defs)
        t = f"translate({num(x)} {num(y)})" + (f" scale({num(scale)})" if scale != 1 else "") + extra
        return g(other.items, transform=t)

    def linear(self, stops, x1, y1, x2, y2):
        gid = self._gid()
        s = "".join(_stop(o, c) for o, c in stops)
        self.defs.append(f'<linearGradient id="{gid}" gradientUnits="userSpaceOnUse" x1="{num(x1)}" '
                         f'y1="{num(y1)}" x2="{num(x2)}" y2="{num(y2)}">{s}</linearGradient>')
        return f"url(#{gid})"

    def radial(self, stops, cx, cy, r, fx=None, fy=None):
        gid = self._gid()
        s = "".join(_stop(o, c) for o, c in stops)
        f = "" if fx is None else f' fx="{num(fx)}" fy="{num(fy)}"'
        self.defs.append(f'<radialGradient id="{gid}" gradientUnits="userSpaceOnUse" cx="{num(cx)}" '
                         f'cy="{num(cy)}" r="{num(r)}"{f}>{s}</radialGradient>')
        return f"url(#{gid})"

    def body(self):
        d = f"<defs>{''.join(self.defs)}</defs>" if self.defs else ""
        if self.frame_list is not None:
            return d + "".join(f'<g id="f{i + 1}">' + "".join(f) + "</g>"
                               for i, f in enumerate(self.frame_list))
        return d + "".join(self.items)

    def document(self, box):
        x, y, w, h = box
        return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{num(w)}" height="{num(h)}" '
                f'viewBox="{num(x)} {num(y)} {num(w)} {num(h)}">' + self.body() + "</svg>\n")


def drawn(name, *items_fns):
    """A symbol holding what each `items_fn(symbol)` draws into it, in order."""
    s = Symbol(name)
    for items_fn in items_fns:
        s.add(items_fn(s))
    return s


def framed(name, items_fn, variants):
    """A symbol with one frame per variant, each drawn by `items_fn(symbol, variant)`, in order."""
    s = Symbol(name)
    s.frames([items_fn(s, v) for v in variants])
    return s


def _stop(offset, colour):
    if isinstance(colour, tuple):
        c, a = colour
        return f'<stop offset="{num(offset)}" stop-color="{c}" stop-opacity="{num(a)}"/>'
    return f'<stop offset="{num(offset)}" stop-color="{colour}"/>'


def circles_d(circles):
    """One path of many circles (cx, cy, r), all turning the same way, so they fill as a union."""
    out = []
    for cx, cy, r in circles:
        out.append(f"M{num(cx - r)},{num(cy)} a{num(r)},{num(r)} 0 1,0 {num(2 * r)},0 "
                   f"a{num(r)},{num(r)} 0 1,0 {num(-2 * r)},0Z")
    return "".join(out)


def polys_d(polygons):
    """One path of many polygons."""
    return "".join(path_d(p) for p in polygons)
